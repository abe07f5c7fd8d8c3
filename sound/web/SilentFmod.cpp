#include "sound/FmodApi.h"

#include <cstdio>

// The six calls with the module read but not played: the page runs its
// picture and start-up checks as with the real library.
struct FMUSIC_MODULE {
    int unused;
};

namespace {
FMUSIC_MODULE loadedModule{};
bool initialised = false;
}

float FSOUND_GetVersion(void)
{
    return 3.75f;
}

signed char FSOUND_Init(int, int, unsigned int)
{
    initialised = true;
    return 1;
}

FMUSIC_MODULE* FMUSIC_LoadSong(const char* name)
{
    if (!initialised || name == nullptr) {
        return nullptr;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::fclose(file);
    return &loadedModule;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module)
{
    return module != nullptr ? 1 : 0;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* module)
{
    return module != nullptr ? 1 : 0;
}

void FSOUND_Close(void)
{
    initialised = false;
}
