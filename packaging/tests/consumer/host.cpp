// The same host as host.c, compiled as C++.
#include "host.c"
