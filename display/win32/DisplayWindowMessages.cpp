// The window's message handling: listener events, requests to the owner,
// the window's own menu commands, the pointer shape and the mouse capture.
#include "display/win32/DisplayWindow.h"

#include "display/DisplayInterface.h"

namespace tovi {

namespace {

// Set in a key message's lParam when Alt was held as the key went down.
constexpr unsigned long long altContextBit = 1ull << 29;

}  // namespace

LRESULT CALLBACK DisplayWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* object = reinterpret_cast<DisplayWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (object == nullptr) {
        // Messages sent while CreateWindowExA runs, before the object is tied on.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return object->handleMessage(window, message, wParam, lParam);
}

DisplayInterface* DisplayWindow::listenerDisplay() const
{
    // Listeners see the application's own Display when there is one.
    if (display_ == nullptr) {
        return nullptr;
    }
    DisplayInterface* wrapper = display_->wrapper();
    return wrapper != nullptr ? wrapper : display_;
}

LRESULT DisplayWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The zoom items follow the minimized and maximized state.
        updateSystemMenu();
        break;
    case WM_ACTIVATE:
        active_ = wParam != 0;
        if (listener_ != nullptr) {
            listener_->onActivate(listenerDisplay(), active_);
        }
        break;
    case WM_PAINT:
        if (callbacks_ != nullptr) {
            callbacks_->paint();
        }
        break;
    case WM_CLOSE:
    case WM_QUIT:
        // What onClose returns decides nothing: the display closes regardless.
        if (listener_ != nullptr) {
            listener_->onClose(listenerDisplay());
        }
        if (callbacks_ != nullptr) {
            callbacks_->requestClose();
        }
        break;
    case WM_SETCURSOR:
        // Over the frame the default processing sets the frame's pointers.
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(windowedMode() != 0 ? arrowCursor_ : blankCursor_);
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        handleKeyDown(wParam, lParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        handleKeyUp(wParam);
        break;
    case WM_SYSCOMMAND:
        handleSystemCommand(wParam);
        break;
    case WM_MOUSEMOVE:
        handleMouse(lParam, nullptr, false, MouseEvent::Move);
        break;
    case WM_LBUTTONDOWN:
        handleMouse(lParam, &mouse_.left, true, MouseEvent::Down);
        break;
    case WM_LBUTTONUP:
        handleMouse(lParam, &mouse_.left, false, MouseEvent::Up);
        break;
    case WM_RBUTTONDOWN:
        handleMouse(lParam, &mouse_.right, true, MouseEvent::Down);
        break;
    case WM_RBUTTONUP:
        handleMouse(lParam, &mouse_.right, false, MouseEvent::Up);
        break;
    case WM_MBUTTONDOWN:
        handleMouse(lParam, &mouse_.middle, true, MouseEvent::Down);
        break;
    case WM_MBUTTONUP:
        handleMouse(lParam, &mouse_.middle, false, MouseEvent::Up);
        break;
    case WM_SIZING:
        if (callbacks_ != nullptr) {
            callbacks_->paint();
        }
        updateSystemMenu();
        break;
    case WM_MOVING:
        // The user dragged the window: "Center" means something again.
        if (centered_) {
            centered_ = false;
            updateSystemMenu();
        }
        break;
    default:
        break;
    }
    // The default processing sees every message: it carries out the system's
    // own commands, validates after WM_PAINT and destroys on WM_CLOSE.
    return DefWindowProcA(window, message, wParam, lParam);
}

void DisplayWindow::handleKeyDown(WPARAM wParam, LPARAM lParam)
{
    const int k = static_cast<int>(wParam & 0xFF);
    // Alt counts when it was down as Enter went down (the message's context
    // bit) or is down now. The message may be handled long after the press,
    // when Alt is up again: asked only now, a quick Alt+Enter on a busy
    // machine would be lost.
    const bool altWithKey = (static_cast<unsigned long long>(lParam) & altContextBit) != 0;
    const bool altHeld = Keyboard::isEnter(k) && (altWithKey || GetAsyncKeyState(VK_MENU) != 0);
    keyboard_.press(k, altHeld, {listener_, listenerDisplay(), callbacks_});
}

void DisplayWindow::handleKeyUp(WPARAM wParam)
{
    keyboard_.release(static_cast<int>(wParam & 0xFF), {listener_, listenerDisplay(), callbacks_});
}

void DisplayWindow::handleMouse(LPARAM lParam, bool* button, bool down, MouseEvent event)
{
    if (event == MouseEvent::Down && !mouse_.left && !mouse_.middle && !mouse_.right) {
        // Keep the mouse messages coming while any button is held.
        SetCapture(handle_);
    }
    RECT client{};
    GetClientRect(handle_, &client);
    const LONG clientWidth = client.right - client.left;
    const LONG clientHeight = client.bottom - client.top;
    if (button != nullptr) {
        *button = down;
    }
    // Positions outside the client area (while captured) are negative or beyond it.
    const auto px = static_cast<SHORT>(LOWORD(lParam));
    const auto py = static_cast<SHORT>(HIWORD(lParam));
    // A zero-sized client area (minimized) has no scale: report 0.
    mouse_.x = clientWidth == 0 ? 0.0f : static_cast<float>(displayWidth()) / static_cast<float>(clientWidth) * static_cast<float>(px);
    mouse_.y = clientHeight == 0 ? 0.0f : static_cast<float>(displayHeight()) / static_cast<float>(clientHeight) * static_cast<float>(py);
    if (listener_ != nullptr) {
        const Mouse state = mouse_;
        switch (event) {
        case MouseEvent::Down:
            listener_->onMouseButtonDown(listenerDisplay(), state);
            break;
        case MouseEvent::Up:
            listener_->onMouseButtonUp(listenerDisplay(), state);
            break;
        case MouseEvent::Move:
            listener_->onMouseMove(listenerDisplay(), state);
            break;
        }
    }
    if (event == MouseEvent::Up && !mouse_.left && !mouse_.middle && !mouse_.right) {
        ReleaseCapture();
    }
}

void DisplayWindow::handleSystemCommand(WPARAM wParam)
{
    switch (wParam) {
    case ItemOriginalSize:
        zoom(1.0f);
        updateSystemMenu();
        break;
    case ItemZoom2:
        zoom(2.0f);
        updateSystemMenu();
        break;
    case ItemZoom4:
        zoom(4.0f);
        updateSystemMenu();
        break;
    case ItemZoom8:
        zoom(8.0f);
        updateSystemMenu();
        break;
    case ItemWindowed:
        if (callbacks_ != nullptr) {
            callbacks_->windowed();
        }
        break;
    case ItemFullscreen:
        if (callbacks_ != nullptr) {
            callbacks_->fullscreen();
        }
        break;
    case ItemCenter:
        center();
        updateSystemMenu();
        break;
    default:
        // Separators and the system's own commands: the default processing.
        break;
    }
}

} // namespace tovi
