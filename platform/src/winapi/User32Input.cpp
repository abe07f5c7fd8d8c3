// user32: cursors, icons, mouse capture and the asynchronous key state.
#include "winapi/CallLog.h"

using desktop::Desktop;
using desktop::logCall;

namespace tovi::winapi {

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR lpCursorName)
{
    // The instance is ignored and the cursor name is passed on unchanged. The call is not logged.
    return Desktop::instance().sharedCursor(lpCursorName);
}

HCURSOR WINAPI CreateCursor(HINSTANCE, int, int, int nWidth, int nHeight, const void* pvANDPlane, const void* pvXORPlane)
{
    // Only the size is logged. The hotspot arguments are dropped and never reach the desktop.
    logCall("CreateCursor", nWidth, nHeight);
    return Desktop::instance().createCursor(nWidth, nHeight, pvANDPlane, pvXORPlane);
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor)
{
    logCall("DestroyCursor", hCursor);
    return Desktop::instance().destroyCursor(hCursor);
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    logCall("SetCursor", hCursor);
    return Desktop::instance().setCursor(hCursor);
}

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR)
{
    // The programs carry no icon resources: the system's default icon shows.
    return nullptr;
}

HWND WINAPI SetCapture(HWND hWnd)
{
    logCall("SetCapture", hWnd);
    return Desktop::instance().setCapture(hWnd);
}

BOOL WINAPI ReleaseCapture()
{
    logCall("ReleaseCapture");
    return Desktop::instance().releaseCapture();
}

// Reading the capture is not logged; setting and releasing it are.
HWND WINAPI GetCapture()
{
    return Desktop::instance().capture();
}

SHORT WINAPI GetAsyncKeyState(int vKey)
{
    // Only the high bit, meaning "down now", is ever set. The low "pressed since the last call"
    // bit stays 0, so 0x8001 never comes back.
    return Desktop::instance().keyIsDown(vKey) ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

}  // namespace tovi::winapi
