// sound_match: checks what an audio device received from a program against
// this machine's own render of the module, through the same sound library,
// bit for bit. The recording is raw interleaved 32-bit float little-endian
// stereo at the given rate, as an ALSA "file" device writes it. The device
// hears silence until the song starts, so the recording's leading silent
// frames are skipped, and so are the render's. From there the recording must
// follow the render frame by frame. The one thing allowed in between is
// silence the system inserts when the device ran dry before the program's
// next buffer came (an underrun; a device that writes to a file drains faster
// than one that plays): such silent frames are counted and skipped, and the
// music must go on exactly where it stopped.
#include "sound/core/SongRenderer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: sound_match MODULE RATE RECORDING [MIN_SECONDS]\n"
                              "Checks a raw 32-bit float stereo recording of MODULE played at RATE against the\n"
                              "sound library's own render of it, bit for bit (leading silence and silence\n"
                              "inserted at underruns are skipped). MIN_SECONDS (default 1) of music must match.\n"
                              "Prints one line; status 0 on a match, 1 on a mismatch or too short a recording,\n"
                              "2 on bad arguments or unreadable files.\n";

// The frames as bit patterns: equal means the same float bits.
using Frames = std::vector<std::uint64_t>;

Frames readRecording(const char* path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Frames frames(bytes.size() / 8);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 8);
    return frames;
}

std::size_t leadingSilentFrames(const Frames& frames) {
    std::size_t frame = 0;
    while (frame < frames.size() && frames[frame] == 0)
        ++frame;
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s", usage);
        return 0;
    }
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "sound_match: expected three or four arguments\n%s", usage);
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const double minSeconds = argc == 5 ? std::atof(argv[4]) : 1.0;
    auto renderer = sound::SongRenderer::open(argv[1], rate);
    if (!renderer) {
        std::printf("sound_match: the library refuses the module '%s' or the rate '%s'\n", argv[1], argv[2]);
        return 2;
    }
    bool readable = false;
    const Frames recorded = readRecording(argv[3], readable);
    if (!readable) {
        std::printf("sound_match: cannot read the recording '%s'\n", argv[3]);
        return 2;
    }
    const std::size_t silent = leadingSilentFrames(recorded);
    const std::size_t music = recorded.size() - silent;
    const auto wanted = static_cast<std::size_t>(minSeconds * rate);
    if (music < wanted) {
        std::printf("only %zu frames after %zu silent ones, fewer than %.1f s at %d Hz\n", music, silent, minSeconds,
                    rate);
        return 1;
    }

    // The render, long enough for its own leading silence and all the music.
    Frames rendered;
    std::vector<float> block(2 * 4096);
    std::size_t renderedSilent = 0;
    bool started = false;
    while (!started || rendered.size() < renderedSilent + music) {
        renderer->render(block.data(), 4096);
        const std::size_t at = rendered.size();
        rendered.resize(at + 4096);
        std::memcpy(rendered.data() + at, block.data(), 4096 * 8);
        if (!started) {
            renderedSilent = leadingSilentFrames(rendered);
            started = renderedSilent < rendered.size();
        }
    }
    std::size_t next = renderedSilent; // the render's frame the recording must show next
    std::size_t inserted = 0;
    std::size_t underruns = 0;
    bool inGap = false;
    for (std::size_t frame = silent; frame < recorded.size(); ++frame) {
        if (recorded[frame] == rendered[next]) {
            ++next;
            inGap = false;
            continue;
        }
        if (recorded[frame] == 0) {
            underruns += inGap ? 0 : 1;
            inGap = true;
            ++inserted;
            continue;
        }
        float got[2], want[2];
        std::memcpy(got, &recorded[frame], 8);
        std::memcpy(want, &rendered[next], 8);
        std::printf("recorded frame %zu is (%.9g, %.9g); the render's frame %zu is (%.9g, %.9g)\n", frame, got[0],
                    got[1], next - renderedSilent, want[0], want[1]);
        return 1;
    }
    const std::size_t matched = next - renderedSilent;
    if (matched < wanted) {
        std::printf("only %zu frames of music recorded, fewer than %.1f s at %d Hz\n", matched, minSeconds, rate);
        return 1;
    }
    std::printf("%zu frames (%.1f s) equal this machine's render bit for bit from its first frame; %zu silent "
                "frames before them, %zu inserted at %zu underrun(s)\n",
                matched, static_cast<double>(matched) / rate, silent, inserted, underruns);
    return 0;
}
