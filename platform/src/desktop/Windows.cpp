// Window classes and windows: registration, creation, destruction, lookup and
// the window longs.

#include "desktop/Desktop.h"
#include "desktop/Handles.h"
#include "desktop/PackedPoint.h"

#include <algorithm>

namespace desktop {

namespace {

// These states live in Window's flags, never in `style`; getLong puts them back into GWL_STYLE.
constexpr DWORD stateBits = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;

}  // namespace

// Finds destroyed windows too, since destroyWindow only marks them and leaves their entries in
// windows_.
const Window* Desktop::findWindow(HWND handle) const
{
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

// Like findWindow, but a destroyed window counts as absent.
Window* Desktop::liveWindow(HWND handle)
{
    const auto it = windows_.find(handle);
    if (it == windows_.end() || it->second->destroyed) {
        return nullptr;
    }
    return it->second.get();
}

// Live windows in creation order; each handle in order_ must have an entry in windows_, since the
// lookup result is dereferenced unchecked.
std::vector<HWND> Desktop::windows() const
{
    std::vector<HWND> live;
    for (HWND handle : order_) {
        if (!findWindow(handle)->destroyed) {
            live.push_back(handle);
        }
    }
    return live;
}

// Duplicate names and incomplete records return 0. The copied record's class name is repointed at
// the stored string, so it does not depend on the caller's buffer, and the menu name is dropped.
// Atoms count up and skip 0 when the counter wraps, since 0 reports failure.
ATOM Desktop::registerClass(const WNDCLASSEXA* cls)
{
    if (cls == nullptr || cls->cbSize != sizeof(WNDCLASSEXA) || cls->lpfnWndProc == nullptr ||
        cls->lpszClassName == nullptr || IS_INTRESOURCE(cls->lpszClassName) || cls->lpszClassName[0] == '\0') {
        return 0;
    }
    const std::string name = cls->lpszClassName;
    if (classes_.contains(name)) {
        return 0;
    }
    WindowClass& entry = classes_[name];
    entry.name = name;
    entry.record = *cls;
    entry.record.lpszClassName = entry.name.c_str();
    entry.record.lpszMenuName = nullptr;
    if (++lastAtom_ == 0) {
        ++lastAtom_;
    }
    entry.atom = lastAtom_;
    return entry.atom;
}

// Fails while any live window uses the class; destroyed windows do not hold it.
BOOL Desktop::unregisterClass(LPCSTR name)
{
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return FALSE;
    }
    const auto it = classes_.find(name);
    if (it == classes_.end()) {
        return FALSE;
    }
    for (const auto& [handle, window] : windows_) {
        if (!window->destroyed && window->className == it->first) {
            return FALSE;
        }
    }
    classes_.erase(it);
    return TRUE;
}

// The window is stored and the host told before WM_CREATE, so the handler can already use the
// handle. `created` refers to the heap object owned by the unique_ptr, so it stays valid after the
// move into windows_. A WM_CREATE result of -1 destroys the window and returns nullptr. Otherwise
// WM_SIZE and WM_MOVE follow, and WS_VISIBLE shows the window through showWindow instead of
// through the style.
HWND Desktop::createWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int w, int h)
{
    if (className == nullptr || IS_INTRESOURCE(className)) {
        return nullptr;
    }
    const auto cls = classes_.find(className);
    if (cls == classes_.end() || !host_.canCreateWindows()) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    const HWND handle = asHandle<HWND>(nextHandle());
    window->handle = handle;
    window->className = cls->first;
    window->title = title != nullptr ? title : "";
    window->procedure = cls->second.record.lpfnWndProc;
    // The state bits are stripped here, so a WS_MAXIMIZE or WS_MINIMIZE in the creation style has
    // no effect.
    window->style = style & ~stateBits;
    window->exStyle = exStyle;
    window->rect = RECT{x, y, x + std::max(w, 0), y + std::max(h, 0)};
    window->restoreRect = window->rect;
    Window& created = *window;
    windows_[handle] = std::move(window);
    order_.push_back(handle);
    host_.windowChanged(created);

    if (send(handle, WM_CREATE, 0, 0) == -1) {
        destroyWindow(handle);
        return nullptr;
    }
    const RECT client = clientOf(created);
    send(handle, WM_SIZE, SIZE_RESTORED, packPoint(client.right - client.left, client.bottom - client.top));
    send(handle, WM_MOVE, 0, packPoint(client.left, client.top));
    if ((style & WS_VISIBLE) != 0) {
        showWindow(handle, SW_SHOW);
    }
    return liveWindow(handle) != nullptr ? handle : nullptr;
}

// Capture, tracking and activation are dropped before the window is marked destroyed. The entry
// stays in windows_, so findWindow still finds it, and the system menu's entry is erased.
BOOL Desktop::destroyWindow(HWND handle)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    if (capture_ == handle) {
        releaseCapture();
    }
    if (tracking_ == handle) {
        tracking_ = nullptr;
    }
    if (active_ == handle) {
        setActive(nullptr);
    }
    window->visible = false;
    window->destroyed = true;
    // Told after the handle is marked, so that a nested DestroyWindow fails
    // instead of destroying twice.
    if (window->procedure != nullptr) {
        window->procedure(handle, WM_DESTROY, 0, 0);
        window->procedure(handle, WM_NCDESTROY, 0, 0);
    }
    // Its queued keys still go down and up.
    std::erase_if(queue_, [this, handle](const Queued& q) {
        if (q.message.hwnd != handle) {
            return false;
        }
        takeKey(q);
        return true;
    });
    if (window->systemMenu != nullptr) {
        menus_.erase(window->systemMenu);
        window->systemMenu = nullptr;
    }
    host_.windowDestroyed(*window);
    return TRUE;
}

// GWL_STYLE rebuilds the state bits from the flags. Style values are narrowed to LONG, so a set
// top bit comes back sign-extended. Unknown indexes give 0.
LONG_PTR Desktop::getLong(HWND handle, int index)
{
    const Window* window = liveWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE: {
        DWORD style = window->style;
        if (window->visible) style |= WS_VISIBLE;
        if (window->minimized) style |= WS_MINIMIZE;
        if (window->maximized) style |= WS_MAXIMIZE;
        return static_cast<LONG>(style);
    }
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    default:
        return 0;
    }
}

// The previous value is read before the change, so for GWL_STYLE it carries the old state bits. An
// unknown index changes nothing and returns 0. Only a style change tells the host.
LONG_PTR Desktop::setLong(HWND handle, int index, LONG_PTR value)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    const LONG_PTR previous = getLong(handle, index);
    switch (index) {
    case GWL_STYLE:
        // The visible and minimized states follow ShowWindow, not the style
        // bits; a style without WS_MAXIMIZE ends the maximized state, as in
        // Win32, where IsZoomed reads that bit.
        window->style = static_cast<DWORD>(value) & ~stateBits;
        if ((static_cast<DWORD>(value) & WS_MAXIMIZE) == 0) {
            window->maximized = false;
        }
        host_.windowChanged(*window);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    case GWLP_WNDPROC:
        window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        return 0;
    }
    return previous;
}

}  // namespace desktop
