#pragma once

// Control of the headless host, for tests and tools: a desktop without a
// screen, driven by scripted input and inspected afterwards. Link the
// platform_headless library to use it. Stable API:
//
//   reset(width, height)   forget every window and state; screen of that size
//   setScreenSize(w, h)    change the screen, windows stay
// Scripted input, turned into messages by the same rule as a real desktop's
// (Desktop::userKey, Desktop::userMouse). Keys and mouse go into the message
// queue, as real input does, and reach the window when it pumps its messages;
// a key's asynchronous state changes when its message is taken from the queue,
// a mouse button's at once. Keys go to the active window (none: nowhere).
//   keyDown(vk, repeats)   a press plus `repeats` auto-repeat key-downs;
//                          WM_SYSKEYDOWN while Alt (VK_MENU) is held, for Alt itself and F10.
//                          After "Move" or "Size" of the system menu the model takes
//                          the presses instead: arrows move or size by 8, Enter ends
//   keyUp(vk)              WM_SYSKEYUP if Alt was held or for F10, else WM_KEYUP; none while
//                          the model takes the keys
//   mouseMove(hwnd, x, y)  client coordinates; the capture window gets every move.
//                          Without capture the window gets WM_SETCURSOR wherever the
//                          point is over it, frame included, and the move only over
//                          its client area.
//   mouseButton(hwnd, button 0 left/1 right/2 middle, down, x, y)
//   clickClose / clickMinimize / clickMaximize / clickRestore / chooseMenuItem(id):
//                          WM_SYSCOMMAND posted as the frame buttons and the menu do
//   dragCaption(hwnd, dx, dy), dragBorder(hwnd, WMSZ_ edge, dx, dy): the user's
//                          move and size, carried out at once with WM_MOVING/WM_SIZING
//   focusOtherWindow()     another program's window becomes active
// Inspection:
//   windowRect, clientRect (both in screen coordinates), style, visible,
//   activeWindow, menuItems (the system menu in order), cursor, cursorHidden,
//   capture, systemMenuOpened, callLog (with startLog/stopLog).
//   clientPixels(hwnd)     what the client area shows, at the size it had when
//                          last presented or drawn: the frame stretched as a
//                          screen shows it, worked out at this call, not per frame

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct MenuEntry {
    UINT_PTR id;
    bool separator;
    std::string text;
    bool operator==(const MenuEntry&) const = default;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;  // XRGB8888, row-major
};

void reset(int screenWidth = 1920, int screenHeight = 1080);
void setScreenSize(int width, int height);

void keyDown(int virtualKey, int repeats = 0);
void keyUp(int virtualKey);
void mouseMove(HWND window, int x, int y);
void mouseButton(HWND window, int button, bool down, int x, int y);
void clickClose(HWND window);
void clickMinimize(HWND window);
void clickMaximize(HWND window);
void clickRestore(HWND window);
void chooseMenuItem(HWND window, UINT_PTR id);
void dragCaption(HWND window, int dx, int dy);
void dragBorder(HWND window, int edge, int dx, int dy);
void focusOtherWindow();

RECT windowRect(HWND window);
RECT clientRect(HWND window);
DWORD style(HWND window);
bool visible(HWND window);
HWND activeWindow();
std::vector<MenuEntry> menuItems(HWND window);
HCURSOR cursor();
bool cursorHidden();
HWND capture();
Pixels clientPixels(HWND window);
int systemMenuOpened();  // how often DefWindowProcA opened a system menu since reset

void startLog();
void stopLog();
std::vector<std::string> callLog();

}  // namespace headless
