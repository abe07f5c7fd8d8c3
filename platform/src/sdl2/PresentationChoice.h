#pragma once

// How the SDL2 host puts pictures on the screen, chosen by what the video
// driver offers and by what is fast on the machine. X11 takes images of ours
// straight into the window; where its OpenGL is a software rasteriser, SDL's
// renderer spends its time in that rasteriser and in the copies it needs, and
// writing the window ourselves costs a fraction of that with the same pixels.
// On a real GPU the accelerated renderer stretches for nothing. Other drivers
// (Wayland) take no images of a client's own: SDL's renderer shows the frames.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace sdlhost {

enum class Presentation {
    WindowSurface,  // our stretch into images the X server takes (ShmImages, else SDL's window surface)
    Renderer,       // SDL's accelerated renderer: one texture upload, the GPU stretches
};

// Whether a GL_RENDERER string names a software rasteriser (llvmpipe,
// softpipe, swrast).
bool isSoftwareRasteriser(std::string_view glRenderer);

// The choice for a video driver (SDL's name) and, under X11, the name of the
// accelerated renderer's GL (empty when there is none).
Presentation presentationFor(std::string_view videoDriver, std::string_view glRenderer);

// Whether the X server of DISPLAY offers direct rendering (DRI2 or DRI3):
// without it any OpenGL there is a software rasteriser (Xvfb, remote X), and
// there is nothing to ask. Asked over a connection of its own, which stays
// open while the object lives: closed just before SDL opens its own, it made
// SDL's start of X11 fail now and then (SDL then fell back to its offscreen
// driver), so the caller keeps it until SDL's video has started.
class DirectRenderingQuery {
public:
    DirectRenderingQuery();
    ~DirectRenderingQuery();
    DirectRenderingQuery(const DirectRenderingQuery&) = delete;
    DirectRenderingQuery& operator=(const DirectRenderingQuery&) = delete;

    bool offered() const { return offered_; }

private:
    void* display_ = nullptr;  // Xlib's Display, kept out of this header
    bool offered_ = false;
};

// Asks in a short-lived child process, which starts SDL's video, makes a
// hidden window with the accelerated renderer and reads its GL's name: the GL
// driver (tens of megabytes) is loaded there and goes with it, not kept for
// the life of this process. Started before this process starts SDL's video,
// it runs beside the making of the first window. A child that fails, prints
// or hangs counts as no accelerated renderer.
class PresentationProbe {
public:
    PresentationProbe();
    ~PresentationProbe();
    PresentationProbe(const PresentationProbe&) = delete;
    PresentationProbe& operator=(const PresentationProbe&) = delete;

    // Waits for the child's answer (a few seconds at most) the first time.
    // The child is reaped when this object goes.
    Presentation answer();

private:
    pid_t child_ = -1;
    int pipe_ = -1;
    std::optional<Presentation> answer_;
};

}  // namespace sdlhost
