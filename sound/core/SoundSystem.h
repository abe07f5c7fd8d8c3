#pragma once

#include "sound/core/AudioOutput.h"
#include "sound/core/Mixer.h"
#include "sound/core/ModulePlayer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sound {

// Opens a platform's audio device for the mixer at the mix rate; null when the
// machine has none (the system then plays silently).
using OutputOpener = std::function<std::unique_ptr<AudioOutput>(Mixer& mixer, int mixRate)>;

// The library's whole state between init and close: the output, the mixer
// and the songs loaded. The same on every platform; a platform brings only
// its output. Handles given out are the players themselves; the
// system only acts on handles it still holds, so foreign and freed ones are
// refused instead of followed (unless a later song happens to be given the
// freed one's address, which then names that song).
class SoundSystem {
public:
    explicit SoundSystem(OutputOpener openDevice);
    // A program may end without closing: stop the output before the songs go.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Rejects rates the decoder cannot render and negative channel counts.
    // A second init while running keeps the running system.
    bool init(int mixRate, int maxSoftwareChannels);
    ModulePlayer* load(const char* name);
    bool play(ModulePlayer* song);
    bool free(ModulePlayer* song);
    // Stops output, then frees every song still loaded.
    void close();

    bool isRunning() const;
    bool hasDevice() const;

private:
    bool holds(const ModulePlayer* song) const;

    OutputOpener openDevice;
    mutable std::mutex calls;
    int rate = 0;
    bool running = false;
    bool deviceOpen = false;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioOutput> output;
    std::vector<std::unique_ptr<ModulePlayer>> songs;
};

// The one system the six calls act on. Each platform defines it, with its
// own output and its own lifetime rules.
SoundSystem& soundSystem();

} // namespace sound
