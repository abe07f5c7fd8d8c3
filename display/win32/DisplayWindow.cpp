// The window's layouts, placement, message pump and system menu.
#include "display/win32/DisplayWindow.h"

#include "display/DisplayInterface.h"

#include <algorithm>

namespace tovi {

namespace {

constexpr DWORD windowedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD fullscreenStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

}  // namespace

DisplayWindow::DisplayWindow(DisplayInterface* display, WindowCallbacks* callbacks, const char* title)
    : callbacks_(callbacks), display_(display)
{
    arrowCursor_ = LoadCursorA(nullptr, IDC_ARROW);

    // A one-pixel cursor that leaves the screen unchanged: the pointer vanishes
    // wherever it is set. Monochrome rows are padded to 16 bits.
    const BYTE andMask[2] = {0xFF, 0xFF};
    const BYTE xorMask[2] = {0x00, 0x00};
    blankCursor_ = CreateCursor(nullptr, 0, 0, 1, 1, andMask, xorMask);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = 0;
    windowClass.lpfnWndProc = &DisplayWindow::windowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "DisplayIcon");
    windowClass.hCursor = nullptr;        // the window sets the pointer itself
    windowClass.hbrBackground = nullptr;  // and never erases its background
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = title;
    windowClass.hIconSm = nullptr;

    // A class left registered by an earlier window of the same title is replaced.
    UnregisterClassA(title, instance);
    if (RegisterClassExA(&windowClass) == 0) {
        return;
    }

    // Messages sent during creation find no object yet and get the default processing.
    handle_ = CreateWindowExA(0, title, title, windowedStyle, 0, 0, displayWidth(), displayHeight(), nullptr, nullptr,
                             instance, nullptr);
    if (handle_ != nullptr) {
        // The pointer-sized slot: a 32-bit one would cut the pointer on 64-bit Windows.
        SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        updateSystemMenu();
    }
}

DisplayWindow::~DisplayWindow()
{
    destroy();
}

void DisplayWindow::destroy()
{
    // The window first, even one the default processing has destroyed
    // already (that call fails harmlessly): destroying it sends its last
    // messages while the cursor it may set still exists. Each handle is
    // released once and then null, so a second call does nothing.
    if (handle_ != nullptr) {
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    if (blankCursor_ != nullptr) {
        DestroyCursor(blankCursor_);
        blankCursor_ = nullptr;
    }
}

std::int32_t DisplayWindow::windowedMode() const
{
    return (static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)) & WS_POPUP) != 0 ? 0 : 1;
}

std::int32_t DisplayWindow::displayWidth() const
{
    return display_ != nullptr ? display_->width() : 0;
}

std::int32_t DisplayWindow::displayHeight() const
{
    return display_ != nullptr ? display_->height() : 0;
}

void DisplayWindow::enterFullscreen()
{
    const std::int32_t width = displayWidth();
    const std::int32_t height = displayHeight();
    hideForRestyle();
    SetCursor(blankCursor_);
    SetWindowLongA(handle_, GWL_STYLE, static_cast<LONG>(fullscreenStyle));
    // A display larger than the screen gets a window of its own size.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(handle_, nullptr, 0, 0, std::max(screenWidth, width), std::max(screenHeight, height), SWP_NOZORDER);
    ShowWindow(handle_, SW_SHOW);
    updateSystemMenu();
}

void DisplayWindow::enterWindowed()
{
    hideForRestyle();
    SetWindowLongA(handle_, GWL_STYLE, static_cast<LONG>(windowedStyle));
    // The new client area takes the size that the whole window had before.
    RECT rect{};
    GetWindowRect(handle_, &rect);
    AdjustWindowRect(&rect, windowedStyle, FALSE);
    SetWindowPos(handle_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER);
    center();
    SetCursor(arrowCursor_);
    updateSystemMenu();
}

void DisplayWindow::hideForRestyle()
{
    ShowWindow(handle_, SW_HIDE);
    // Hiding the focused window takes the focus from it. Where that news
    // comes back from elsewhere (the X server, under Wine), it is taken in
    // now, while the window is hidden, so that showing the window gives the
    // focus back for good. Taken in after the window is shown again, it
    // would take the focus from the shown window, and on a screen without a
    // window manager nothing would give it back: the keyboard would be lost.
    // Only what the system sends is handled here; queued messages stay.
    MSG pending;
    PeekMessageA(&pending, handle_, 0, 0, PM_NOREMOVE);
}

void DisplayWindow::center()
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
    int y = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    SetWindowPos(handle_, nullptr, x, y, w, h, SWP_NOZORDER);
    centered_ = true;
    updateSystemMenu();
}

void DisplayWindow::zoom(float scale)
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    const LONG centerX = (rect.left + rect.right) / 2;
    const LONG centerY = (rect.top + rect.bottom) / 2;

    RECT wanted{0, 0, static_cast<LONG>(static_cast<float>(displayWidth()) * scale),
                static_cast<LONG>(static_cast<float>(displayHeight()) * scale)};
    AdjustWindowRect(&wanted, windowedStyle, FALSE);
    if (wanted.left < 0) {
        wanted.right -= wanted.left;
        wanted.left = 0;
    }
    if (wanted.top < 0) {
        wanted.bottom -= wanted.top;
        wanted.top = 0;
    }
    const LONG w = wanted.right - wanted.left;
    const LONG h = wanted.bottom - wanted.top;

    const LONG dx = centerX - w / 2;
    const LONG dy = centerY - h / 2;
    wanted.left += dx;
    wanted.right += dx;
    wanted.top += dy;
    wanted.bottom += dy;
    // Only the left and top edges are kept on the screen.
    if (wanted.left < 0) {
        wanted.left = 0;
        wanted.right = w;
    }
    if (wanted.top < 0) {
        wanted.top = 0;
        wanted.bottom = h;
    }
    SetWindowPos(handle_, nullptr, wanted.left, wanted.top, w, h, SWP_NOZORDER);
}

void DisplayWindow::pumpMessages()
{
    // A fullscreen window hides the pointer anew on every frame while active.
    if (windowedMode() == 0 && active_) {
        SetCursor(blankCursor_);
    }
    MSG message;
    // Without a window there is nothing to pump. The owner may also close the
    // display inside a dispatch and null the handle; a null filter would then
    // take every message of the thread.
    while (handle_ != nullptr) {
        const BOOL got = PeekMessageA(&message, handle_, 0, 0, PM_REMOVE);
        if (got) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(0);
        if (!got) {
            break;
        }
    }
}

void DisplayWindow::updateSystemMenu()
{
    systemMenu_ = GetSystemMenu(handle_, FALSE);

    static constexpr UINT owned[] = {ItemZoomSeparator, ItemOriginalSize, ItemZoom2,           ItemZoom4,
                                     ItemZoom8,         ItemModeSeparator, ItemFullscreen,     ItemWindowed,
                                     ItemCenterSeparator, ItemCenter};
    for (UINT id : owned) {
        RemoveMenu(systemMenu_, id, MF_BYCOMMAND);
    }

    if (windowedMode() == 1 && !IsIconic(handle_) && !IsZoomed(handle_)) {
        AppendMenuA(systemMenu_, MF_SEPARATOR, ItemZoomSeparator, nullptr);
        AppendMenuA(systemMenu_, MF_STRING, ItemOriginalSize, "Original Size");
        const long long screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const long long screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // The display's size decides, not the window's, and a zoom must fit strictly.
        const long long width = displayWidth();
        const long long height = displayHeight();
        const auto fits = [&](long long factor) { return factor * width < screenWidth && factor * height < screenHeight; };
        if (fits(2)) {
            AppendMenuA(systemMenu_, MF_STRING, ItemZoom2, "2x Zoom");
        }
        if (fits(4)) {
            AppendMenuA(systemMenu_, MF_STRING, ItemZoom4, "4x Zoom");
        }
        if (fits(8)) {
            AppendMenuA(systemMenu_, MF_STRING, ItemZoom8, "8x Zoom");
        }
    }

    AppendMenuA(systemMenu_, MF_SEPARATOR, ItemModeSeparator, nullptr);
    if (windowedMode() == 1) {
        AppendMenuA(systemMenu_, MF_STRING, ItemFullscreen, "Fullscreen");
    } else {
        AppendMenuA(systemMenu_, MF_STRING, ItemWindowed, "Windowed");
    }

    if (!centered_ && windowedMode() == 1) {
        AppendMenuA(systemMenu_, MF_SEPARATOR, ItemCenterSeparator, nullptr);
        AppendMenuA(systemMenu_, MF_STRING, ItemCenter, "Center");
    }
}

} // namespace tovi
