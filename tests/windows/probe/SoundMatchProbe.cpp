// Test builds only: checks what an audio device received from a program
// against our module player's own render of the module. The recording is raw
// interleaved 16-bit little-endian stereo at the given rate, as an ALSA
// "file" device writes it; the output plays silence until the song starts,
// so the recording's leading silent frames are skipped, and so are the
// render's. From there the recording must follow the render frame by frame.
// The one thing allowed in between is silence the system inserts when the
// device ran dry before the program's next buffer came (an underrun; a
// device that writes to a file drains faster than one that plays): such
// silent frames are counted and skipped, and the music must go on exactly
// where it stopped.
//
// usage: sound_match_probe MODULE RATE RECORDING [MIN_SECONDS]
// Prints one line and ends with 0 on a match, 1 on a mismatch or too short a
// recording, 2 on bad arguments or unreadable files.
#include "sound/mod/ModPlayer.h"
#include "sound/mod/ModSong.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> readAll(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::size_t leadingSilentFrames(const std::vector<std::int16_t>& samples)
{
    std::size_t frame = 0;
    while (2 * frame + 1 < samples.size() && samples[2 * frame] == 0 && samples[2 * frame + 1] == 0) {
        ++frame;
    }
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::printf("usage: sound_match_probe MODULE RATE RECORDING [MIN_SECONDS]\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const double minSeconds = argc == 5 ? std::atof(argv[4]) : 1.0;
    const std::vector<std::uint8_t> module = readAll(argv[1]);
    const std::vector<std::uint8_t> bytes = readAll(argv[3]);
    std::unique_ptr<mod::Song> song = mod::parseSong(module.data(), module.size());
    if (!song || rate <= 0) {
        std::printf("sound_match_probe: cannot read the module '%s' or the rate '%s'\n", argv[1], argv[2]);
        return 2;
    }

    std::vector<std::int16_t> recorded(bytes.size() / 2);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        recorded[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    const std::size_t recordedFrames = recorded.size() / 2;
    const std::size_t silent = leadingSilentFrames(recorded);
    const std::size_t music = recordedFrames - silent;
    if (music < static_cast<std::size_t>(minSeconds * rate)) {
        std::printf("only %zu frames after %zu silent ones, fewer than %.1f s at %d Hz\n", music, silent, minSeconds,
                    rate);
        return 1;
    }

    // The render, long enough for its own leading silence and all the music.
    mod::Player player(*song, rate);
    std::vector<std::int16_t> rendered;
    std::vector<std::int16_t> block(2 * 4096);
    std::size_t renderedSilent = 0;
    bool started = false;
    while (!started || rendered.size() / 2 < renderedSilent + music) {
        player.render(block.data(), 4096);
        rendered.insert(rendered.end(), block.begin(), block.end());
        if (!started) {
            renderedSilent = leadingSilentFrames(rendered);
            started = renderedSilent < rendered.size() / 2;
        }
    }
    std::size_t next = renderedSilent; // the render's frame the recording must show next
    std::size_t inserted = 0;
    std::size_t underruns = 0;
    bool inGap = false;
    for (std::size_t frame = silent; frame < recordedFrames; ++frame) {
        const std::int16_t left = recorded[2 * frame];
        const std::int16_t right = recorded[2 * frame + 1];
        if (left == rendered[2 * next] && right == rendered[2 * next + 1]) {
            ++next;
            inGap = false;
            continue;
        }
        if (left == 0 && right == 0) {
            underruns += inGap ? 0 : 1;
            inGap = true;
            ++inserted;
            continue;
        }
        std::printf("recorded frame %zu is (%d, %d); the render's frame %zu is (%d, %d)\n", frame, left, right,
                    next - renderedSilent, rendered[2 * next], rendered[2 * next + 1]);
        return 1;
    }
    const std::size_t matched = next - renderedSilent;
    if (matched < static_cast<std::size_t>(minSeconds * rate)) {
        std::printf("only %zu frames of music recorded, fewer than %.1f s at %d Hz\n", matched, minSeconds, rate);
        return 1;
    }
    std::printf("%zu frames (%.1f s) equal the player's render from its first frame; %zu silent frames before "
                "them, %zu inserted at %zu underrun(s)\n",
                matched, static_cast<double>(matched) / rate, silent, inserted, underruns);
    return 0;
}
