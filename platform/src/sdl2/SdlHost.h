#pragma once

// The real desktop on Linux: each Win32 window of the model is an SDL window
// that follows its client rectangle, style and visibility, and real keys,
// mouse, focus, moving, sizing and the close button come back as the Win32
// messages they are on Windows. Alt+Space opens the system menu, drawn over
// the client area (SystemMenuOverlay); its Move and Size work with the arrow keys.
//
// This is the adapter between the desktop model and SDL; the rest has rooms
// of its own, as SDL's own video backends do:
//   HostWindow.cpp        one SDL window: placement with the window manager (Placement.h),
//                         style, visibility, its pictures
//   HostWindows.cpp       the windows by handle and SDL id, the open system menu
//   SdlEvents.cpp         SDL's events turned into the model's input and state
//   WindowPresenter.cpp   the two ways to put pictures on the screen, chosen once:
//                         SurfacePresenter.cpp, RendererPresenter.cpp

#include "desktop/Desktop.h"
#include "sdl2/HostWindows.h"
#include "sdl2/PresentationChoice.h"
#include "sdl2/SdlEvents.h"

#include <SDL.h>

#include <optional>

namespace sdlhost {

class SdlHost final : public desktop::Host {
public:
    SdlHost() = default;
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    SIZE screenSize() const override;
    bool canCreateWindows() override { return videoReady(); }
    void pollInput() override;
    void windowChanged(const desktop::Window& window) override;
    void windowDestroyed(const desktop::Window& window) override;
    void windowPresented(const desktop::Window& window, const desktop::PresentedFrame& frame) override;
    void windowRectangle(const desktop::Window& window, RECT rect, std::uint32_t fill, std::uint32_t outline) override;
    void cursorChanged(const desktop::Cursor* cursor) override;
    void captureChanged(HWND capture) override;
    void systemMenuRequested(const desktop::Window& window) override;

    // How windows made from now on are presented; by default what is fast here
    // (PresentationChoice.h). For measurements and tests of both ways.
    void choosePresentation(Presentation presentation) { presentation_ = presentation; }
    // How a window is presented; nullopt for a window without an SDL window.
    std::optional<Presentation> presentationOf(HWND handle) const;

private:
    bool videoReady() const;
    HostWindow* windowFor(const desktop::Window& window);
    void sync(HWND handle);
    void syncAll();

    mutable int video_ = 0; // 0 not tried, 1 ready, -1 unavailable
    bool polling_ = false;
    // Known at the start of the video, or, where that is a GL that may be a
    // GPU's, asked of the probe at the first window.
    mutable std::optional<Presentation> presentation_;
    mutable std::unique_ptr<PresentationProbe> probe_; // asking, from the start of the video on
    bool holdInput_ = false;                           // events wait until the queued keys are taken
    HostWindows windows_;
    EventTranslation events_{windows_};
};

} // namespace sdlhost
