#pragma once

// For the leak check of a sanitizer build, at the end of the program: keeps
// every shared library loaded until the process ends. Some system libraries
// are unloaded on the way out (Mesa's GL driver when SDL closes its X
// display) and leave memory behind that only their own globals pointed to.
// Unloaded, that memory reads as a leak of an unknown module, which no
// suppression can name; kept loaded, it stays reachable as it was. Does
// nothing in other builds.
void keepLibrariesLoadedForTheLeakCheck();
