#include <windows.h>

#include "LeakCheckAtExit.h"

// A Linux process starts here and runs the program's Win32 entry function.
// The command line is not passed on: the programs read none.
int main()
{
    const int status = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), 10 /* SW_SHOWDEFAULT */);
    // The desktop's host, and SDL with it, close after this, as the process ends.
    keepLibrariesLoadedForTheLeakCheck();
    return status;
}
