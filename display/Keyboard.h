#pragma once

#include <array>
#include <cstddef>

namespace tovi {

class DisplayInterface;
class DisplayListener;

// What a display does with the keys that are its own. Both only remember
// the wish, for the next refresh: they run while the key is being handled.
class KeyRequests {
public:
    // Alt+Enter: toggle the output at the next refresh.
    virtual void requestToggle() = 0;
    // Escape (and the close command): close at the next refresh.
    virtual void requestClose() = 0;

protected:
    ~KeyRequests() = default;
};

// One display's keyboard, routed alike on every backend. Keys arrive as
// Win32 virtual-key codes and reach the listener as the library's key codes
// (keyTable). Alt+Enter belongs to the display and never reaches the
// listener. A key's first press gives onKeyDown, after which Escape asks to
// close; every press, repeats included, gives onKeyPressed; a release gives
// onKeyUp.
class Keyboard {
public:
    // Where a key goes; any of them may be null.
    struct Receivers {
        DisplayListener* listener;
        DisplayInterface* display; // the display the listener is handed
        KeyRequests* requests;
    };

    // Enter is the key that Alt turns into a toggle; a backend that learns of
    // Alt at some cost asks only for it.
    static bool isEnter(int virtualKey);

    void press(int virtualKey, bool altHeld, const Receivers& to);
    void release(int virtualKey, const Receivers& to);
    bool isDown(int virtualKey) const { return down[index(virtualKey)]; }
    void clear() { down.fill(false); }

private:
    static std::size_t index(int virtualKey) { return static_cast<std::size_t>(virtualKey & 0xFF); }

    std::array<bool, 256> down{};
};

} // namespace tovi
