#pragma once

#include "sound/core/Mixer.h"
#include "sound/core/ModulePlayer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sound {

// A module rendered as the library plays it, into memory instead of an audio
// device: loaded as the library loads it, started from its top as playing
// starts it, summed by the same mixer. Lets a tool write the music into a
// file, in step with its pictures and faster than real time.
class SongRenderer {
public:
    // Null when the library would refuse the file or the rate.
    static std::unique_ptr<SongRenderer> open(const std::string& path, int mixRate);

    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    // The next frames of the song: 2 * frames interleaved stereo floats.
    void render(float* interleavedStereo, std::size_t frames);
    // One pass of the song, from its top to where it starts over.
    double passSeconds() const { return song->durationSeconds(); }

private:
    explicit SongRenderer(std::unique_ptr<ModulePlayer> loaded);

    std::unique_ptr<ModulePlayer> song;
    Mixer mixer;
};

} // namespace sound
