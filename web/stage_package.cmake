# Copies the npm package's files into PACKAGE_DIR, each readable by everyone and executable by
# none, whatever the checkout or the linker left: the tarball records the modes.
# Run as: cmake -DPACKAGE_DIR=... -DFILES=a;b;... -P stage_package.cmake
file(MAKE_DIRECTORY ${PACKAGE_DIR})
foreach(file IN LISTS FILES)
  file(COPY ${file} DESTINATION ${PACKAGE_DIR}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
