/*
 * Holds one loaded song and a mixer of its own, so frames are pulled by the caller instead of by a
 * device; the mixer has the song playing from its start once construction ends.
 */
#include "sound/core/SongRenderer.h"

namespace sound {

std::unique_ptr<SongRenderer> SongRenderer::open(const std::string& path, int mixRate) {
    auto song = ModulePlayer::fromFile(path, mixRate);
    if (!song)
        return nullptr;
    return std::unique_ptr<SongRenderer>(new SongRenderer(std::move(song)));
}

SongRenderer::SongRenderer(std::unique_ptr<ModulePlayer> loaded) : song(std::move(loaded)) {
    song->rewind();
    mixer.start(song.get());
}

void SongRenderer::render(float* interleavedStereo, std::size_t frames) { mixer.render(interleavedStereo, frames); }

} // namespace sound
