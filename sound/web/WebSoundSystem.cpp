#include "sound/core/SoundSystem.h"
#include "sound/web/WebAudioOutput.h"

namespace sound {

// The page's one sound system, for as long as the page lives.
SoundSystem& soundSystem()
{
    static SoundSystem system([](Mixer& mixer, int mixRate) -> std::unique_ptr<AudioOutput> {
        return WebAudioOutput::open(mixer, mixRate);
    });
    return system;
}

} // namespace sound
