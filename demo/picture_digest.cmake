# The default picture is the same file on every target: integer geometry and rasterising, and a
# library that gives the same bits everywhere. One stored digest checks all of it, for the native
# demo's PNG and for the web page's canvas encoded the same way. The PNG bytes also depend on
# stb's encoder, so a different libstb-dev than Debian 12's may need a new digest.
set(MATLIGHT_DEMO_PICTURE_SHA256 8e4f148b28abedbad839b2bde1699bf70bf804efbbb1e5ce4e7ba01dd06fd238)
