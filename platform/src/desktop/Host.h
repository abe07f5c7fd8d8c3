#pragma once

// The host that drives the desktop model: the screen, the user's input and
// where pixels end up. One is chosen when the program is linked.

#include "desktop/PresentedFrame.h"
#include "desktop/UserObjects.h"

#include <windows.h>

#include <cstdint>

namespace desktop {

// What drives the desktop. Every hook but screenSize has an empty default.
class Host {
public:
    virtual ~Host() = default;
    virtual SIZE screenSize() const = 0;
    // False where there is no screen to put windows on: CreateWindowExA fails.
    virtual bool canCreateWindows() { return true; }
    // Called by PeekMessageA before it looks at the queue: turn pending user
    // input into messages.
    virtual void pollInput() {}
    virtual void windowChanged(const Window& window) { (void)window; }    // created, restyled, moved, shown, hidden, titled
    virtual void windowDestroyed(const Window& window) { (void)window; }  // the window object stays in the model
    // A new picture for the client area: the frame (its pixels valid only
    // during the call) in its destination rectangle, black around it.
    virtual void windowPresented(const Window& window, const PresentedFrame& frame) { (void)window; (void)frame; }
    // Rectangle drawn into the client area (client coordinates): `fill` inside,
    // a one-pixel `outline`, both XRGB8888; the rest keeps what it showed.
    virtual void windowRectangle(const Window& window, RECT rect, std::uint32_t fill, std::uint32_t outline)
    {
        (void)window; (void)rect; (void)fill; (void)outline;
    }
    virtual void cursorChanged(const Cursor* cursor) { (void)cursor; }    // null: no cursor
    virtual void captureChanged(HWND capture) { (void)capture; }
    // DefWindowProcA opens the system menu (Alt+Space, SC_KEYMENU).
    virtual void systemMenuRequested(const Window& window) { (void)window; }
    // DefWindowProcA starts a move or size by keyboard (SC_MOVE, SC_SIZE);
    // the model then takes the arrow keys (Desktop::trackingKey).
    virtual void moveOrSizeRequested(const Window& window, bool sizing) { (void)window; (void)sizing; }
};

// Defined by the host linked into the program: the headless or the SDL2 host.
Host& linkedHost();

}  // namespace desktop
