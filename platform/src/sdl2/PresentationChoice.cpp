// Choosing the SDL2 host's presentation by the video driver and the GL that
// would do the work.

#include "sdl2/PresentationChoice.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sdlhost {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

// Long enough for a GL driver to load on a loaded machine; a child that
// takes longer is stuck, and the safe way is taken.
constexpr int answerTimeoutMs = 5000;

using GetString = const unsigned char* (*)(unsigned);

// The name of the GL behind SDL's accelerated renderer for a hidden window;
// empty where there is none or it is no OpenGL. The window and the renderer
// go with the child.
std::string acceleratedGlName()
{
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        return "";
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string_view name = info.name != nullptr ? info.name : "";
    if (!name.starts_with("opengl")) {
        return "";
    }
    // The renderer's context is current now.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = getString != nullptr ? getString(glRendererName) : nullptr;
    return gl != nullptr ? reinterpret_cast<const char*>(gl) : "";
}

// In the child: SDL's video as this process would start it, and the name of
// the accelerated renderer's GL.
Presentation probeHere()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Presentation::WindowSurface;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view videoDriver = driver != nullptr ? driver : "";
    return presentationFor(videoDriver, videoDriver == "x11" ? acceleratedGlName() : std::string());
}

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer)
{
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
           lower.find("swrast") != std::string::npos || lower.find("software rasterizer") != std::string::npos;
}

Presentation presentationFor(std::string_view videoDriver, std::string_view glRenderer)
{
    if (videoDriver != "x11") {
        return Presentation::Renderer;
    }
    return glRenderer.empty() || isSoftwareRasteriser(glRenderer) ? Presentation::WindowSurface
                                                                  : Presentation::Renderer;
}

DirectRenderingQuery::DirectRenderingQuery()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    display_ = display;
    int opcode = 0;
    int event = 0;
    int error = 0;
    offered_ = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

DirectRenderingQuery::~DirectRenderingQuery()
{
    if (display_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

PresentationProbe::PresentationProbe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        answer_ = Presentation::WindowSurface;
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        // The child shares nothing with the program's SDL video, which has
        // not started yet: it makes its own connection. Whatever the GL
        // driver says is not the program's output.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const char answer = probeHere() == Presentation::Renderer ? 'R' : 'S';
        [[maybe_unused]] const ssize_t written = write(ends[1], &answer, 1);
        _exit(0);  // no exit handlers of the program's, no SDL teardown
    }
    close(ends[1]);
    if (child_ < 0) {
        close(ends[0]);
        answer_ = Presentation::WindowSurface;
        return;
    }
    pipe_ = ends[0];
}

PresentationProbe::~PresentationProbe()
{
    if (pipe_ >= 0) {
        close(pipe_);
    }
    if (child_ > 0) {
        if (!answer_) {
            kill(child_, SIGKILL);  // asked for nothing: its answer is not wanted
        }
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

Presentation PresentationProbe::answer()
{
    if (answer_) {
        return *answer_;
    }
    char reply = 0;
    pollfd readable{pipe_, POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        const int ready = poll(&readable, 1, static_cast<int>(std::max<long long>(0, left)));
        if (ready > 0) {
            if (read(pipe_, &reply, 1) != 1) {
                reply = 0;
            }
            break;
        }
        if (ready == 0 || errno != EINTR) {
            break;
        }
    }
    answer_ = reply == 'R' ? Presentation::Renderer : Presentation::WindowSurface;
    if (reply == 0) {
        kill(child_, SIGKILL);  // stuck: its answer is no longer wanted
    }
    close(pipe_);
    pipe_ = -1;
    // Unloading a GL driver takes the child a while: it is reaped when it
    // has ended, or when this object goes, not waited for here.
    if (waitpid(child_, nullptr, WNOHANG) == child_) {
        child_ = -1;
    }
    return *answer_;
}

}  // namespace sdlhost
