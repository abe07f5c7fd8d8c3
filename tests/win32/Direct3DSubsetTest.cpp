/*
 * Drives the Direct3D 9 subset through its COM interfaces on the headless desktop and checks the
 * results against a control module. The control module sets policy (display modes, refused
 * behaviour flags), injects failures, records CreateDevice calls and counts live objects. Each
 * test gets a freshly reset 1920 x 1080 screen and control state, plus one IDirect3D9 from SetUp;
 * TearDown releases that object and requires an empty live-object report, so every test must
 * release each device and surface it makes. Helpers build a window with an exact client area,
 * present parameters and a device. `show` copies pixels through a system-memory surface into the
 * back buffer and presents them, after which the desktop's client pixels are compared with the
 * expected picture.
 */
#include "d3d9/Direct3DControl.h"
#include "d3d9/FormatInfo.h"
#include "headless/HeadlessDesktop.h"

#include <d3d9.h>
#include <desktop/Desktop.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Our Direct3D 9 on the headless desktop: what it accepts, how it loses and
// regains a fullscreen device, what Present puts into the client area, and
// that every object goes away with its last Release.
namespace {

// Window procedure that hands every message to the default handling, so the tests see only what
// the desktop and the Direct3D objects do to the window.
LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class Direct3DSubsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts on a 1920 x 1080 screen; the one-mode list {1920, 1080}, the
        // screen-covering windows and several size checks below depend on it.
        headless::reset(1920, 1080);
        // Returns the control to its starting state before the Direct3D object is made; counts
        // such as the exact 12 CreateDevice calls checked below rely on it.
        d3d9::resetControl();
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        // A null object fails the test here, and the test body does not run.
        ASSERT_NE(direct3d, nullptr);
    }
    void TearDown() override
    {
        // Releasing the fixture's object must leave the report empty; any device or surface a test
        // forgets shows up as a line such as "1 IDirect3DDevice9".
        direct3d->Release();
        EXPECT_EQ(d3d9::liveObjectReport(), "");
        // Resets again so flags and policy set by this test, such as failDirect3DCreate, do not
        // carry into the next one.
        d3d9::resetControl();
    }

    // A window whose client area is exactly width x height.
    HWND makeWindow(DWORD style, int width, int height)
    {
        // cbSize must be set; the zero-initialised rest gives no icon, cursor or brush.
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = plainProcedure;
        cls.lpszClassName = "d3dtest";
        // The result is not checked; every call registers under the same class name.
        RegisterClassExA(&cls);
        RECT outer{0, 0, width, height};
        // Grows the wanted client rectangle by the frame of `style`, so the outer size passed on
        // gives a client area of exactly width x height; a WS_POPUP | WS_BORDER window with a 1022
        // x 766 client area comes out 1024 x 768.
        AdjustWindowRect(&outer, style, FALSE);
        HWND window = CreateWindowExA(0, "d3dtest", "d3dtest", style, 0, 0, outer.right - outer.left,
                                      outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
        // Showing the window also makes it the active one, which the fullscreen-loss test asserts
        // before it makes its device.
        ShowWindow(window, SW_SHOW);
        return window;
    }

    // One back buffer with the discarding effect; tests that need the copying chain or another
    // count change SwapEffect or BackBufferCount afterwards.
    static D3DPRESENT_PARAMETERS parameters(HWND window, UINT width, UINT height, D3DFORMAT format, bool windowed)
    {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = format;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = window;
        p.Windowed = windowed ? TRUE : FALSE;
        return p;
    }

    // ASSERT cannot be used in a function that returns a value, so a refusal is recorded with
    // EXPECT and the null device is handed back; some callers assert it before use.
    IDirect3DDevice9* makeDevice(HWND window, D3DPRESENT_PARAMETERS p)
    {
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        return device;
    }

    // Fills a system-memory X8R8G8B8 surface with `pixels` and presents it,
    // with the rectangles given, expecting `result` from Present.
    static void show(IDirect3DDevice9* device, UINT width, UINT height, const std::vector<std::uint32_t>& pixels,
                     const RECT* source = nullptr, const RECT* destination = nullptr, HRESULT result = D3D_OK)
    {
        IDirect3DSurface9* surface = nullptr;
        // X8R8G8B8 in system memory, 4 bytes a pixel; UpdateSurface below copies it whole into the
        // back buffer, and every caller passes the back buffer's own width and height.
        ASSERT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                      nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        // An ASSERT failure here returns from `show` only, not from the calling test, which then
        // goes on with its remaining checks.
        ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
        // The subset pads each row, so the copy must step by Pitch; copying all height * width * 4
        // bytes in one piece would shear the picture.
        EXPECT_GT(locked.Pitch, static_cast<INT>(width * 4)); // rows carry padding
        for (UINT y = 0; y < height; ++y) {
            // Row y starts at y * Pitch in the surface and at y * width in `pixels`; for example,
            // width 3 copies 12 bytes a row and leaves the padding untouched.
            std::memcpy(static_cast<unsigned char*>(locked.pBits) + y * UINT(locked.Pitch), &pixels[y * width],
                        width * 4);
        }
        surface->UnlockRect();
        IDirect3DSurface9* backBuffer = nullptr;
        // Back buffer 0 of swap chain 0; the returned reference is released right after the copy.
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        ASSERT_NE(backBuffer, nullptr);
        EXPECT_EQ(device->UpdateSurface(surface, nullptr, backBuffer, nullptr), D3D_OK);
        backBuffer->Release();
        // Both references are dropped before Present, so when the picture is shown only the device
        // holds the back buffer.
        surface->Release();
        // source and destination go to Present unchanged, so refused rectangles are tested through
        // the same path with an expected `result` other than D3D_OK.
        EXPECT_EQ(device->Present(source, destination, nullptr, nullptr), result);
    }

    // Made in SetUp and released in TearDown; tests create devices from it but never release it
    // themselves.
    IDirect3D9* direct3d = nullptr;
};

TEST_F(Direct3DSubsetTest, DefaultPolicyTakesOnlyWhatDirect3D9TakesAsABackBuffer)
{
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 40, 30);
    struct Case {
        D3DFORMAT format;
        bool accepted;
    };
    // Three formats a back buffer takes and three it does not; each is tried windowed and
    // fullscreen, and the answer must not depend on which.
    const Case cases[] = {{D3DFMT_X8R8G8B8, true},       {D3DFMT_R5G6B5, true},  {D3DFMT_X1R5G5B5, true},
                          {D3DFMT_A32B32G32R32F, false}, {D3DFMT_R8G8B8, false}, {D3DFMT_X8B8G8R8, false}};
    for (const Case& c : cases) {
        for (bool windowed : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << " windowed " << windowed);
            D3DPRESENT_PARAMETERS p = parameters(window, 40, 30, c.format, windowed);
            IDirect3DDevice9* device = nullptr;
            const HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);
            // Both the HRESULT and the output pointer are checked, so a refusal must also leave
            // the device null.
            EXPECT_EQ(SUCCEEDED(result), c.accepted);
            EXPECT_EQ(device != nullptr, c.accepted);
            if (device != nullptr) {
                device->Release();
            }
        }
    }
    // Every attempt is recorded, refused ones included: 6 formats x 2 modes = 12.
    EXPECT_EQ(d3d9::createDeviceCalls().size(), 12u);
}

// Sizes no adapter takes are refused, not allocated: an empty fullscreen back
// buffer, and sides beyond the limit, such as a negative size seen unsigned.
TEST_F(Direct3DSubsetTest, BackBufferAndSurfaceSizesMustBeUsable)
{
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 40, 30);
    // -300 seen as UINT is 4294966996, far past the 16384 side limit the cases probe.
    const UINT wrapped = static_cast<UINT>(-300);
    struct Case {
        UINT width, height;
        bool windowed, accepted;
    };
    // Windowed 0 x 0 is accepted, fullscreen 0 x 0 or 40 x 0 is not; 16384 is the largest side
    // taken and 16385 the first refused.
    const Case cases[] = {
        {0, 0, true, true},       {0, 0, false, false},    {40, 0, false, false},
        {16384, 30, true, true},  {16385, 30, true, false}, {40, wrapped, true, false},
        {wrapped, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " windowed " << c.windowed);
        D3DPRESENT_PARAMETERS p = parameters(window, c.width, c.height, D3DFMT_X8R8G8B8, c.windowed);
        IDirect3DDevice9* device = nullptr;
        const HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        EXPECT_EQ(SUCCEEDED(result), c.accepted);
        if (device != nullptr) {
            device->Release();
        }
    }

    IDirect3DDevice9* device = makeDevice(window, parameters(window, 40, 30, D3DFMT_X8R8G8B8, true));
    ASSERT_NE(device, nullptr);
    IDirect3DSurface9* surface = nullptr;
    // The same limit holds for offscreen surfaces, on either side.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(wrapped, 30, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateOffscreenPlainSurface(40, wrapped, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3DERR_INVALIDCALL);
    // Neither refused call writes a surface, so `surface` is still null.
    EXPECT_EQ(surface, nullptr);
    device->Release();
}

// With display modes in the policy, a fullscreen device needs one of them;
// windowed devices take any size. A copying swap chain has one back buffer.
TEST_F(Direct3DSubsetTest, ModesAndSwapEffectsDecideWhichDevicesAreMade)
{
    HWND window = makeWindow(WS_POPUP, 40, 30);
    struct Case {
        std::vector<SIZE> modes;
        UINT width, height;
        bool windowed;
        D3DSWAPEFFECT swap;
        UINT backBuffers;
        bool accepted;
    };
    // Only the screen's own size as a mode.
    const std::vector<SIZE> screenOnly{{1920, 1080}};
    // In the last case the flipping effect is refused even with a single back buffer and windowed
    // output.
    const Case cases[] = {
        {{}, 400, 300, false, D3DSWAPEFFECT_DISCARD, 2, true},            // the default: any size is a mode
        {screenOnly, 400, 300, false, D3DSWAPEFFECT_DISCARD, 2, false},   // no mode that small
        {screenOnly, 1920, 1080, false, D3DSWAPEFFECT_DISCARD, 2, true},  // the screen's own mode
        {{{1920, 1080}, {400, 300}}, 400, 300, false, D3DSWAPEFFECT_DISCARD, 1, true},
        {screenOnly, 400, 300, true, D3DSWAPEFFECT_DISCARD, 2, true},     // windowed needs no mode
        {screenOnly, 400, 300, true, D3DSWAPEFFECT_COPY, 1, true},
        {screenOnly, 400, 300, true, D3DSWAPEFFECT_COPY, 2, false},
        {screenOnly, 400, 300, true, D3DSWAPEFFECT_FLIP, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modes.size() << " modes, " << c.width << " x " << c.height
                                        << " windowed " << c.windowed << " swap " << c.swap << " buffers "
                                        << c.backBuffers);
        // Each case replaces the mode list; the empty list is the default, in which a fullscreen
        // device takes any size.
        d3d9::policy().displayModes = c.modes;
        D3DPRESENT_PARAMETERS p = parameters(window, c.width, c.height, D3DFMT_X8R8G8B8, c.windowed);
        p.SwapEffect = c.swap;
        p.BackBufferCount = c.backBuffers;
        IDirect3DDevice9* device = nullptr;
        const HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        // Every refusal in these cases comes back as D3DERR_NOTAVAILABLE, never as
        // D3DERR_INVALIDCALL.
        EXPECT_EQ(result, c.accepted ? D3D_OK : D3DERR_NOTAVAILABLE);
        if (device != nullptr) {
            device->Release();
        }
    }
}

// The adapter lists the policy's modes in every format it takes fullscreen,
// and none where the screen switches to any size.
TEST_F(Direct3DSubsetTest, TheAdapterListsThePolicysModes)
{
    EXPECT_EQ(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 0u);
    d3d9::policy().displayModes = {{1920, 1080}, {640, 480}};
    // R5G6B5, taken fullscreen, lists both modes; A32B32G32R32F, refused as a back buffer, lists
    // none, and adapter 1 lists none either.
    EXPECT_EQ(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5), 2u);
    EXPECT_EQ(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A32B32G32R32F), 0u);
    EXPECT_EQ(direct3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
    D3DDISPLAYMODE mode{};
    // Modes come in the policy's order: index 0 is 1920 x 1080 and index 1 is 640 x 480, reported
    // in the format asked for.
    ASSERT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 1, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 640u);
    EXPECT_EQ(mode.Height, 480u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // Index 2 is past the two modes, and a null output is refused as well.
    EXPECT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 2, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DSubsetTest, WithoutAScreenThereIsNoAdapterToMakeADeviceOn)
{
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 40, 30);
    // A 0 x 0 screen leaves no adapter, so even a windowed device is refused and its output stays
    // null.
    headless::setScreenSize(0, 0);
    D3DPRESENT_PARAMETERS p = parameters(window, 40, 30, D3DFMT_X8R8G8B8, true);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
}

TEST_F(Direct3DSubsetTest, FullscreenDeviceIsLostWhileItsWindowIsInactiveAndNeedsAReset)
{
    HWND window = makeWindow(WS_POPUP, 64, 48);
    ASSERT_EQ(headless::activeWindow(), window);
    D3DPRESENT_PARAMETERS p = parameters(window, 64, 48, D3DFMT_X8R8G8B8, false);
    IDirect3DDevice9* fullscreen = makeDevice(window, p);
    // A windowed device on the same window, to show that losing focus leaves it usable.
    IDirect3DDevice9* windowed = makeDevice(window, parameters(window, 64, 48, D3DFMT_X8R8G8B8, true));
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_EQ(fullscreen->TestCooperativeLevel(), D3D_OK);

    headless::focusOtherWindow();
    // Once another window has focus the fullscreen device is lost: Present fails, and Reset cannot
    // succeed until the window is active again.
    EXPECT_EQ(fullscreen->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(fullscreen->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(fullscreen->Reset(&p), D3DERR_DEVICELOST);
    EXPECT_EQ(windowed->TestCooperativeLevel(), D3D_OK);

    desktop::Desktop::instance().activate(window);
    // Reactivating the window does not restore the device by itself: it moves to needing a reset
    // and stays there on every call until a Reset succeeds.
    EXPECT_EQ(fullscreen->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(fullscreen->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(fullscreen->Reset(&p), D3D_OK);
    EXPECT_EQ(fullscreen->TestCooperativeLevel(), D3D_OK);

    // The same through the control, for any device.
    d3d9::loseDevices();
    // loseDevices loses every device, windowed ones included; restoreDevices, like reactivation,
    // leaves them needing a Reset.
    EXPECT_EQ(windowed->TestCooperativeLevel(), D3DERR_DEVICELOST);
    d3d9::restoreDevices();
    EXPECT_EQ(windowed->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // The windowed device is released without a Reset; TearDown's empty report shows it still goes
    // with its last Release.
    windowed->Release();
    fullscreen->Release();
}

// The end of a fullscreen device, by Release or by a Reset to windowed
// output, is the end of its display mode: a window that covered the screen is
// left at the mode's size, as Windows leaves it; other windows stay.
TEST_F(Direct3DSubsetTest, TheEndOfAFullscreenDeviceLeavesAScreenCoveringWindowAtItsModesSize)
{
    const auto outer = [](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    };
    const auto expectRect = [&](HWND window, RECT wanted, const char* when) {
        const RECT r = outer(window);
        // RECT has no ==, so the four sides are compared one by one and printed with `when` on
        // failure.
        EXPECT_TRUE(r.left == wanted.left && r.top == wanted.top && r.right == wanted.right &&
                    r.bottom == wanted.bottom)
            << when << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    };
    HWND covering = makeWindow(WS_POPUP, 1920, 1080);
    // Made and released in one expression; the window covered the 1920 x 1080 screen, so it is
    // left at the mode's 400 x 300 from the top-left.
    makeDevice(covering, parameters(covering, 400, 300, D3DFMT_X8R8G8B8, false))->Release();
    expectRect(covering, RECT{0, 0, 400, 300}, "released");

    // Covers the screen again before the second way of ending the mode.
    SetWindowPos(covering, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER);
    D3DPRESENT_PARAMETERS p = parameters(covering, 400, 300, D3DFMT_X8R8G8B8, false);
    IDirect3DDevice9* device = makeDevice(covering, p);
    p.Windowed = TRUE;
    // A Reset to windowed output ends the display mode as Release does, shrinking the covering
    // window to 400 x 300.
    EXPECT_EQ(device->Reset(&p), D3D_OK);
    expectRect(covering, RECT{0, 0, 400, 300}, "reset to windowed output");
    device->Release();

    HWND smaller = makeWindow(WS_POPUP, 800, 600);
    makeDevice(smaller, parameters(smaller, 400, 300, D3DFMT_X8R8G8B8, false))->Release();
    // 800 x 600 does not cover a 1920 x 1080 screen, so the window keeps its size.
    expectRect(smaller, RECT{0, 0, 800, 600}, "a window that did not cover the screen");
    HWND windowed = makeWindow(WS_POPUP, 1920, 1080);
    makeDevice(windowed, parameters(windowed, 400, 300, D3DFMT_X8R8G8B8, true))->Release();
    // A windowed device sets no display mode, so even a screen-covering window keeps its size.
    expectRect(windowed, RECT{0, 0, 1920, 1080}, "a windowed device");
}

TEST_F(Direct3DSubsetTest, PresentStretchesWhenWindowedAndKeepsTheAspectWithBlackBarsWhenFullscreen)
{
    const std::uint32_t a = 0x00112233;
    const std::uint32_t b = 0x00445566;
    {
        HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 4, 2);
        IDirect3DDevice9* device = makeDevice(window, parameters(window, 2, 1, D3DFMT_X8R8G8B8, true));
        show(device, 2, 1, {a, b});
        const headless::Pixels shown = headless::clientPixels(window);
        ASSERT_EQ(shown.width, 4);
        ASSERT_EQ(shown.height, 2);
        // Windowed output stretches 2 x 1 onto the 4 x 2 client area: each pixel becomes a 2 x 2
        // block, so each row reads a, a, b, b.
        EXPECT_EQ(shown.data, (std::vector<std::uint32_t>{a, a, b, b, a, a, b, b}));
        device->Release();
    }
    {
        HWND window = makeWindow(WS_POPUP, 8, 2);
        IDirect3DDevice9* device = makeDevice(window, parameters(window, 2, 1, D3DFMT_X8R8G8B8, false));
        show(device, 2, 1, {a, b});
        const headless::Pixels shown = headless::clientPixels(window);
        ASSERT_EQ(shown.width, 8);
        // Fullscreen keeps 2:1 on the 8 x 2 client area: the full height 2 gives width 4, and (8 -
        // 4) / 2 = 2 black columns are left on each side.
        EXPECT_EQ(shown.data, (std::vector<std::uint32_t>{0, 0, a, a, b, b, 0, 0, 0, 0, a, a, b, b, 0, 0}));
        device->Release();
    }
}

// A destination rectangle is taken only from a copying swap chain; the
// picture is scaled into it and the rest of the client area keeps what it showed.
TEST_F(Direct3DSubsetTest, PresentIntoADestinationRectangleNeedsACopyingSwapChain)
{
    const std::uint32_t a = 0x00112233;
    const std::uint32_t b = 0x00445566;
    HWND window = makeWindow(WS_POPUP, 8, 2);
    // Columns 3 to 6 on both rows of the 8 x 2 client area.
    const RECT into{3, 0, 7, 2};

    IDirect3DDevice9* discarding = makeDevice(window, parameters(window, 2, 1, D3DFMT_X8R8G8B8, true));
    // The discarding chain refuses a destination rectangle at Present.
    EXPECT_EQ(discarding->Present(nullptr, &into, nullptr, nullptr), D3DERR_INVALIDCALL);
    discarding->Release();

    D3DPRESENT_PARAMETERS p = parameters(window, 2, 1, D3DFMT_X8R8G8B8, true);
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    IDirect3DDevice9* copying = makeDevice(window, p);
    show(copying, 2, 1, {a, b}); // the whole client area first
    // After this each row of the client area reads b four times, then a four times.
    show(copying, 2, 1, {b, a});
    // The {b, a} back buffer stretched into the 4 x 2 rectangle gives b, b, a, a in columns 3 to
    // 6; columns 0 to 2 keep b and column 7 keeps a from the previous full Present.
    EXPECT_EQ(copying->Present(nullptr, &into, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(headless::clientPixels(window).data,
              (std::vector<std::uint32_t>{b, b, b, b, b, a, a, a, b, b, b, b, b, a, a, a}));
    copying->Release();
}

TEST_F(Direct3DSubsetTest, SurfacesKeepTheirDeviceAliveUntilTheLastRelease)
{
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 8, 8);
    // R5G6B5 back buffer, so it differs from the X8R8G8B8 surface made next.
    IDirect3DDevice9* device = makeDevice(window, parameters(window, 8, 8, D3DFMT_R5G6B5, true));
    IDirect3DSurface9* surface = nullptr;
    device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr);
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    // The formats differ, so the copy is refused.
    EXPECT_EQ(device->UpdateSurface(surface, nullptr, backBuffer, nullptr), D3DERR_INVALIDCALL);
    backBuffer->Release();

    // The device outlives its Release because the offscreen surface still holds it, and with it
    // its back buffer: hence two surfaces in the report.
    device->Release();
    EXPECT_EQ(d3d9::liveObjectReport(), "1 IDirect3D9\n1 IDirect3DDevice9\n2 IDirect3DSurface9\n");
    surface->Release();
    // The last surface reference takes the device and its back buffer with it.
    EXPECT_EQ(d3d9::liveObjects().total(), 1); // the Direct3D object of the fixture
}

TEST_F(Direct3DSubsetTest, InjectedFaultsFailTheirCall)
{
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW, 8, 8);
    IDirect3DDevice9* device = makeDevice(window, parameters(window, 8, 8, D3DFMT_X8R8G8B8, true));
    IDirect3DSurface9* surface = nullptr;
    device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr);
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DLOCKED_RECT locked{};

    // Each flag makes its own call fail from here on; nothing in the test clears them, and
    // TearDown's resetControl does.
    d3d9::faults().failLockRect = true;
    EXPECT_TRUE(FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_DISCARD)));
    d3d9::faults().failUpdateSurface = true;
    EXPECT_TRUE(FAILED(device->UpdateSurface(surface, nullptr, backBuffer, nullptr)));
    d3d9::faults().failPresent = true;
    EXPECT_TRUE(FAILED(device->Present(nullptr, nullptr, nullptr, nullptr)));
    d3d9::faults().failSurfaceCreation = true;
    // Starts non-null so the check below proves a failed creation writes null into the output.
    IDirect3DSurface9* refused = reinterpret_cast<IDirect3DSurface9*>(std::uintptr_t{1});
    EXPECT_TRUE(FAILED(device->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &refused,
                                                           nullptr)));
    EXPECT_EQ(refused, nullptr);
    d3d9::faults().failDirect3DCreate = true;
    // Creation fails while the flag is set, so there is no extra object to release.
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);

    // A device asking for refused behaviour flags is not made, and the refusal is
    // D3DERR_NOTAVAILABLE.
    d3d9::policy().refusedBehaviourFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    D3DPRESENT_PARAMETERS p = parameters(window, 8, 8, D3DFMT_X8R8G8B8, true);
    IDirect3DDevice9* second = nullptr;
    EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &second),
              D3DERR_NOTAVAILABLE);

    // Release still works with every flag set, and TearDown's report must still come out empty.
    backBuffer->Release();
    surface->Release();
    device->Release();
}


// At a ratio that is no integer the letterbox shows, for destination pixel
// (i, j), frame pixel (i * width / fitWidth, j * height / fitHeight): 400 x 300
// on the 1022 x 766 client area of a bordered popup on a 1024 x 768 screen.
TEST_F(Direct3DSubsetTest, FullscreenLetterboxMapsEveryPixelToItsNearestFramePixel)
{
    constexpr int width = 400;
    constexpr int height = 300;
    HWND window = makeWindow(WS_POPUP | WS_BORDER, 1022, 766);
    IDirect3DDevice9* device = makeDevice(window, parameters(window, width, height, D3DFMT_X8R8G8B8, false));
    std::vector<std::uint32_t> frame(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // x in the upper bits and y in the low 12 make every frame pixel distinct (x < 400 and
            // y < 300 both fit below 4096), so any wrong mapping shows.
            frame[y * width + x] = static_cast<std::uint32_t>(x << 12 | y);
        }
    }
    show(device, width, height, frame);
    const headless::Pixels shown = headless::clientPixels(window);
    ASSERT_EQ(shown.width, 1022);
    ASSERT_EQ(shown.height, 766);
    // 1022 * 300 > 766 * 400: full height, width 400 * 766 / 300 = 1021, left (1022 - 1021) / 2 = 0.
    constexpr int fitWidth = 1021;
    int wrong = 0;
    for (int j = 0; j < 766; ++j) {
        for (int i = 0; i < 1022; ++i) {
            // Columns from fitWidth on are the black bar. For example, i = 1020 takes frame column
            // 1020 * 400 / 1021 = 399, the last one, and j = 765 takes row 765 * 300 / 766 = 299.
            const std::uint32_t expected = i < fitWidth ? frame[(j * height / 766) * width + i * width / fitWidth] : 0u;
            // Mismatches are counted rather than reported one by one, so a single failure line
            // covers all 1022 x 766 pixels.
            wrong += shown.data[static_cast<std::size_t>(j) * 1022 + i] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    device->Release();
}

// A copying swap chain shows the back buffer, or the part of it given, in
// the destination rectangle given (client coordinates, clipped by the client
// area); around it the client area keeps what it showed, here a black
// client area of the first case; a discarding chain refuses rectangles.
TEST_F(Direct3DSubsetTest, CopyingSwapChainPresentsIntoTheRectanglesGiven)
{
    const std::uint32_t a = 0x00AA0001;
    const std::uint32_t b = 0x00BB0002;
    const std::uint32_t c = 0x00CC0003;
    const std::uint32_t o = 0;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> frame;
        std::optional<RECT> source;
        std::optional<RECT> destination;
        std::vector<std::uint32_t> shown;  // the 6 x 2 client area
    };
    // Cases run in order, so whatever a case leaves around its rectangle is what the previous case
    // showed. In "stretched", columns 0 to 4 take source i * 3 / 5 = 0, 0, 1, 1, 2, giving a, a,
    // b, b, c. In "clipped on the left", the six columns -3 to 2 map to a, a, b, b, c, c, and only
    // columns 0 to 2 are kept.
    const Case cases[] = {
        {"whole client area", {o, o, o}, std::nullopt, std::nullopt, {o, o, o, o, o, o, o, o, o, o, o, o}},
        {"placed at its own size", {a, b, c}, std::nullopt, RECT{1, 1, 4, 2}, {o, o, o, o, o, o, o, a, b, c, o, o}},
        {"stretched, no integer ratio", {a, b, c}, std::nullopt, RECT{0, 0, 5, 1},
         {a, a, b, b, c, o, o, a, b, c, o, o}},
        {"clipped on the right", {c, b, a}, std::nullopt, RECT{2, 0, 8, 2}, {a, a, c, c, b, b, o, a, c, c, b, b}},
        {"clipped on the left", {a, b, c}, std::nullopt, RECT{-3, 1, 3, 2}, {a, a, c, c, b, b, b, c, c, c, b, b}},
        {"part of the back buffer", {a, b, c}, RECT{1, 0, 3, 1}, RECT{0, 0, 4, 1},
         {b, b, c, c, b, b, b, c, c, c, b, b}},
    };
    HWND window = makeWindow(WS_POPUP, 6, 2);
    D3DPRESENT_PARAMETERS p = parameters(window, 3, 1, D3DFMT_X8R8G8B8, true);
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    IDirect3DDevice9* device = makeDevice(window, p);
    ASSERT_NE(device, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // &*k.source points into the optional; nullopt passes null, meaning the whole back buffer
        // or the whole client area.
        show(device, 3, 1, k.frame, k.source ? &*k.source : nullptr, k.destination ? &*k.destination : nullptr);
        EXPECT_EQ(headless::clientPixels(window).data, k.shown);
    }
    // Rectangles that name nothing are refused and change nothing.
    const RECT outside{2, 0, 4, 1};
    const RECT empty{3, 0, 3, 2};
    // The source runs to x = 4 on a 3-wide back buffer, and the destination is 0 pixels wide.
    show(device, 3, 1, {c, c, c}, &outside, nullptr, D3DERR_INVALIDCALL);
    show(device, 3, 1, {c, c, c}, nullptr, &empty, D3DERR_INVALIDCALL);
    EXPECT_EQ(headless::clientPixels(window).data, cases[std::size(cases) - 1].shown);
    device->Release();

    IDirect3DDevice9* discarding = makeDevice(window, parameters(window, 3, 1, D3DFMT_X8R8G8B8, true));
    const RECT somewhere{0, 0, 3, 1};
    // A discarding chain refuses a rectangle on either side of Present.
    show(discarding, 3, 1, {a, b, c}, nullptr, &somewhere, D3DERR_INVALIDCALL);
    show(discarding, 3, 1, {a, b, c}, &somewhere, nullptr, D3DERR_INVALIDCALL);
    discarding->Release();

    // Direct3D makes a copying chain of one back buffer only.
    p.BackBufferCount = 2;
    IDirect3DDevice9* refused = nullptr;
    // p still has the copying effect, so it is the second back buffer that is refused.
    EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                     &refused),
              D3DERR_NOTAVAILABLE);
}

// Between surfaces in video memory: ColorFill fills a rectangle, StretchRect
// maps destination pixel (i, j) of its rectangle to source pixel
// (i * width / W, j * height / H), only by point sampling and only between
// video-memory surfaces of one format. A device holding such a surface is
// not reset.
TEST_F(Direct3DSubsetTest, VideoMemorySurfacesAreFilledAndStretchedByPointSampling)
{
    const std::uint32_t a = 0x00AA0001;
    const std::uint32_t b = 0x00BB0002;
    const std::uint32_t r = 0x00FF0000;
    // 5 x 2 client area and back buffer: column 0 becomes the black bar, columns 1 to 3 the
    // picture, and column 4 stays red.
    HWND window = makeWindow(WS_POPUP, 5, 2);
    D3DPRESENT_PARAMETERS p = parameters(window, 5, 2, D3DFMT_X8R8G8B8, true);
    IDirect3DDevice9* device = makeDevice(window, p);
    IDirect3DSurface9* system = nullptr;
    IDirect3DSurface9* video = nullptr;
    IDirect3DSurface9* otherFormat = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
    // D3DPOOL_DEFAULT surfaces are the video-memory ones that StretchRect and ColorFill accept.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &video, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &otherFormat, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(system->LockRect(&locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, &a, 4);
    std::memcpy(static_cast<unsigned char*>(locked.pBits) + 4, &b, 4);
    system->UnlockRect();
    // The video surface gets its pixels only this way: lock the system copy, then UpdateSurface
    // from system to video memory.
    ASSERT_EQ(device->UpdateSurface(system, nullptr, video, nullptr), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);

    const RECT bar{0, 0, 1, 2};
    const RECT picture{1, 0, 4, 2};
    const RECT outside{4, 0, 6, 2};
    EXPECT_EQ(device->ColorFill(backBuffer, nullptr, D3DCOLOR_XRGB(0xFF, 0, 0)), D3D_OK);
    EXPECT_EQ(device->ColorFill(backBuffer, &bar, D3DCOLOR_XRGB(0, 0, 0)), D3D_OK);
    // The 2 x 1 picture stretched into a 3 x 2 rectangle: columns take i * 2 / 3 = 0, 0, 1, giving
    // a, a, b on both rows.
    EXPECT_EQ(device->StretchRect(video, nullptr, backBuffer, &picture, D3DTEXF_POINT), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(headless::clientPixels(window).data, (std::vector<std::uint32_t>{0, a, a, b, r, 0, a, a, b, r}));

    struct Refused {
        const char* what;
        HRESULT result;
    };
    // A braced list runs its calls left to right while the array is built, before any result is
    // checked; the Reset comes last, so it sees the video surfaces still alive.
    const Refused refused[] = {
        {"from system memory", device->StretchRect(system, nullptr, backBuffer, nullptr, D3DTEXF_POINT)},
        {"onto itself", device->StretchRect(video, nullptr, video, nullptr, D3DTEXF_NONE)},
        {"between formats", device->StretchRect(otherFormat, nullptr, backBuffer, nullptr, D3DTEXF_POINT)},
        {"filtered", device->StretchRect(video, nullptr, backBuffer, nullptr, D3DTEXF_LINEAR)},
        {"outside the destination", device->StretchRect(video, nullptr, backBuffer, &outside, D3DTEXF_POINT)},
        {"fill in system memory", device->ColorFill(system, nullptr, 0)},
        {"fill outside", device->ColorFill(backBuffer, &outside, 0)},
        {"reset while a video surface lives", device->Reset(&p)},
    };
    for (const Refused& k : refused) {
        EXPECT_EQ(k.result, D3DERR_INVALIDCALL) << k.what;
    }
    backBuffer->Release();
    video->Release();
    otherFormat->Release();
    // With both video-memory surfaces released the Reset succeeds; the system-memory surface still
    // alive does not block it.
    EXPECT_EQ(device->Reset(&p), D3D_OK);
    system->Release();
    device->Release();
}

// ColorFill writes a colour in each format's own layout.
TEST_F(Direct3DSubsetTest, ColorFillPacksTheColourInEveryFormat)
{
    HWND window = makeWindow(WS_POPUP, 1, 1);
    IDirect3DDevice9* device = makeDevice(window, parameters(window, 1, 1, D3DFMT_X8R8G8B8, true));
    // Six formats, including ones refused as back buffers, each made as a 1 x 1 video-memory
    // surface.
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                   D3DFMT_A32B32G32R32F}) {
        SCOPED_TRACE(format);
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(device->CreateOffscreenPlainSurface(1, 1, format, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
        for (const std::uint32_t colour : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) {
            // The top byte is set in the colour but none of the expected values carry it, so only
            // the red, green or blue part must come back.
            EXPECT_EQ(device->ColorFill(surface, nullptr, 0xFF000000u | colour), D3D_OK);
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            std::uint32_t shown = 0;
            // unpackRow reads one pixel of `format` back as a 32-bit value, so each format's
            // packing is checked by a round trip through its own layout.
            d3d9::unpackRow(format, static_cast<const unsigned char*>(locked.pBits), &shown, 1);
            surface->UnlockRect();
            EXPECT_EQ(shown, colour);
        }
        surface->Release();
    }
    device->Release();
}
} // namespace
