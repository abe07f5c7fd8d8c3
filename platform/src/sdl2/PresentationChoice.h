#pragma once

// How the SDL2 host puts pictures on the screen, chosen by what is fast on
// the machine. Where OpenGL is a software rasteriser, SDL's renderer spends
// its time in that rasteriser and in the copies it needs; writing the window
// surface ourselves and handing it to the X server costs a fraction of that
// with the same pixels. On a real GPU the accelerated renderer stretches for
// nothing.

#include <string_view>

namespace sdlhost {

enum class Presentation {
    WindowSurface,  // our stretch into images the X server takes (ShmImages, else SDL's window surface)
    Renderer,       // SDL's accelerated renderer: one texture upload, the GPU stretches
};

// Whether a GL_RENDERER string names a software rasteriser (llvmpipe,
// softpipe, swrast).
bool isSoftwareRasteriser(std::string_view glRenderer);

// Asks the accelerated renderer's GL for its name, through a hidden window of
// its own (so the caller asks once and keeps the answer). No accelerated
// renderer, or one on a software rasteriser: WindowSurface. Needs SDL's video
// subsystem.
Presentation probePresentation();

}  // namespace sdlhost
