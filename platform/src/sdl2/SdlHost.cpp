#include "sdl2/SdlHost.h"

#include "sdl2/VideoDrivers.h"
#include "sdl2/XErrors.h"

#include <cstring>
#include <vector>

namespace sdlhost {

namespace {

desktop::Desktop& model()
{
    return desktop::Desktop::instance();
}

} // namespace

SdlHost::~SdlHost()
{
    windows_.clear();
    if (video_ == 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlHost::videoReady() const
{
    if (video_ == 0) {
        leaveOutUnreachableWayland();
        const DirectRenderingQuery directRendering;
        if (!presentation_ && directRendering.offered()) {
            // A GL that may be a GPU's: asked beside our own start of the
            // video and the first window.
            probe_ = std::make_unique<PresentationProbe>();
        }
        video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
        // Without a display SDL falls back to drivers that show nothing; that
        // is no screen to put windows on.
        const char* driver = video_ == 1 ? SDL_GetCurrentVideoDriver() : nullptr;
        if (!presentation_ && probe_ == nullptr && driver != nullptr) {
            // No direct rendering under X11: a software rasteriser at best.
            presentation_ = presentationFor(driver, "");
        }
        if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            video_ = -1;
            probe_.reset();
        } else if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
            tolerateVanishedWindows();
            endProgramOnLostDisplay();
        }
    }
    return video_ == 1;
}

SIZE SdlHost::screenSize() const
{
    SDL_DisplayMode mode;
    if (videoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        return SIZE{mode.w, mode.h};
    }
    return SIZE{0, 0};
}

void SdlHost::windowChanged(const desktop::Window& w)
{
    if (!videoReady() || w.destroyed) {
        return;
    }
    if (HostWindow* window = windowFor(w)) {
        window->changed(w);
    }
}

HostWindow* SdlHost::windowFor(const desktop::Window& w)
{
    if (HostWindow* found = windows_.find(w.handle)) {
        return found;
    }
    if (!presentation_) {
        presentation_ = probe_ != nullptr ? probe_->answer() : Presentation::WindowSurface;
    }
    std::unique_ptr<HostWindow> made = HostWindow::create(w, *presentation_);
    return made != nullptr ? &windows_.add(w.handle, std::move(made)) : nullptr;
}

void SdlHost::syncAll()
{
    for (const auto& [handle, window] : windows_.all()) {
        if (window->dirty()) {
            sync(handle);
        }
        if (const desktop::Window* w = model().liveWindow(handle)) {
            window->reconcile(*w);
        }
    }
    // Minimize requests that nothing carried out: the window is shown again,
    // as it really is, instead of a model that believes it minimized.
    std::vector<HWND> unanswered;
    for (const auto& [handle, window] : windows_.all()) {
        if (window->takeUnansweredMinimize()) {
            unanswered.push_back(handle);
        }
    }
    for (HWND handle : unanswered) {
        model().restore(handle);
    }
    if (!unanswered.empty()) {
        syncAll();
    }
}

void SdlHost::sync(HWND handle)
{
    HostWindow* window = windows_.find(handle);
    const desktop::Window* w = model().liveWindow(handle);
    if (window != nullptr && w != nullptr) {
        window->sync(*w, windows_.menuOver(handle));
    }
}

void SdlHost::windowDestroyed(const desktop::Window& w)
{
    windows_.remove(w.handle);
}

std::optional<Presentation> SdlHost::presentationOf(HWND handle) const
{
    const HostWindow* window = windows_.find(handle);
    if (window == nullptr) {
        return std::nullopt;
    }
    return window->presentation();
}

void SdlHost::windowPresented(const desktop::Window& w, const desktop::PresentedFrame& frame)
{
    if (HostWindow* window = windows_.find(w.handle)) {
        window->present(w, frame, windows_.menuOver(w.handle));
    }
}

void SdlHost::windowRectangle(const desktop::Window& w, RECT rect, std::uint32_t fill, std::uint32_t outline)
{
    if (HostWindow* window = windows_.find(w.handle)) {
        window->rectangle(w, rect, fill, outline, windows_.menuOver(w.handle));
    }
}

void SdlHost::cursorChanged(const desktop::Cursor* cursor)
{
    if (videoReady()) {
        SDL_ShowCursor(cursor == nullptr || cursor->invisible ? SDL_DISABLE : SDL_ENABLE);
    }
}

void SdlHost::captureChanged(HWND capture)
{
    if (videoReady()) {
        SDL_CaptureMouse(capture != nullptr ? SDL_TRUE : SDL_FALSE);
    }
}

void SdlHost::systemMenuRequested(const desktop::Window& w)
{
    if (windows_.find(w.handle) != nullptr) {
        windows_.menu().open(w.handle);
        windows_.render(w.handle);
    }
}

void SdlHost::pollInput()
{
    // Our own handlers may pump again (a menu switch does): take events once.
    if (polling_ || video_ != 1) {
        return;
    }
    polling_ = true;
    syncAll();
    if (holdInput_ && model().windowMessagesQueued()) {
        // The key that opens the menu, or the menu's choice, is not handled
        // yet: the events after it are for what it starts.
        polling_ = false;
        return;
    }
    holdInput_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (events_.translate(event)) {
            holdInput_ = true;
            break;
        }
    }
    syncAll();
    polling_ = false;
}

} // namespace sdlhost

desktop::Host& desktop::linkedHost()
{
    static sdlhost::SdlHost host;
    return host;
}
