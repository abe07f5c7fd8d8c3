#include "LeakCheckAtExit.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

namespace {

int keepLoaded(dl_phdr_info* info, size_t, void*)
{
    // The program itself and the vDSO have no file name to open.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        // Already loaded, so nothing is loaded anew; the library is only
        // marked never to be unloaded. The handle is kept on purpose.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void keepLibrariesLoadedForTheLeakCheck()
{
    dl_iterate_phdr(&keepLoaded, nullptr);
}

#else

void keepLibrariesLoadedForTheLeakCheck() {}

#endif
