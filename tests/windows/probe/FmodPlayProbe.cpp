// Test builds only: plays a module through the six calls of fmod.dll for a
// while, as a program would, so that the Wine tests can record what reaches
// the audio device.
//
// usage: fmod_play_probe MODULE RATE SECONDS
// Prints "played" and ends with 0, or "refused" and 3 when FMUSIC_LoadSong
// gives null; 2 on bad arguments or when FSOUND_Init fails.
#include "sound/FmodApi.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::printf("usage: fmod_play_probe MODULE RATE SECONDS\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    if (!FSOUND_Init(rate, 32, 0)) {
        std::printf("FSOUND_Init(%d) failed\n", rate);
        return 2;
    }
    FMUSIC_MODULE* song = FMUSIC_LoadSong(argv[1]);
    if (song == nullptr) {
        std::printf("refused\n");
        FSOUND_Close();
        return 3;
    }
    const bool playing = FMUSIC_PlaySong(song);
    Sleep(static_cast<DWORD>(seconds * 1000));
    FMUSIC_FreeSong(song);
    FSOUND_Close();
    std::printf(playing ? "played\n" : "PlaySong failed\n");
    return playing ? 0 : 1;
}
