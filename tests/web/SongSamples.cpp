// Writes the first seconds of a module as the sound library renders it
// natively, for the page's test to compare its Web Audio stream with:
// interleaved stereo 32-bit floats, little-endian.
//   song_samples MODULE RATE SECONDS OUTPUT
#include "sound/core/SongRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: song_samples MODULE RATE SECONDS OUTPUT\n"
                    "Writes the module's first SECONDS at RATE as the sound library renders them:\n"
                    "interleaved stereo 32-bit floats.\n");
        return 0;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: song_samples MODULE RATE SECONDS OUTPUT\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    auto renderer = sound::SongRenderer::open(argv[1], rate);
    if (!renderer || seconds <= 0.0) {
        std::fprintf(stderr, "song_samples: cannot render %s at %s Hz for %s s\n", argv[1], argv[2], argv[3]);
        return 1;
    }
    std::vector<float> samples(2 * static_cast<std::size_t>(seconds * rate));
    renderer->render(samples.data(), samples.size() / 2);
    std::ofstream output(argv[4], std::ios::binary);
    output.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    if (!output) {
        std::fprintf(stderr, "song_samples: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
