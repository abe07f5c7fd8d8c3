// The web build's sound library rendering a module into a file, under node:
// the same loading and mixing the page plays, so that a test can compare its
// samples with the native build's.
//
// usage: render_module MODULE RATE SECONDS OUTPUT
// Writes SECONDS of MODULE at RATE as raw 32-bit float stereo; status 1 when
// the library refuses the module or the file cannot be written, 2 on bad use.
#include "sound/core/SongRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: render_module MODULE RATE SECONDS OUTPUT\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const long frames = static_cast<long>(std::atof(argv[3]) * rate);
    auto renderer = sound::SongRenderer::open(argv[1], rate);
    if (!renderer || frames <= 0) {
        std::fprintf(stderr, "render_module: the library refuses '%s' at %d Hz\n", argv[1], rate);
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary);
    std::vector<float> block(2 * 4096);
    for (long done = 0; done < frames && out; done += 4096) {
        const long count = frames - done < 4096 ? frames - done : 4096;
        renderer->render(block.data(), static_cast<std::size_t>(count));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(count * 2 * sizeof(float)));
    }
    if (!out.flush()) {
        std::fprintf(stderr, "render_module: cannot write '%s'\n", argv[4]);
        return 1;
    }
    return 0;
}
