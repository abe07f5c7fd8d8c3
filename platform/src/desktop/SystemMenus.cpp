// System menus: the default items, what the window offers as it stands, and the
// menu calls.

#include "desktop/Desktop.h"
#include "desktop/Handles.h"

#include <algorithm>

namespace desktop {

// Reports whether a system command applies to the window as it stands. A missing or destroyed
// window offers nothing, and any command not listed below, SC_CLOSE among them, is always offered.
// For example, a maximized window with WS_THICKFRAME offers Restore, but not Move, Size or
// Maximize.
bool Desktop::offersCommand(HWND handle, UINT_PTR command) const
{
    const Window* window = findWindow(handle);
    if (window == nullptr || window->destroyed) {
        return false;
    }
    switch (command) {
    case SC_RESTORE:
        return window->minimized || window->maximized;
    case SC_MOVE:
        return !window->maximized;
    case SC_SIZE:
        return (window->style & WS_THICKFRAME) != 0 && !window->maximized && !window->minimized;
    case SC_MINIMIZE:
        return (window->style & WS_MINIMIZEBOX) != 0 && !window->minimized;
    case SC_MAXIMIZE:
        return (window->style & WS_MAXIMIZEBOX) != 0 && !window->maximized;
    default:
        return true;
    }
}

// Read-only lookup in menus_; a handle with no entry gives nullptr.
const Menu* Desktop::findMenu(HMENU handle) const
{
    const auto it = menus_.find(handle);
    return it == menus_.end() ? nullptr : &it->second;
}

// Same lookup as findMenu, for callers that change the menu's items.
Menu* Desktop::menu(HMENU handle)
{
    const auto it = menus_.find(handle);
    return it == menus_.end() ? nullptr : &it->second;
}

void Desktop::fillDefaultSystemMenu(Menu& target)
{
    target.items = {
        {MF_STRING, SC_RESTORE, "Restore"},    {MF_STRING, SC_MOVE, "Move"},
        {MF_STRING, SC_SIZE, "Size"},          {MF_STRING, SC_MINIMIZE, "Minimize"},
        {MF_STRING, SC_MAXIMIZE, "Maximize"},  {MF_SEPARATOR, 0, ""},
        {MF_STRING, SC_CLOSE, "Close\tAlt+F4"},
    };
}

// Creates the window's system menu on first use, filled with the default items and owned by the
// window. With `revert` the items go back to the defaults and the result is nullptr, even when the
// menu was only just created here.
HMENU Desktop::systemMenu(HWND handle, bool revert)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return nullptr;
    }
    if (window->systemMenu == nullptr) {
        const HMENU created = asHandle<HMENU>(nextHandle());
        Menu& entry = menus_[created];
        entry.handle = created;
        entry.owner = handle;
        fillDefaultSystemMenu(entry);
        window->systemMenu = created;
    }
    if (revert) {
        fillDefaultSystemMenu(menus_[window->systemMenu]);
        return nullptr;
    }
    return window->systemMenu;
}

BOOL Desktop::removeMenu(HMENU handle, UINT position, UINT flags)
{
    Menu* target = menu(handle);
    if (target == nullptr) {
        return FALSE;
    }
    // With MF_BYPOSITION, `position` is a zero-based index and an index past the end fails.
    // Otherwise it is a command id, and only the first item with that id is removed.
    if ((flags & MF_BYPOSITION) != 0) {
        if (position >= target->items.size()) {
            return FALSE;
        }
        target->items.erase(target->items.begin() + position);
        return TRUE;
    }
    const auto it = std::find_if(target->items.begin(), target->items.end(),
                                 [position](const MenuItem& item) { return item.id == position; });
    if (it == target->items.end()) {
        return FALSE;
    }
    target->items.erase(it);
    return TRUE;
}

BOOL Desktop::appendMenu(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text)
{
    Menu* target = menu(handle);
    if (target == nullptr) {
        return FALSE;
    }
    const bool separator = (flags & MF_SEPARATOR) != 0;
    // The flags are stored as given. A separator keeps no text even if some is passed, and null
    // text becomes an empty string.
    target->items.push_back(MenuItem{flags, id, separator || text == nullptr ? std::string() : std::string(text)});
    return TRUE;
}

}  // namespace desktop
