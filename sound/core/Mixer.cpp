/*
 * Keeps a list of at most maximumSongs module players and sums their stereo output into the
 * caller's buffer. Players are added with start and removed with stop, and render walks the same
 * list.
 */
#include "sound/core/Mixer.h"

#include <algorithm>
#include <cstring>

namespace sound {

Mixer::Mixer() { playing.reserve(maximumSongs); }

bool Mixer::start(ModulePlayer* player) {
    // Null, duplicate and over-limit players are refused. The list is reserved in the constructor,
    // so the push never reallocates.
    if (player == nullptr || isPlaying(player) || playing.size() >= maximumSongs)
        return false;
    playing.push_back(player);
    return true;
}

bool Mixer::stop(ModulePlayer* player) {
    const auto it = std::find(playing.begin(), playing.end(), player);
    if (it == playing.end())
        return false;
    playing.erase(it);
    return true;
}

bool Mixer::isPlaying(const ModulePlayer* player) const {
    return std::find(playing.begin(), playing.end(), player) != playing.end();
}

void Mixer::render(float* interleavedStereo, std::size_t frames) {
    // Each player's chunk is added to this zeroed buffer, so with nothing playing the output is
    // silence.
    std::memset(interleavedStereo, 0, frames * 2 * sizeof(float));
    for (std::size_t offset = 0; offset < frames; offset += chunkFrames) {
        // For example, 2500 frames come in chunks of 1024, 1024 and 452.
        const std::size_t count = std::min(chunkFrames, frames - offset);
        float* out = interleavedStereo + 2 * offset;
        for (ModulePlayer* player : playing) {
            player->render(scratch.data(), count);
            for (std::size_t i = 0; i < 2 * count; ++i)
                out[i] += scratch[i];
        }
    }
}

} // namespace sound
