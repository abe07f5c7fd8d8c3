#include "sound/web/WebAudioOutput.h"

#include "sound/core/Mixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

extern "C" {
// The page side (WebAudio.js): opens a stream at `rate` that pulls from
// `output` through toviAudioRender; 0 when the page has no Web Audio.
int toviAudioOpen(void* output, int rate, int blockFrames);
void toviAudioClose(int stream);

// Called by the page side for the next frames of the stream.
EMSCRIPTEN_KEEPALIVE const float* toviAudioRender(void* output, int frames)
{
    return static_cast<sound::WebAudioOutput*>(output)->render(static_cast<std::size_t>(std::max(frames, 0)));
}
}

namespace sound {

std::unique_ptr<WebAudioOutput> WebAudioOutput::open(Mixer& mixer, int mixRate)
{
    std::unique_ptr<WebAudioOutput> output(new WebAudioOutput(mixer));
    output->stream = toviAudioOpen(output.get(), mixRate, static_cast<int>(blockFrames));
    if (output->stream == 0) {
        return nullptr;
    }
    return output;
}

WebAudioOutput::~WebAudioOutput()
{
    // After this the page side calls render no more.
    toviAudioClose(stream);
}

const float* WebAudioOutput::render(std::size_t frames)
{
    mixer.render(block.data(), std::min(frames, blockFrames));
    return block.data();
}

} // namespace sound
