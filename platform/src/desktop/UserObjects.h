#pragma once

// The user objects, as Win32 calls them, that the desktop model keeps:
// windows, their system menus, cursors.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct MenuItem {
    UINT flags;        // MF_STRING or MF_SEPARATOR (plus state bits as given)
    UINT_PTR id;       // command identifier; 0 for the system's own separator
    std::string text;  // empty for separators
};

struct Menu {
    HMENU handle = nullptr;
    HWND owner = nullptr;
    std::vector<MenuItem> items;
};

struct Cursor {
    HCURSOR handle = nullptr;
    bool shared = false;     // a system cursor: never freed
    bool invisible = false;  // AND mask all ones and XOR mask all zeros
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    std::string title;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};         // outer rectangle, screen coordinates
    RECT restoreRect{};  // outer rectangle before minimize or maximize
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool restoresMaximized = false;  // minimized from the maximized state
    bool destroyed = false;
    bool invalid = false;  // WM_PAINT is due while set
    LONG_PTR userData = 0;
    HMENU systemMenu = nullptr;
};

}  // namespace desktop
