/*
 * Implements the host the desktop model links against in tests, and the calls tests use to drive
 * the model and read it back. Input calls turn client coordinates, buttons and border edges into
 * the model's user-input and system-command entry points. Query calls read windows, menus, cursor,
 * capture and the call log straight from the model. For each window handle, the host keeps a
 * Picture built from presented frames and drawn rectangles, which clientPixels turns into client
 * pixels on demand. reset clears the host's state and the model together, and the screen size
 * reported is whatever reset or setScreenSize last set.
 */
#include "headless/HeadlessDesktop.h"

#include "desktop/Desktop.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace headless {

namespace {

// What a window's client area shows. A presented frame is kept at its own
// size (the headless stand-in for handing it to a screen) and stretched only
// when a test asks for the client pixels; a drawn rectangle makes the client
// picture itself, which the next frame replaces.
struct Picture {
    std::vector<std::uint32_t> frame;  // XRGB8888, frameWidth per row
    int frameWidth = 0;
    int frameHeight = 0;
    RECT destination{};
    SIZE client{};  // the client area's size when the picture was made
    bool drawn = false;
    std::vector<std::uint32_t> clientPixels;  // the picture itself while `drawn`
};

// An unknown or destroyed window gets a zero rectangle from clientRectOnScreen, hence size 0 by 0.
SIZE clientSize(const desktop::Window& window)
{
    const RECT r = desktop::Desktop::instance().clientRectOnScreen(window.handle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Starts from a black canvas of the client size recorded with the picture and draws the stored
// frame into its destination, clipped to that canvas. An empty client area returns at once.
// Example: a 320 by 200 frame with destination {0, 0, 640, 400} in a 640 by 400 client area shows
// each frame pixel as a 2 by 2 block.
std::vector<std::uint32_t> stretched(const Picture& p)
{
    const std::size_t area = static_cast<std::size_t>(p.client.cx) * static_cast<std::size_t>(p.client.cy);
    std::vector<std::uint32_t> shown(area, 0u);
    if (area == 0) {
        return shown;
    }
    desktop::PresentedFrame frame;
    frame.pixels = reinterpret_cast<const unsigned char*>(p.frame.data());
    frame.width = p.frameWidth;
    frame.height = p.frameHeight;
    frame.pitchBytes = static_cast<std::ptrdiff_t>(p.frameWidth) * 4;
    frame.destination = p.destination;
    desktop::NearestStretch stretch;
    stretch.draw(frame, reinterpret_cast<unsigned char*>(shown.data()), static_cast<std::ptrdiff_t>(p.client.cx) * 4,
                 POINT{0, 0}, RECT{0, 0, p.client.cx, p.client.cy});
    for (std::uint32_t& pixel : shown) {
        pixel &= 0x00FFFFFFu;  // the bits a screen ignores
    }
    return shown;
}

class HeadlessHost final : public desktop::Host {
public:
    SIZE screenSize() const override { return screen; }
    void systemMenuRequested(const desktop::Window&) override { ++menusOpened; }

    // Without blackAround, the frame is drawn over the current client picture, which is reset to
    // black if the client size has changed since. Otherwise the frame's rows are copied out,
    // because the pixels are borrowed and the pitch may exceed width * 4. Stretching waits until
    // someone asks for the pixels.
    void windowPresented(const desktop::Window& window, const desktop::PresentedFrame& frame) override
    {
        Picture& p = pictures[window.handle];
        if (!frame.blackAround) {
            // Drawn over what the client area shows, which stays around it.
            const SIZE client = clientSize(window);
            std::vector<std::uint32_t> shown = p.drawn ? p.clientPixels : stretched(p);
            if (client.cx != p.client.cx || client.cy != p.client.cy) {
                shown.assign(static_cast<std::size_t>(client.cx) * static_cast<std::size_t>(client.cy), 0u);
            }
            desktop::NearestStretch stretch;
            stretch.draw(frame, reinterpret_cast<unsigned char*>(shown.data()),
                         static_cast<std::ptrdiff_t>(client.cx) * 4, POINT{0, 0}, RECT{0, 0, client.cx, client.cy});
            for (std::uint32_t& pixel : shown) {
                pixel &= 0x00FFFFFFu;
            }
            p.clientPixels = std::move(shown);
            p.client = client;
            p.drawn = true;
            return;
        }
        const std::size_t area = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
        // Resized only when the pixel count changes, so frames of a steady size reuse the buffer.
        if (p.frame.size() != area) {
            p.frame.resize(area);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y) {
            std::memcpy(p.frame.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width),
                        frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitchBytes, rowBytes);
        }
        p.frameWidth = frame.width;
        p.frameHeight = frame.height;
        p.destination = frame.destination;
        p.client = clientSize(window);
        p.drawn = false;
    }

    // Turns the stored frame into a client picture first, so the rectangle lands on top of what
    // the window showed. The one-pixel outline is tested against the rectangle's own edges, not
    // the clipped ones, so a side cut off by the client area shows no outline. Example: {0, 0, 4,
    // 4} gives outline on its border and fill on the inner 2 by 2.
    void windowRectangle(const desktop::Window& window, RECT rect, std::uint32_t fill, std::uint32_t outline) override
    {
        Picture& p = pictures[window.handle];
        const SIZE client = clientSize(window);
        if (!p.drawn) {
            p.clientPixels = stretched(p);
            p.drawn = true;
        }
        // A client area of another size than the picture's starts black.
        if (client.cx != p.client.cx || client.cy != p.client.cy) {
            p.clientPixels.assign(static_cast<std::size_t>(client.cx) * static_cast<std::size_t>(client.cy), 0u);
            p.client = client;
        }
        for (LONG y = std::max<LONG>(rect.top, 0); y < std::min(rect.bottom, client.cy); ++y) {
            for (LONG x = std::max<LONG>(rect.left, 0); x < std::min(rect.right, client.cx); ++x) {
                const bool edge = x == rect.left || x == rect.right - 1 || y == rect.top || y == rect.bottom - 1;
                p.clientPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(client.cx) +
                               static_cast<std::size_t>(x)] = edge ? outline : fill;
            }
        }
    }

    // The reported screen size until reset or setScreenSize changes it.
    SIZE screen{1920, 1080};
    int menusOpened = 0;
    std::map<HWND, Picture> pictures;
};

// A single instance, also returned by desktop::linkedHost, so tests and the model share one host.
HeadlessHost& host()
{
    static HeadlessHost instance;
    return instance;
}

desktop::Desktop& model()
{
    return desktop::Desktop::instance();
}

// Posted, not sent: the command acts only when the model's queue is pumped.
void postSysCommand(HWND window, WPARAM command)
{
    model().post(window, WM_SYSCOMMAND, command, 0);
}

}  // namespace

void reset(int screenWidth, int screenHeight)
{
    host().screen = SIZE{screenWidth, screenHeight};
    host().menusOpened = 0;
    host().pictures.clear();
    model().reset();
}

void setScreenSize(int width, int height)
{
    host().screen = SIZE{width, height};
}

// Sends repeats + 1 key-downs. The later ones find the key already queued and so carry the
// previous-state bit, as auto-repeat does.
void keyDown(int virtualKey, int repeats)
{
    for (int i = 0; i <= repeats; ++i) {
        model().userKey(nullptr, virtualKey, true);
    }
}

void keyUp(int virtualKey)
{
    model().userKey(nullptr, virtualKey, false);
}

namespace {

// Client coordinates to screen coordinates; an unknown window has a zero client rectangle, so the
// point stays as given.
POINT onScreen(HWND window, int x, int y)
{
    const RECT client = model().clientRectOnScreen(window);
    return POINT{client.left + x, client.top + y};
}

}  // namespace

void mouseMove(HWND window, int x, int y)
{
    model().userMouse(window, onScreen(window, x, y), desktop::MouseButton::None, false);
}

// Buttons 0, 1 and 2 are left, right and middle; any other value is ignored.
void mouseButton(HWND window, int button, bool down, int x, int y)
{
    static constexpr desktop::MouseButton buttons[3] = {desktop::MouseButton::Left, desktop::MouseButton::Right,
                                                        desktop::MouseButton::Middle};
    if (button < 0 || button > 2) {
        return;
    }
    model().userMouse(window, onScreen(window, x, y), buttons[button], down);
}

void clickClose(HWND window) { postSysCommand(window, SC_CLOSE); }
void clickMinimize(HWND window) { postSysCommand(window, SC_MINIMIZE); }
void clickMaximize(HWND window) { postSysCommand(window, SC_MAXIMIZE); }
void clickRestore(HWND window) { postSysCommand(window, SC_RESTORE); }
void chooseMenuItem(HWND window, UINT_PTR id) { postSysCommand(window, id); }

// Moves the window by dx and dy, keeping its size; userMoveOrSize also ends a maximized or
// minimized state.
void dragCaption(HWND window, int dx, int dy)
{
    const RECT r = windowRect(window);
    model().userMoveOrSize(window, RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, false, 0);
}

// Moves only the sides the WMSZ edge names, by dx for left and right and by dy for top and bottom;
// an unknown edge does nothing.
void dragBorder(HWND window, int edge, int dx, int dy)
{
    RECT r = windowRect(window);
    switch (edge) {
    case WMSZ_LEFT: r.left += dx; break;
    case WMSZ_RIGHT: r.right += dx; break;
    case WMSZ_TOP: r.top += dy; break;
    case WMSZ_BOTTOM: r.bottom += dy; break;
    case WMSZ_TOPLEFT: r.left += dx; r.top += dy; break;
    case WMSZ_TOPRIGHT: r.right += dx; r.top += dy; break;
    case WMSZ_BOTTOMLEFT: r.left += dx; r.bottom += dy; break;
    case WMSZ_BOTTOMRIGHT: r.right += dx; r.bottom += dy; break;
    default: return;
    }
    model().userMoveOrSize(window, r, true, edge);
}

void focusOtherWindow()
{
    model().activate(nullptr);
}

// Uses findWindow, so a destroyed window still reports its last rectangle; an unknown handle gives
// zeros.
RECT windowRect(HWND window)
{
    const desktop::Window* w = model().findWindow(window);
    return w == nullptr ? RECT{0, 0, 0, 0} : w->rect;
}

RECT clientRect(HWND window)
{
    return model().clientRectOnScreen(window);
}

DWORD style(HWND window)
{
    return static_cast<DWORD>(model().getLong(window, GWL_STYLE));
}

bool visible(HWND window)
{
    const desktop::Window* w = model().liveWindow(window);
    return w != nullptr && w->visible;
}

HWND activeWindow()
{
    return model().activeWindow();
}

// Empty until the window's system menu exists, since the model creates it only on first request.
std::vector<MenuEntry> menuItems(HWND window)
{
    std::vector<MenuEntry> entries;
    const desktop::Window* w = model().findWindow(window);
    if (w == nullptr) {
        return entries;
    }
    const desktop::Menu* m = model().findMenu(w->systemMenu);
    if (m == nullptr) {
        return entries;
    }
    for (const desktop::MenuItem& item : m->items) {
        entries.push_back(MenuEntry{item.id, (item.flags & MF_SEPARATOR) != 0, item.text});
    }
    return entries;
}

HCURSOR cursor()
{
    return model().currentCursorHandle();
}

bool cursorHidden()
{
    // No current cursor counts as hidden.
    const desktop::Cursor* c = model().currentCursor();
    return c == nullptr || c->invisible;
}

HWND capture()
{
    return model().capture();
}

// A window that never presented or drew anything gets a default-constructed Pixels. Otherwise the
// size is the client size recorded with the picture, which may differ from the current one.
Pixels clientPixels(HWND window)
{
    Pixels pixels;
    const auto it = host().pictures.find(window);
    if (it != host().pictures.end()) {
        const Picture& p = it->second;
        pixels.width = p.client.cx;
        pixels.height = p.client.cy;
        pixels.data = p.drawn ? p.clientPixels : stretched(p);
    }
    return pixels;
}

int systemMenuOpened()
{
    return host().menusOpened;
}

void startLog()
{
    // The log is cleared before logging starts, so it holds only the calls made since.
    model().clearLog();
    model().setLogging(true);
}

void stopLog()
{
    model().setLogging(false);
}

std::vector<std::string> callLog()
{
    return model().callLog();
}

}  // namespace headless

desktop::Host& desktop::linkedHost()
{
    return headless::host();
}
