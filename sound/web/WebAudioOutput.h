#pragma once

#include "sound/core/AudioOutput.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sound {

// The mixer played through the page's Web Audio: an AudioContext at the mix
// rate with our own AudioWorklet (a ScriptProcessorNode where worklets are
// missing), written in WebAudio.js. A page has one thread, so the mixer
// renders in the page's own event handlers, never while the library is
// inside a call: the lock has nothing to hold off.
class WebAudioOutput final : public AudioOutput {
public:
    // Null when the page has no Web Audio.
    static std::unique_ptr<WebAudioOutput> open(Mixer& mixer, int mixRate);
    ~WebAudioOutput() override;

    void lock() override {}
    void unlock() override {}

    // The next `frames` frames (at most blockFrames), interleaved stereo; for the page side.
    const float* render(std::size_t frames);

    static constexpr std::size_t blockFrames = 4096;

private:
    explicit WebAudioOutput(Mixer& mixer) : mixer(mixer), block(2 * blockFrames) {}

    Mixer& mixer;
    std::vector<float> block;
    int stream = 0;
};

} // namespace sound
