// The asynchronous key state the host keeps up to date.

#include "desktop/Desktop.h"

namespace desktop {

void Desktop::setKeyState(int virtualKey, bool down)
{
    keys_[static_cast<std::size_t>(virtualKey & 0xFF)] = down;
}

bool Desktop::keyIsDown(int virtualKey) const
{
    const auto key = [this](int vk) { return keys_[static_cast<std::size_t>(vk)]; };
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
