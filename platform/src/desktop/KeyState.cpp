// The asynchronous key state the host keeps up to date.

#include "desktop/Desktop.h"

namespace desktop {

void Desktop::setKeyState(int virtualKey, bool down)
{
    // A direct change sets both arrays, so it also overrides whatever the queued key messages
    // would have left. The key is masked into 0..255.
    keys_[static_cast<std::size_t>(virtualKey & 0xFF)] = down;
    queuedKeys_[static_cast<std::size_t>(virtualKey & 0xFF)] = down;
}

void Desktop::takeKey(const Queued& queued)
{
    // A virtualKey of -1 marks a message posted without a key change; taking it leaves the state
    // alone.
    if (queued.virtualKey >= 0) {
        keys_[static_cast<std::size_t>(queued.virtualKey & 0xFF)] = queued.down;
    }
}

bool Desktop::keyIsDown(int virtualKey) const
{
    return keyIn(keys_, virtualKey);
}

bool Desktop::keyIsDownAfterQueue(int virtualKey) const
{
    return keyIn(queuedKeys_, virtualKey);
}

bool Desktop::keyIn(const std::array<bool, 256>& keys, int virtualKey)
{
    const auto key = [&keys](int vk) { return keys[static_cast<std::size_t>(vk)]; };
    // The generic Alt, Shift and Control keys read as down when either side is down: with only
    // VK_LSHIFT set, VK_SHIFT is down.
    switch (virtualKey & 0xFF) {
    case VK_MENU:
        return key(VK_MENU) || key(VK_LMENU) || key(VK_RMENU);
    case VK_SHIFT:
        return key(VK_SHIFT) || key(VK_LSHIFT) || key(VK_RSHIFT);
    case VK_CONTROL:
        return key(VK_CONTROL) || key(VK_LCONTROL) || key(VK_RCONTROL);
    default:
        return key(virtualKey & 0xFF);
    }
}

}  // namespace desktop
