// The sound system of fmod.dll: waveOut where a device opens.
#include "sound/core/SoundSystem.h"
#include "sound/windows/WaveOutput.h"

namespace sound {

// Never destroyed: when the process ends, Windows has already ended the
// output's thread, and joining it from the loader's detach would hang.
SoundSystem& soundSystem() {
    static SoundSystem* system = new SoundSystem(&WaveOutput::open);
    return *system;
}

} // namespace sound
