#pragma once

// The SDL window that stands for one window of the desktop model: it follows
// the model window's client rectangle, style and visibility, negotiates its
// place with the window manager, and shows the window's pictures.

#include "desktop/Desktop.h"
#include "sdl2/Placement.h"
#include "sdl2/PresentationChoice.h"
#include "sdl2/WindowPresenter.h"

#include <SDL.h>

#include <memory>

namespace sdlhost {

class SystemMenuOverlay;

// The part of a window that its SDL window covers, in screen coordinates: the
// client area of a captioned window (the window manager draws the frame), the
// whole window otherwise.
RECT sdlArea(const desktop::Window& window);

class HostWindow {
public:
    // Null where SDL cannot make the window.
    static std::unique_ptr<HostWindow> create(const desktop::Window& window, Presentation presentation);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window_.get()); }
    Presentation presentation() const { return presenter_->presentation(); }

    // The model changed the window: carried out at the next pump or present.
    void changed(const desktop::Window& window);
    // Moved or sized by others: compared with the model at the end of the pump.
    void moved() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Brings the SDL window in line with the model window, all at once.
    void sync(const desktop::Window& window, const SystemMenuOverlay* menu);
    // Compares where the window is with where the model has it: a request
    // still on its way is waited for, retried once, then accepted; anything
    // else is the user's or the window manager's doing and reaches the model.
    void reconcile(const desktop::Window& window);
    // A minimize that nothing carried out (no window manager), asked once.
    bool takeUnansweredMinimize();

    void present(const desktop::Window& window, const desktop::PresentedFrame& frame, const SystemMenuOverlay* menu);
    void rectangle(const desktop::Window& window, RECT rect, std::uint32_t fill, std::uint32_t outline,
                   const SystemMenuOverlay* menu);
    // Shows again what was shown; what no longer shows is asked of the
    // program, as Win32 does with WM_PAINT.
    void render(const desktop::Window& window, const SystemMenuOverlay* menu);

private:
    HostWindow(SDL_Window* window, SDL_Rect placed, Presentation presentation);
    void place(RECT rect);
    void request(SDL_Rect wanted, bool retry);

    struct Destroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<WindowPresenter> presenter_; // made after, gone before the window
    Placement placement_;

    // What SDL has been told.
    bool shown_ = false;
    bool bordered_ = true;
    bool resizable_ = true;
    bool framed_ = false;          // the window manager's frame was asked for
    bool frameUnanswered_ = false; // ... and not told before the first map
    // What is still to be done.
    bool dirty_ = false;                // the model changed since the last sync
    bool presentedWhileHidden_ = false; // a frame passed while the model had it hidden
    bool reassert_ = false;             // a fullscreen window was moved or sized by others
    bool minimizeUnanswered_ = false;   // minimized in the model, with nobody to iconify it
};

} // namespace sdlhost
