/*
 * Win32 RECT (edges, with right = x + w) and SDL_Rect (origin and size) are converted both ways,
 * intersected, shifted and compared here.
 */
#pragma once

// Rectangle arithmetic shared by the two presenters.

#include <SDL.h>
#include <windows.h>

#include <algorithm>

namespace sdlhost {

inline RECT intersect(RECT a, RECT b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that only touch or do not meet give the all-zero rectangle: {0,0,5,5} with
    // {5,0,9,5} gives left 5 and right 5, so it is empty.
    if (r.left >= r.right || r.top >= r.bottom) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

inline RECT offset(RECT r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline RECT asRect(SDL_Rect r)
{
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

inline SDL_Rect asSdl(RECT r)
{
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline bool sameRect(RECT a, RECT b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace sdlhost
