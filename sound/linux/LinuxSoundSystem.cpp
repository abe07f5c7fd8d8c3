// The sound system of the Linux library: SDL2 audio where a device opens.
#include "sound/core/SoundSystem.h"
#include "sound/linux/SdlOutput.h"

namespace sound {

// Destroyed at exit: a program that ends without closing still has its
// output stopped before the songs go.
SoundSystem& soundSystem() {
    static SoundSystem system(&SdlOutput::open);
    return system;
}

} // namespace sound
