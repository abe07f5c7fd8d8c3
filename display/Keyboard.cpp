/*
 * Routes key presses and releases, given as virtual-key codes, to the listener and to the
 * display's key requests. It keeps a table of 256 held flags so that auto-repeat gives onKeyDown
 * only once per key.
 */
#include "display/Keyboard.h"

#include "display/DisplayListener.h"
#include "display/KeyTable.h"

namespace tovi {

namespace {

constexpr int keyEnter = 13;
constexpr int keyEscape = 27;

} // namespace

bool Keyboard::isEnter(int virtualKey)
{
    // Only the low byte counts: 0x10D is treated as Enter, just as index maps it to slot 13.
    return (virtualKey & 0xFF) == keyEnter;
}

void Keyboard::press(int virtualKey, bool altHeld, const Receivers& to)
{
    const std::size_t k = index(virtualKey);
    // Alt+Enter returns before the held flag is set, so the listener sees neither a down nor a
    // pressed event.
    if (isEnter(virtualKey) && altHeld) {
        if (to.requests != nullptr) {
            to.requests->requestToggle();
        }
        return;
    }
    if (!down[k]) {
        if (to.listener != nullptr) {
            to.listener->onKeyDown(to.display, keyTable[k]);
        }
        if (k == keyEscape && to.requests != nullptr) {
            to.requests->requestClose();
        }
        down[k] = true;
    }
    if (to.listener != nullptr) {
        to.listener->onKeyPressed(to.display, keyTable[k]);
    }
}

void Keyboard::release(int virtualKey, const Receivers& to)
{
    const std::size_t k = index(virtualKey);
    if (to.listener != nullptr) {
        to.listener->onKeyUp(to.display, keyTable[k]);
    }
    // Cleared even if the key was never marked down, so a stray release is harmless.
    down[k] = false;
}

} // namespace tovi
