// The six calls the intro makes, over the platform's sound system. Compiled
// into each platform's library (and its test variants, which differ only in
// the two definitions below).
#include "sound/FmodApi.h"

#include "sound/core/SoundSystem.h"

// The version the library reports; a test variant reports another.
#ifndef TOVI_FMOD_VERSION
#define TOVI_FMOD_VERSION 3.75f
#endif

namespace {

// The handle the callers see is the player itself; they never look inside.
sound::ModulePlayer* toPlayer(FMUSIC_MODULE* module) { return reinterpret_cast<sound::ModulePlayer*>(module); }

} // namespace

extern "C" {

float FMOD_CALL FSOUND_GetVersion(void) { return TOVI_FMOD_VERSION; }

signed char FMOD_CALL FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int /*flags*/) {
#ifdef TOVI_FMOD_INIT_FAILS
    // A test variant: a library that cannot start.
    (void)mixRate;
    (void)maxSoftwareChannels;
    return 0;
#else
    return sound::soundSystem().init(mixRate, maxSoftwareChannels) ? 1 : 0;
#endif
}

FMUSIC_MODULE* FMOD_CALL FMUSIC_LoadSong(const char* name) {
    return reinterpret_cast<FMUSIC_MODULE*>(sound::soundSystem().load(name));
}

signed char FMOD_CALL FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    return sound::soundSystem().play(toPlayer(module)) ? 1 : 0;
}

signed char FMOD_CALL FMUSIC_FreeSong(FMUSIC_MODULE* module) {
    return sound::soundSystem().free(toPlayer(module)) ? 1 : 0;
}

void FMOD_CALL FSOUND_Close(void) { sound::soundSystem().close(); }

} // extern "C"
