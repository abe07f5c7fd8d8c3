#pragma once

// The desktop model behind our Win32 subset on Linux.
//
// One Desktop per process holds every window class, window, system menu,
// cursor and brush, the thread's message queue, the active window, the mouse
// capture and the asynchronous key state. The Win32 calls in platform/src/winapi
// are thin wrappers over it. What the model cannot know by itself (the screen,
// the user's input, where pixels end up) comes from one Host, chosen when the
// program is linked: the headless host (tests, tools) or the SDL2 host (the
// programs). Nothing reads a command line or the environment to choose.
//
// Internal API for the rest of our platform layer (the Direct3D 9 subset uses
// it); stable once committed:
//   desktop::Desktop& desktop::Desktop::instance()   the process's desktop
//   const Window* findWindow(HWND)      any window ever made, destroyed ones too;
//                                       null for a handle that never was a window
//   Window::destroyed, style, visible, minimized, maximized
//   RECT clientRectOnScreen(HWND)       client area in screen coordinates
//                                       (empty rectangle for no/destroyed window)
//   bool isActive(HWND)                 the window is the active window
//   SIZE screenSize()                   the host's screen
//   bool coversScreen(const Window&)    its outer rectangle reaches every edge
//                                       of the screen
//   addActivationObserver(HWND, fn)     fn(bool active) after each change of the
//                                       window's activation; removeActivationObserver
//   present(HWND, PresentedFrame)       show a frame at its own size in a
//                                       destination rectangle of the client area
//                                       (desktop/PresentedFrame.h); the host stretches it
//                                       and blacks out the rest. Handed over even
//                                       while the window is hidden; false only for
//                                       a missing or destroyed window or a frame
//                                       without pixels.
// Everything runs on the one thread that makes the windows.
//
// Where each part lives (one class, one file per responsibility):
//   Desktop.cpp           the instance, reset, handle numbering
//   Windows.cpp           classes, creation, destruction, lookup, window longs
//   WindowPlacement.cpp   frame metrics, client areas, placement, show/hide,
//                         minimize/maximize/restore, user moves, hit tests
//   Activation.cpp        the active window and its observers
//   MessageQueue.cpp      post, send, peek, dispatch, paint state
//   DefaultProcedure.cpp  DefWindowProcA
//   KeyState.cpp          the asynchronous key state
//   UserInput.cpp         the user's keys and mouse as window messages
//   KeyboardMoveSize.cpp  "Move" and "Size" by the arrow keys
//   SystemMenus.cpp       system menus and the commands they offer
//   Cursors.cpp           cursors, the pointer, mouse capture
//   Gdi.cpp               device contexts, brushes, Rectangle
//   Presentation.cpp      pixels shown in a client area

#include "desktop/Host.h"
#include "desktop/UserObjects.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// The fixed frame metrics: consistent with AdjustWindowRect for every style.
RECT frameInsets(DWORD style);

enum class MouseButton { None, Left, Right, Middle };

class Desktop {
public:
    static Desktop& instance();

    explicit Desktop(Host& host);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Host& host() { return host_; }
    // Forget every window, class, menu, cursor, brush, message and state.
    void reset();

    // ---- queries used across the platform layer
    const Window* findWindow(HWND handle) const;
    Window* liveWindow(HWND handle);  // null when missing or destroyed
    RECT clientRectOnScreen(HWND handle) const;
    bool isActive(HWND handle) const { return handle != nullptr && active_ == handle; }
    HWND activeWindow() const { return active_; }
    HWND capture() const { return capture_; }
    SIZE screenSize() const { return host_.screenSize(); }
    bool coversScreen(const Window& window) const;
    const Cursor* currentCursor() const;
    HCURSOR currentCursorHandle() const { return cursor_; }
    const Cursor* findCursor(HCURSOR handle) const;
    const Menu* findMenu(HMENU handle) const;
    // Whether the system menu offers a command for the window as it stands, as
    // Win32 greys items when the menu opens: Size needs a sizing frame,
    // Minimize and Maximize their boxes, Restore a minimized or maximized
    // window; a maximized window cannot be moved or sized. Other commands,
    // the program's own among them, are always offered.
    bool offersCommand(HWND handle, UINT_PTR command) const;
    std::vector<HWND> windows() const;  // live windows, in creation order

    using ActivationObserver = std::function<void(bool active)>;
    int addActivationObserver(HWND handle, ActivationObserver observer);
    void removeActivationObserver(int id);

    bool present(HWND handle, const PresentedFrame& frame);

    // ---- the call log (off by default, so that a frame allocates nothing)
    bool logging() const { return logging_; }
    void setLogging(bool on) { logging_ = on; }
    void log(std::string entry) { if (logging_) log_.push_back(std::move(entry)); }
    const std::vector<std::string>& callLog() const { return log_; }
    void clearLog() { log_.clear(); }

    // ---- host side: the user's input. Every host hands its keys and mouse
    // to these two, which make the window messages a program sees.
    // A key pressed (again, while held) or released, for `target` or, when
    // null, the active window: WM_KEYDOWN/UP or WM_SYSKEYDOWN/UP with the
    // lParam bits of Win32; the key state changes when the message is taken
    // from the queue. While the system menu's "Move" or "Size" tracks the
    // keyboard the key goes to trackingKey instead. True when the key opens
    // the system menu (Alt+Space, Shift+F10, the Menu key released): the
    // input after it belongs to the menu.
    bool userKey(HWND target, int virtualKey, bool down);
    // The pointer, over `window` at a point in screen coordinates, moved
    // (MouseButton::None) or a button went down or up. The button state
    // changes at once; the window with the capture gets every message,
    // otherwise the window under the pointer gets WM_SETCURSOR with the hit
    // test, and the mouse message itself only over its client area.
    void userMouse(HWND window, POINT screenPoint, MouseButton button, bool down);

    // ---- host side: state changes
    void setKeyState(int virtualKey, bool down);
    // The state as the message being handled sees it (GetAsyncKeyState).
    bool keyIsDown(int virtualKey) const;
    // The state once every queued key message has been taken.
    bool keyIsDownAfterQueue(int virtualKey) const;
    void post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    // A key message whose key goes down or up when the message is taken
    // from the queue: a whole burst of keys can be queued at once, and each
    // key message still sees the state that came with it (Alt+Enter).
    void postKey(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, int virtualKey, bool down);
    // A message for a window is still waiting in the queue.
    bool windowMessagesQueued() const;
    LRESULT send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    // Make another application's window active: ours are deactivated.
    void activate(HWND handle);
    // The user moves or sizes the window to a new outer rectangle: WM_ENTERSIZEMOVE,
    // WM_MOVING or WM_SIZING with the proposed rectangle (which the window may
    // change), the move itself with WM_MOVE/WM_SIZE, WM_EXITSIZEMOVE.
    void userMoveOrSize(HWND handle, RECT wanted, bool sizing, int edge);
    // The window is somewhere else than asked (a window manager fitted it to
    // the screen, or maximized it to its own size): WM_MOVE/WM_SIZE say
    // where, and its minimized and maximized state stays.
    void hostPlaced(HWND handle, RECT rect);
    // "Move" and "Size" of the system menu (SC_MOVE, SC_SIZE) track the
    // keyboard: the arrow keys move the window, or its bottom-right corner, by
    // 8 pixels as a user move or size; Enter or Escape ends. A host offers
    // every key-down here first; true means the key was taken.
    bool trackingKey(int virtualKey);
    HWND tracking() const { return tracking_; }
    void minimize(HWND handle);
    void maximize(HWND handle);
    void restore(HWND handle);
    int hitTest(HWND handle, POINT screenPoint) const;

    // ---- the Win32 calls' implementations
    ATOM registerClass(const WNDCLASSEXA* cls);
    BOOL unregisterClass(LPCSTR name);
    HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int w, int h);
    BOOL destroyWindow(HWND handle);
    LONG_PTR getLong(HWND handle, int index);
    LONG_PTR setLong(HWND handle, int index, LONG_PTR value);
    BOOL showWindow(HWND handle, int command);
    BOOL setWindowPos(HWND handle, int x, int y, int cx, int cy, UINT flags);
    BOOL peekMessage(MSG* message, HWND filter, UINT first, UINT last, UINT remove);
    LRESULT dispatch(const MSG* message);
    LRESULT defaultProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL validate(HWND handle, bool valid);

    HMENU systemMenu(HWND handle, bool revert);
    BOOL removeMenu(HMENU menu, UINT position, UINT flags);
    BOOL appendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);

    HCURSOR sharedCursor(LPCSTR name);
    HCURSOR createCursor(int width, int height, const void* andMask, const void* xorMask);
    BOOL destroyCursor(HCURSOR cursor);
    HCURSOR setCursor(HCURSOR cursor);
    HWND setCapture(HWND handle);
    BOOL releaseCapture();

    HDC getDC(HWND handle);
    int releaseDC(HWND handle, HDC dc);
    HBRUSH createSolidBrush(COLORREF colour);
    HGDIOBJ selectObject(HDC dc, HGDIOBJ object);
    BOOL rectangle(HDC dc, int left, int top, int right, int bottom);
    BOOL deleteObject(HGDIOBJ object);

private:
    struct WindowClass {
        WNDCLASSEXA record{};
        std::string name;
        ATOM atom = 0;
    };
    struct DeviceContext {
        HWND window = nullptr;
        HGDIOBJ brush = nullptr;
    };
    struct Observer {
        int id;
        HWND window;
        ActivationObserver observer;
    };

    std::uintptr_t nextHandle();
    void setActive(HWND handle);
    void notifyActivation(HWND handle, bool active);
    void placeWindow(Window& window, RECT rect, bool maximized, bool minimized);
    static RECT clientOf(const Window& window);
    Menu* menu(HMENU handle);
    void fillDefaultSystemMenu(Menu& menu);

    Host& host_;
    std::uintptr_t lastHandle_ = 0;
    ATOM lastAtom_ = 0;
    std::map<std::string, WindowClass> classes_;
    std::map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> order_;
    std::map<HMENU, Menu> menus_;
    std::map<HCURSOR, Cursor> cursors_;
    std::map<HDC, DeviceContext> contexts_;
    std::map<HGDIOBJ, COLORREF> brushes_;
    struct Queued {
        MSG message;
        int virtualKey = -1;  // the key whose state changes when taken, or -1
        bool down = false;
    };
    static bool keyIn(const std::array<bool, 256>& keys, int virtualKey);
    void takeKey(const Queued& queued);

    std::deque<Queued> queue_;
    std::vector<Observer> observers_;
    int lastObserver_ = 0;
    HWND active_ = nullptr;
    HWND capture_ = nullptr;
    HWND tracking_ = nullptr;
    bool trackingSizes_ = false;
    HCURSOR cursor_ = nullptr;
    HCURSOR arrow_ = nullptr;
    HGDIOBJ stockBrush_ = nullptr;
    std::array<bool, 256> keys_{};
    std::array<bool, 256> queuedKeys_{};  // keys_ with every queued key change applied
    bool logging_ = false;
    std::vector<std::string> log_;
};

}  // namespace desktop
