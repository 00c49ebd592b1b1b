// Binds the library's two routines at run time, as a host renderer does.
#ifndef MATLIGHT_DEMO_LIBRARY_LOADER_H
#define MATLIGHT_DEMO_LIBRARY_LOADER_H

#include "scene.h"

#include <string>

namespace demo {

// Loads the library from the directory of the running program, or failing that by its plain name
// through the system's search path. On success fills `routines` and `loadedFrom`; on failure
// returns false and sets `error` to one line.
bool loadMatlight(Routines& routines, std::string& loadedFrom, std::string& error);

}  // namespace demo

#endif
