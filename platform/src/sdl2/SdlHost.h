#pragma once

// The real desktop on Linux: each Win32 window of the model is an SDL window
// that follows its client rectangle, style and visibility, and real keys,
// mouse, focus, moving, sizing and the close button come back as the Win32
// messages they are on Windows. Alt+Space opens the system menu, drawn over
// the client area (SystemMenuOverlay); its Move and Size work with the arrow keys.

#include "desktop/Desktop.h"
#include "sdl2/PresentationChoice.h"
#include "sdl2/SystemMenuOverlay.h"
#include "sdl2/WindowPresenter.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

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
    void windowPresented(const desktop::Window& window, const desktop::Frame& frame) override;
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
    struct Surface {
        SDL_Window* window = nullptr;
        std::unique_ptr<WindowPresenter> presenter;
        SDL_Rect requested{0, 0, 0, 0};  // the geometry last asked of SDL, or found and accepted
        Uint64 requestedAt = 0;          // when it was asked for; 0 once carried out or accepted
        bool retried = false;            // asked for a second time
        bool shown = false;
        bool bordered = true;
        bool resizable = true;
        bool dirty = false;                 // the model changed since the last sync
        bool presentedWhileHidden = false;  // a frame passed while the model had it hidden
        bool framed = false;                // the window manager's frame was asked for
        bool reassert = false;              // a fullscreen window was moved or sized by others
        bool minimizeUnanswered = false;    // minimized in the model, with nobody to iconify it
    };

    bool videoReady() const;
    Surface* surfaceFor(const desktop::Window& window);
    // Brings the SDL window in line with the model window, all at once.
    void sync(HWND handle);
    void syncAll();
    void place(Surface& surface, RECT rect);
    void request(Surface& surface, SDL_Rect wanted);
    // Compares where the window is with where the model has it: a request
    // still on its way is waited for, retried once, then accepted; anything
    // else is the user's or the window manager's doing and reaches the model.
    void reconcile(HWND handle, Surface& surface);
    HWND windowFor(Uint32 id) const;
    void render(HWND handle);
    SDL_Rect clientInWindow(const desktop::Window& window) const;
    const SystemMenuOverlay* menuOver(HWND handle) const;
    void handleWindowEvent(const SDL_WindowEvent& event);
    // True when the keys after this one must wait until it has been handled.
    bool handleKey(const SDL_KeyboardEvent& event, bool down);
    void handleMouse(HWND handle, int x, int y, desktop::MouseButton button, bool down);

    mutable int video_ = 0;  // 0 not tried, 1 ready, -1 unavailable
    bool polling_ = false;
    std::optional<Presentation> presentation_;  // asked once, at the first window
    bool holdInput_ = false;  // events wait until the queued keys are taken
    std::map<HWND, Surface> surfaces_;
    SystemMenuOverlay menu_;
};

}  // namespace sdlhost
