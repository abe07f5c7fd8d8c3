/*
 * Holds one FMOD module in a file-scope pointer from startMusic to stopMusic; playMusic needs it
 * loaded, and each startup failure prints a line and exits with status 1.
 */
#include "intro/Intro.h"

#include "sound/FmodApi.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr float requiredSoundVersion = 3.75f;

// Held from start-up to shutdown.
FMUSIC_MODULE* module = nullptr;

[[noreturn]] void failStartup()
{
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

void startMusic()
{
    // A float compare: any reported version from 3.75 up passes.
    if (FSOUND_GetVersion() < requiredSoundVersion) {
        std::printf("Error : You are using the wrong DLL version!  You should be using FMOD %.02f\n",
                    static_cast<double>(requiredSoundVersion));
        failStartup();
    }
    if (!FSOUND_Init(32000, 32, 0)) {
        std::printf("Error in initialize\n");
        failStartup();
    }
    module = FMUSIC_LoadSong("rezov_ud_ari.mod");
    if (!module) {
        std::printf("Error playing file.\n");
        failStartup();
    }
}

void playMusic()
{
    FMUSIC_PlaySong(module);
}

void stopMusic()
{
    FMUSIC_FreeSong(module);
    FSOUND_Close();
    // Cleared so no freed module stays reachable.
    module = nullptr;
}
