// The user's keys and mouse, turned into window messages as Win32 does. Every
// host hands its input here, so that what a program sees does not depend on
// which host drives the desktop.

#include "desktop/Desktop.h"
#include "desktop/PackedPoint.h"

#include <array>
#include <cstdint>
#include <utility>

namespace desktop {

namespace {

// The keyboard's scan code of a virtual key on a US PC keyboard, with bit 8
// set for the keys that send the extended prefix; 0 for keys without one.
constexpr std::array<std::uint16_t, 256> scanCodes = [] {
    std::array<std::uint16_t, 256> codes{};
    const auto row = [&codes](const char* keys, std::uint16_t first) {
        for (std::uint16_t i = 0; keys[i] != '\0'; ++i) {
            codes[static_cast<unsigned char>(keys[i])] = static_cast<std::uint16_t>(first + i);
        }
    };
    row("1234567890", 0x02);
    row("QWERTYUIOP", 0x10);
    row("ASDFGHJKL", 0x1E);
    row("ZXCVBNM", 0x2C);
    for (std::uint16_t i = 0; i < 10; ++i) {
        codes[VK_F1 + i] = static_cast<std::uint16_t>(0x3B + i);
    }
    codes[VK_F11] = 0x57;
    codes[VK_F12] = 0x58;
    constexpr std::uint16_t extended = 0x100;
    // clang-format off
    const std::pair<int, std::uint16_t> others[] = {
        {VK_ESCAPE, 0x01}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F},
        {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B}, {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D},
        {VK_OEM_1, 0x27}, {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_LSHIFT, 0x2A},
        {VK_OEM_5, 0x2B}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35}, {VK_RSHIFT, 0x36},
        {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_LMENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A},
        {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_NUMPAD7, 0x47}, {VK_NUMPAD8, 0x48}, {VK_NUMPAD9, 0x49},
        {VK_SUBTRACT, 0x4A}, {VK_NUMPAD4, 0x4B}, {VK_NUMPAD5, 0x4C}, {VK_NUMPAD6, 0x4D}, {VK_ADD, 0x4E},
        {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50}, {VK_NUMPAD3, 0x51}, {VK_NUMPAD0, 0x52}, {VK_DECIMAL, 0x53},
        {VK_RCONTROL, extended | 0x1D}, {VK_RMENU, extended | 0x38}, {VK_DIVIDE, extended | 0x35},
        {VK_SNAPSHOT, extended | 0x37}, {VK_PAUSE, 0x45}, {VK_HOME, extended | 0x47}, {VK_UP, extended | 0x48},
        {VK_PRIOR, extended | 0x49}, {VK_LEFT, extended | 0x4B}, {VK_RIGHT, extended | 0x4D},
        {VK_END, extended | 0x4F}, {VK_DOWN, extended | 0x50}, {VK_NEXT, extended | 0x51},
        {VK_INSERT, extended | 0x52}, {VK_DELETE, extended | 0x53}, {VK_LWIN, extended | 0x5B},
        {VK_RWIN, extended | 0x5C}, {VK_APPS, extended | 0x5D},
    };
    // clang-format on
    for (const auto& [vk, code] : others) {
        codes[static_cast<std::size_t>(vk)] = code;
    }
    return codes;
}();

bool isAlt(int virtualKey)
{
    return virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU;
}

// lParam of a key message: repeat count 1, the scan code and extended bit,
// the context bit (Alt held), the previous key state and the transition.
LPARAM keyParameter(int virtualKey, bool alt, bool wasDown, bool up)
{
    const std::uint16_t scan = scanCodes[static_cast<std::size_t>(virtualKey & 0xFF)];
    LPARAM flags = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if ((scan & 0x100) != 0)
        flags |= LPARAM{1} << 24;
    if (alt)
        flags |= LPARAM{1} << 29;
    if (wasDown)
        flags |= LPARAM{1} << 30;
    if (up)
        flags |= LPARAM{1} << 31;
    return flags;
}

} // namespace

bool Desktop::userKey(HWND target, int virtualKey, bool down)
{
    if (target == nullptr) {
        target = active_;
    }
    if (target == nullptr || liveWindow(target) == nullptr) {
        setKeyState(virtualKey, down); // nobody to tell, but the key moved all the same
        return false;
    }
    if (tracking_ == target) {
        // Moving or sizing from the system menu: the keys are the model's.
        setKeyState(virtualKey, down);
        if (down) {
            trackingKey(virtualKey);
        }
        return false;
    }
    // The state that goes with this key is that of the keys queued before
    // it: the key state changes when the message is taken from the queue,
    // so that a burst of keys handled at one pump still sees Alt+Enter.
    const bool altBefore = keyIsDownAfterQueue(VK_MENU);
    const bool wasDown = keyIn(queuedKeys_, virtualKey);
    const bool shift = keyIsDownAfterQueue(VK_SHIFT);
    const WPARAM key = static_cast<WPARAM>(virtualKey);
    if (down) {
        // Alt, and any key while it is held, make system keys; so does F10.
        const bool alt = isAlt(virtualKey) || altBefore;
        postKey(target, alt || virtualKey == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
                keyParameter(virtualKey, alt, wasDown, false), virtualKey, true);
        return (virtualKey == VK_SPACE && alt) || (virtualKey == VK_F10 && shift);
    }
    // Releasing Alt itself, or any key while Alt is held, is a system key-up;
    // only the others carry the context bit.
    postKey(target, altBefore || virtualKey == VK_F10 ? WM_SYSKEYUP : WM_KEYUP, key,
            keyParameter(virtualKey, altBefore && !isAlt(virtualKey), true, true), virtualKey, false);
    return virtualKey == VK_APPS;
}

void Desktop::userMouse(HWND window, POINT screenPoint, MouseButton button, bool down)
{
    static constexpr UINT downMessages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT upMessages[] = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr int buttonKeys[] = {0, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    const auto index = static_cast<std::size_t>(button);
    const HWND target = capture_ != nullptr ? capture_ : window;
    if (liveWindow(target) == nullptr) {
        return;
    }
    if (button != MouseButton::None) {
        setKeyState(buttonKeys[index], down);
    }
    const UINT message = down ? downMessages[index] : upMessages[index];
    if (capture_ == nullptr) {
        // The window under the pointer chooses the pointer first, over its
        // frame as over its client area; only the client area gets the
        // mouse message itself.
        const int hit = hitTest(window, screenPoint);
        if (hit == HTNOWHERE) {
            return;
        }
        send(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, message));
        if (hit != HTCLIENT) {
            return;
        }
    }
    WPARAM keys = 0;
    if (keyIsDown(VK_LBUTTON))
        keys |= MK_LBUTTON;
    if (keyIsDown(VK_RBUTTON))
        keys |= MK_RBUTTON;
    if (keyIsDown(VK_MBUTTON))
        keys |= MK_MBUTTON;
    const RECT client = clientRectOnScreen(target);
    post(target, message, keys, packPoint(screenPoint.x - client.left, screenPoint.y - client.top));
}

} // namespace desktop
