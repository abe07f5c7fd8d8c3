// user32: the system menu.
#include "winapi/CallLog.h"

using desktop::Desktop;
using desktop::logCall;

namespace tovi::winapi {

HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    // Any nonzero BOOL counts as a revert request, not just TRUE.
    return Desktop::instance().systemMenu(hWnd, bRevert != FALSE);
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return Desktop::instance().removeMenu(hMenu, uPosition, uFlags);
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    logCall("AppendMenuA", static_cast<long long>(uIDNewItem));
    return Desktop::instance().appendMenu(hMenu, uFlags, uIDNewItem, lpNewItem);
}

int WINAPI GetMenuItemCount(HMENU hMenu)
{
    const desktop::Menu* m = Desktop::instance().findMenu(hMenu);
    // An unknown menu handle gives -1. A known one gives the number of items the desktop holds for
    // it, so every append and removal shows in the count.
    return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

}  // namespace tovi::winapi
