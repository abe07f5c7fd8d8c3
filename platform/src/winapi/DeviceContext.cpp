// user32 and gdi32: the device-context calls of painting a black client area.
#include "winapi/CallLog.h"

using desktop::Desktop;
using desktop::logCall;

namespace tovi::winapi {

// Only the window is logged, not the device context handed back or released.
HDC WINAPI GetDC(HWND hWnd)
{
    logCall("GetDC", hWnd);
    return Desktop::instance().getDC(hWnd);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    logCall("ReleaseDC", hWnd);
    return Desktop::instance().releaseDC(hWnd, hDC);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    // The colour goes into the log as a plain number.
    logCall("CreateSolidBrush", static_cast<long long>(color));
    return Desktop::instance().createSolidBrush(color);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    // Unlike its neighbours here, SelectObject is not logged.
    return Desktop::instance().selectObject(hdc, h);
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    // The log gets the four coordinates but not the device context.
    logCall("Rectangle", left, top, right, bottom);
    return Desktop::instance().rectangle(hdc, left, top, right, bottom);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    // Nothing follows the name, so the fold over the arguments is empty and the entry reads
    // "DeleteObject()".
    logCall("DeleteObject");
    return Desktop::instance().deleteObject(ho);
}

}  // namespace tovi::winapi
