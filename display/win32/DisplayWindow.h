#pragma once

// The Win32 window through which the Direct3D display shows its frames: its
// class, its windowed and fullscreen layouts, centring and zoom, the hidden
// pointer in fullscreen, the message pump and the window's own commands in
// the system menu. Everything about the display's state goes back to the
// owner through WindowCallbacks; input goes to the DisplayListener.
//
// The window owns its Win32 window and its blank cursor and releases them
// itself: destroy() at once (DestroyWindow, then DestroyCursor), for an owner
// that closes while this window's dispatch still runs and keeps the object
// until it returns, and otherwise the destructor. The display's size is the
// display's: the window asks it, and keeps no copy.

#include "display/DisplayListener.h"
#include "display/Keyboard.h"
#include "display/win32/WindowCallbacks.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace tovi {

class DisplayInterface;

class DisplayWindow {
public:
    // Registers the class named `title` and creates the window at the
    // display's size; handle() is null when either fails.
    DisplayWindow(DisplayInterface* display, WindowCallbacks* callbacks, const char* title);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // DestroyWindow on the window, then DestroyCursor on the blank cursor;
    // the object stays usable, with a null handle. Only the first call acts.
    void destroy();

    void enterFullscreen();
    void enterWindowed();
    void center();
    void zoom(float scale);
    void pumpMessages();
    void updateSystemMenu();
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle() const { return handle_; }
    // The receiver of input events; the owner sets it, and again whenever its
    // own listener changes.
    DisplayListener* listener() const { return listener_; }
    void setListener(DisplayListener* listener) { listener_ = listener; }
    bool active() const { return active_; }
    // 1 while the window has the windowed layout, 0 in fullscreen: what its
    // style says.
    std::int32_t windowedMode() const;
    bool centered() const { return centered_; }
    // The key's first key-down has been seen and its key-up not yet.
    bool keyIsDown(int virtualKey) const { return keyboard_.isDown(virtualKey); }
    const Mouse& mouse() const { return mouse_; }
    HCURSOR arrowCursor() const { return arrowCursor_; }
    HCURSOR blankCursor() const { return blankCursor_; }

private:
    // Command identifiers of the items this window owns in its system menu,
    // which come back as WM_SYSCOMMAND. The system's own items carry SC_
    // values of 0xF000 and above, so removing ours by command never touches them.
    enum MenuItem : UINT {
        ItemZoomSeparator = 1,
        ItemOriginalSize = 2,
        ItemZoom2 = 3,
        ItemZoom4 = 4,
        ItemZoom8 = 5,
        ItemModeSeparator = 6,
        ItemWindowed = 7,
        ItemFullscreen = 8,
        ItemCenterSeparator = 9,
        ItemCenter = 10,
    };
    enum class MouseEvent { Down, Up, Move };

    std::int32_t displayWidth() const;
    std::int32_t displayHeight() const;
    DisplayInterface* listenerDisplay() const;
    // The first step of a restyle: the window hidden, with what hiding did
    // to the focus taken in before it shows again.
    void hideForRestyle();
    void handleKeyDown(WPARAM wParam, LPARAM lParam);
    void handleKeyUp(WPARAM wParam);
    void handleMouse(LPARAM lParam, bool* button, bool down, MouseEvent event);
    void handleSystemCommand(WPARAM wParam);

    HWND handle_ = nullptr;
    HMENU systemMenu_ = nullptr;
    bool active_ = false;
    Mouse mouse_{false, false, false, 0.0f, 0.0f};
    Keyboard keyboard_;
    HCURSOR arrowCursor_ = nullptr;
    HCURSOR blankCursor_ = nullptr;
    bool centered_ = false;
    WindowCallbacks* callbacks_;
    DisplayInterface* display_;
    DisplayListener* listener_ = nullptr;
};

} // namespace tovi
