/*
 * Tests the Direct3D 9 blitter and the letterbox rectangle helper against fakes of IDirect3D9,
 * IDirect3DDevice9 and IDirect3DSurface9. FakeDirect3D records each CreateDevice attempt with its
 * present parameters and behaviour flags, lets a replaceable predicate accept or refuse it, and
 * hands out a FakeDevice that shares its Log and DeviceScript. The device and its surfaces append
 * each call's name to that Log, take their answers from the script, and keep the rectangles they
 * were given and the bytes the blitter wrote. A test sets the script and the predicate before
 * calling make(), then checks the call order, the recorded parameters and the surface memory. The
 * fakes own every device and surface; only the latest device is freed, by TearDown or by the test.
 */
#include "display/win32/Direct3DBlitter.h"
#include "display/win32/Letterbox.h"

#include "headless/HeadlessDesktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The blitter against a scripted Direct3D: the fake records every call and
// answers as the test decides, so the fall-back order, the row stepping and
// the recovery paths can be checked call by call.
namespace {

// Worked case: a 400 x 300 picture in 1920 x 1080 is limited by the height, so it is 1080 * 4 / 3
// = 1440 wide, with (1920 - 1440) / 2 = 240 on each side, giving 240..1680. In 1280 x 1024 the
// width limits it to 960 high, leaving (1024 - 960) / 2 = 32 above and below. A zero or negative
// size on either side gives an empty rectangle.
TEST(LetterboxRect, FitsTheLargestCentredRectangleOfThePicturesShape)
{
    struct Case {
        long areaWidth, areaHeight, width, height;
        RECT fit;
    };
    const Case cases[] = {
        {1920, 1080, 400, 300, {240, 0, 1680, 1080}},  // bars left and right
        {1280, 1024, 400, 300, {0, 32, 1280, 992}},    // bars above and below
        {800, 600, 400, 300, {0, 0, 800, 600}},        // the same shape: no bars
        {401, 300, 400, 300, {0, 0, 400, 300}},        // the odd pixel goes right
        {400, 301, 400, 300, {0, 0, 400, 300}},        // and below
        {0, 600, 400, 300, {0, 0, 0, 0}},              // nothing to fit into
        {800, 600, 0, 300, {0, 0, 0, 0}},              // nothing to fit
        {800, 600, 400, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = tovi::letterboxRect(c.areaWidth, c.areaHeight, c.width, c.height);
        // RECT is a plain C struct without operator==, so the fields are compared one by one, and
        // the stream prints the sizes and the rectangle actually returned.
        EXPECT_TRUE(r.left == c.fit.left && r.top == c.fit.top && r.right == c.fit.right && r.bottom == c.fit.bottom)
            << c.areaWidth << "x" << c.areaHeight << " " << c.width << "x" << c.height << ": " << r.left << ","
            << r.top << "," << r.right << "," << r.bottom;
    }
}

// The ordered names of the calls made on every fake that shares this log; the tests compare whole
// sequences or count names.
struct Log {
    std::vector<std::string> calls;
    // Counts exact matches only, so "Release" does not match "surface.Release".
    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& call : calls) {
            n += call == name ? 1 : 0;
        }
        return n;
    }
};

// Only the methods the blitter calls are overridden. Release never deletes the object; its owner
// deletes it, so a test can still read references afterwards.
class FakeSurface final : public IDirect3DSurface9 {
public:
    FakeSurface(Log& log, std::string name, int pitch, int rows) : log(log), name(std::move(name)), pitch(pitch)
    {
        // Every byte starts as 0xAB, so bytes the blitter never wrote can be told from pixel data.
        memory.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows), 0xAB);
    }
    ULONG Release() override
    {
        log.calls.push_back(name + ".Release");
        // Returns the count after the decrement; back-buffer tests check it returns to 1 after the
        // blitter releases its reference.
        return --references;
    }
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        log.calls.push_back("LockRect");
        // The blitter must lock the whole surface and discard its old contents; any other
        // rectangle or flag fails the test.
        EXPECT_EQ(rect, nullptr);
        EXPECT_EQ(flags, DWORD(D3DLOCK_DISCARD));
        // A failed lock leaves `locked` untouched.
        if (failLock) {
            return D3DERR_INVALIDCALL;
        }
        // The reported pitch may be wider than a row of pixels, as set through
        // DeviceScript::extraPitch.
        locked->Pitch = pitch;
        locked->pBits = memory.data();
        return D3D_OK;
    }
    HRESULT UnlockRect() override
    {
        log.calls.push_back("UnlockRect");
        return D3D_OK;
    }

    Log& log;
    std::string name;
    int pitch;
    std::vector<unsigned char> memory;
    // Starts at 1, the reference held by whoever created the surface.
    int references = 1;
    bool failLock = false;
};

// One script, held by FakeDirect3D and shared by reference with every device it makes, so a change
// made after the device exists still affects that device's later answers. The system-memory
// surface's pitch is width * bytesPerPixel + extraPitch; for example 3 pixels wide with 4 bytes
// and 8 extra gives 20.
struct DeviceScript {
    int bytesPerPixel = 4;
    int extraPitch = 0;
    bool failLock = false;
    HRESULT updateResult = D3D_OK;
    std::vector<HRESULT> cooperative; // answered in turn, then D3D_OK
    D3DFORMAT noVideoSurfaceIn = D3DFMT_UNKNOWN; // video-memory surfaces of this format are refused
};

// One StretchRect call: where it drew and with which filter.
struct StretchCall {
    RECT destination;
    D3DTEXTUREFILTERTYPE filter;
};

// The back buffer is a member with a 4-byte pitch and one row, never heap-allocated; the
// system-memory surface and the video-memory copy are made on request and deleted with the device.
class FakeDevice final : public IDirect3DDevice9 {
public:
    FakeDevice(Log& log, DeviceScript& script) : log(log), script(script), backBuffer(log, "backBuffer", 4, 1) {}
    ~FakeDevice()
    {
        delete surface;
        delete staging;
    }
    ULONG Release() override
    {
        log.calls.push_back("device.Release");
        return --references;
    }
    HRESULT TestCooperativeLevel() override
    {
        log.calls.push_back("TestCooperativeLevel");
        // `next` belongs to the device, so each new device starts again at the head of the shared
        // list of answers.
        if (next < script.cooperative.size()) {
            return script.cooperative[next++];
        }
        return D3D_OK;
    }
    // Reset only records the call; the blitter must release and remake the video-memory copy
    // itself, as the letterbox test checks.
    HRESULT Reset(D3DPRESENT_PARAMETERS*) override
    {
        log.calls.push_back("Reset");
        return D3D_OK;
    }
    // All four arguments must be null: the whole back buffer is shown in the device's own window.
    HRESULT Present(const RECT* source, const RECT* destination, HWND override, const RGNDATA* dirty) override
    {
        log.calls.push_back("Present");
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(destination, nullptr);
        EXPECT_EQ(override, nullptr);
        EXPECT_EQ(dirty, nullptr);
        return D3D_OK;
    }
    HRESULT GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out) override
    {
        log.calls.push_back("GetBackBuffer");
        EXPECT_EQ(chain, 0u);
        EXPECT_EQ(index, 0u);
        EXPECT_EQ(type, D3DBACKBUFFER_TYPE_MONO);
        // The blitter gains a reference here that it must release, which the failed-copy test
        // checks through references.
        ++backBuffer.references;
        *out = &backBuffer;
        return D3D_OK;
    }
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* rect, IDirect3DSurface9* destination,
                          const POINT* point) override
    {
        log.calls.push_back("UpdateSurface");
        // The system-memory surface is copied whole: null rectangle and null point.
        EXPECT_EQ(source, surface);
        EXPECT_EQ(rect, nullptr);
        // The letterbox copies into its video-memory surface instead.
        EXPECT_EQ(destination, staging != nullptr ? staging : &backBuffer);
        EXPECT_EQ(point, nullptr);
        // The scripted result lets a test make the copy fail.
        return script.updateResult;
    }
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                        const RECT* destinationRect, D3DTEXTUREFILTERTYPE filter) override
    {
        log.calls.push_back("StretchRect");
        EXPECT_EQ(source, staging);
        EXPECT_EQ(sourceRect, nullptr);
        EXPECT_EQ(destination, &backBuffer);
        // A null rectangle is stored as all -1, so a whole-surface stretch never matches a real
        // rectangle.
        stretches.push_back({destinationRect != nullptr ? *destinationRect : RECT{-1, -1, -1, -1}, filter});
        return D3D_OK;
    }
    HRESULT ColorFill(IDirect3DSurface9* target, const RECT* rect, D3DCOLOR colour) override
    {
        log.calls.push_back("ColorFill");
        EXPECT_EQ(target, &backBuffer);
        // Only the colour bits are checked, so the bars must be black; alpha is ignored.
        EXPECT_EQ(colour & 0x00FFFFFFu, 0u);
        fills.push_back(rect != nullptr ? *rect : RECT{-1, -1, -1, -1});
        return D3D_OK;
    }
    // The pool decides the kind: D3DPOOL_DEFAULT gives the video-memory copy the letterbox
    // stretches from, which always has a 4-byte-per-pixel pitch; any other pool must be
    // D3DPOOL_SYSTEMMEM and gives the surface the blitter writes into, sized and pitched by the
    // script.
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** out, HANDLE* shared) override
    {
        if (pool == D3DPOOL_DEFAULT) {
            log.calls.push_back("CreateOffscreenPlainSurface(video)");
            EXPECT_EQ(shared, nullptr);
            // A format named in the script is refused in video memory only, which makes the
            // blitter move on to the next format.
            if (format == script.noVideoSurfaceIn) {
                return D3DERR_NOTAVAILABLE;
            }
            // The one before was released for a Reset.
            delete staging;
            staging = new FakeSurface(log, "staging", static_cast<int>(width) * 4, static_cast<int>(height));
            *out = staging;
            return D3D_OK;
        }
        log.calls.push_back("CreateOffscreenPlainSurface");
        // Format and size are kept so tests can check the surface matches the display, not the
        // back buffer.
        surfaceFormat = format;
        surfaceWidth = width;
        surfaceHeight = height;
        EXPECT_EQ(pool, D3DPOOL_SYSTEMMEM);
        EXPECT_EQ(shared, nullptr);
        const int pitch = static_cast<int>(width) * script.bytesPerPixel + script.extraPitch;
        surface = new FakeSurface(log, "surface", pitch, static_cast<int>(height));
        // failLock is copied at creation, so the script must be set before make().
        surface->failLock = script.failLock;
        *out = surface;
        return D3D_OK;
    }

    Log& log;
    DeviceScript& script;
    FakeSurface backBuffer;
    FakeSurface* surface = nullptr;
    FakeSurface* staging = nullptr;
    std::vector<StretchCall> stretches;
    std::vector<RECT> fills;
    D3DFORMAT surfaceFormat = D3DFMT_UNKNOWN;
    UINT surfaceWidth = 0;
    UINT surfaceHeight = 0;
    int references = 1;
    std::size_t next = 0;
};

struct CreateCall {
    D3DPRESENT_PARAMETERS parameters;
    DWORD behaviour;
};

// Release does nothing, because the fixture owns this object.
class FakeDirect3D final : public IDirect3D9 {
public:
    ULONG Release() override { return 0; }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT) override
    {
        EXPECT_EQ(adapter, UINT(D3DADAPTER_DEFAULT));
        return static_cast<UINT>(modes.size());
    }
    // Each listed mode is reported at 60 Hz in the format asked for; an index past the list is
    // refused.
    HRESULT EnumAdapterModes(UINT, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override
    {
        if (index >= modes.size()) {
            return D3DERR_INVALIDCALL;
        }
        *mode = {static_cast<UINT>(modes[index].cx), static_cast<UINT>(modes[index].cy), 60, format};
        return D3D_OK;
    }
    // Every attempt is recorded before the predicate decides, so refused attempts count in `calls`
    // and fix the fall-back order the tests check.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out) override
    {
        EXPECT_EQ(adapter, UINT(D3DADAPTER_DEFAULT));
        EXPECT_EQ(type, D3DDEVTYPE_HAL);
        EXPECT_EQ(focus, window);
        calls.push_back({*parameters, behaviour});
        if (!accepts(*parameters, behaviour)) {
            return D3DERR_NOTAVAILABLE;
        }
        // A device the blitter made and gave up on for the next format.
        if (device != nullptr && device->references == 0) {
            delete device;
        }
        // The new device replaces `device`, so only the most recently created device is reachable
        // for the test to free.
        device = new FakeDevice(log, script);
        *out = device;
        return D3D_OK;
    }

    // Only compared, never used as a real window; tests that need a client area replace it with
    // the window from coveringWindow.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    Log log;
    DeviceScript script;
    // By default every attempt is accepted, so make() succeeds on its first call.
    std::function<bool(const D3DPRESENT_PARAMETERS&, DWORD)> accepts = [](const D3DPRESENT_PARAMETERS&, DWORD) {
        return true;
    };
    std::vector<CreateCall> calls;
    FakeDevice* device = nullptr;
    // The screen modes the adapter lists; none, as an adapter that lists nothing.
    std::vector<SIZE> modes;
};

// The fakes outlive the blitter; the test frees what the blitter released.
class BlitterTest : public ::testing::Test {
protected:
    // Frees only the latest device. Tests that make a second blitter call TearDown and null the
    // pointer themselves, so the device is not deleted twice.
    void TearDown() override
    {
        delete direct3d.device;
    }
    // Blitters are windowed unless a test passes false.
    tovi::Direct3DBlitter make(int width, int height, tovi::PixelMode mode, bool windowed = true)
    {
        return tovi::Direct3DBlitter(&direct3d, direct3d.window, width, height, mode, windowed);
    }
    FakeDirect3D direct3d;
};

// True when the attempt asks for exactly this back-buffer format; the tests negate it to refuse
// one format.
bool refuses(D3DFORMAT format, const D3DPRESENT_PARAMETERS& parameters)
{
    return parameters.BackBufferFormat == format;
}

// Six formats times six attempts gives 36 in float mode; integer mode skips the float format, so
// five times six gives 30.
TEST_F(BlitterTest, EveryFormatRefusedCosts36CallsForFloatAnd30ForInteger)
{
    struct Case {
        tovi::PixelMode mode;
        std::size_t calls;
        D3DFORMAT first;
    };
    for (const Case& c : {Case{tovi::ModeFloat, 36, D3DFMT_A32B32G32R32F}, Case{tovi::ModeInteger, 30, D3DFMT_X8R8G8B8}}) {
        direct3d.calls.clear();
        direct3d.accepts = [](const D3DPRESENT_PARAMETERS&, DWORD) { return false; };
        tovi::Direct3DBlitter blitter = make(400, 300, c.mode);
        EXPECT_FALSE(blitter.valid());
        ASSERT_EQ(direct3d.calls.size(), c.calls);
        EXPECT_EQ(direct3d.calls.front().parameters.BackBufferFormat, c.first);
        // Six calls per format, in the fall-back order; the swapped-channel
        // layouts without a Direct3D format are never asked for.
        const D3DFORMAT order[] = {D3DFMT_A32B32G32R32F, D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8,
                                   D3DFMT_R8G8B8,        D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5};
        // Maps a call index to its format: in integer mode call 7 gives 7 / 6 + 1 = 2, which is
        // X8B8G8R8.
        const std::size_t skipped = c.mode == tovi::ModeFloat ? 0 : 1;
        for (std::size_t i = 0; i < direct3d.calls.size(); ++i) {
            EXPECT_EQ(direct3d.calls[i].parameters.BackBufferFormat, order[i / 6 + skipped]) << "call " << i;
        }
        // The last attempt: X1R5G5B5 with one back buffer and software vertex processing.
        EXPECT_EQ(direct3d.calls.back().parameters.BackBufferFormat, D3DFMT_X1R5G5B5);
        EXPECT_EQ(direct3d.calls.back().parameters.BackBufferCount, 1u);
        EXPECT_EQ(direct3d.calls.back().behaviour, DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
        // A blitter without a device fails both blit and flip, even with null frames.
        EXPECT_FALSE(blitter.blit(nullptr, nullptr));
        EXPECT_FALSE(blitter.flip());
    }
}

// Default handling only, enough for the window to be created and shown.
LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A screen-covering popup of the headless desktop, as a fullscreen display
// makes it: its client area sizes the letterbox's back buffer.
HWND coveringWindow(int width, int height)
{
    // The headless desktop gets the same size as the window, so the window covers it.
    headless::reset(width, height);
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = plainProcedure;
    cls.lpszClassName = "blittertest";
    // A second registration of the same class name fails, but the first one still serves
    // CreateWindowExA.
    RegisterClassExA(&cls);
    HWND window = CreateWindowExA(0, "blittertest", "blittertest", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                  nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

// A fullscreen blitter refused in every format (a screen without a mode of
// the display's size) asks for a windowed device of the client area's size
// with one back buffer, in the same format order; a format without a
// video-memory surface to stretch from is passed over. An adapter that lists
// its modes, none of the display's size, is asked for no exclusive device at
// all. A windowed blitter has no such second try.
TEST_F(BlitterTest, FullscreenRefusedEverywhereFallsBackToAWindowedDeviceOfTheClientsSize)
{
    // The window's client area is 1280 x 1024, so any letterbox device must have that back-buffer
    // size.
    direct3d.window = coveringWindow(1280, 1024);
    const auto letterboxDevice = [](const D3DPRESENT_PARAMETERS& p) { return p.Windowed && p.BackBufferWidth == 1280; };
    const auto exclusiveOnly = [](const D3DPRESENT_PARAMETERS& p, DWORD) { return !p.Windowed; };
    const auto letterboxInX8R8G8B8 = [&](const D3DPRESENT_PARAMETERS& p, DWORD) {
        return letterboxDevice(p) && p.BackBufferFormat == D3DFMT_X8R8G8B8;
    };
    const std::vector<SIZE> screenOnly{{1280, 1024}, {1024, 768}};
    const std::vector<SIZE> withDisplaySize{{1280, 1024}, {400, 300}};
    // exclusiveCalls is how many leading attempts are checked against the blitter's own windowed
    // flag; calls is the total. Worked: "letterbox in X8R8G8B8" refuses all 36 exclusive attempts,
    // then the float format's three windowed behaviours, and takes X8R8G8B8 at its first, giving
    // 36 + 3 + 1. "nothing at all" adds six formats times three behaviours, 36 + 18.
    struct Case {
        const char* name;
        bool windowedBlitter;
        std::vector<SIZE> modes;
        std::function<bool(const D3DPRESENT_PARAMETERS&, DWORD)> accepts;
        D3DFORMAT noVideoSurfaceIn;
        std::size_t exclusiveCalls;
        std::size_t calls;
        bool valid;
        bool letterboxed;
    };
    const Case cases[] = {
        {"the screen has the mode", false, {}, exclusiveOnly, D3DFMT_UNKNOWN, 1, 1, true, false},
        {"the mode is listed", false, withDisplaySize, exclusiveOnly, D3DFMT_UNKNOWN, 1, 1, true, false},
        {"letterbox in X8R8G8B8", false, {}, letterboxInX8R8G8B8, D3DFMT_UNKNOWN, 36, 36 + 3 + 1, true, true},
        {"no mode of the display's size listed", false, screenOnly, letterboxInX8R8G8B8, D3DFMT_UNKNOWN, 0, 3 + 1,
         true, true},
        {"no float surface in video memory", false, {},
         [&](const D3DPRESENT_PARAMETERS& p, DWORD) { return letterboxDevice(p); }, D3DFMT_A32B32G32R32F, 36,
         36 + 1 + 1, true, true},
        {"nothing at all", false, {}, [](const D3DPRESENT_PARAMETERS&, DWORD) { return false; }, D3DFMT_UNKNOWN, 36,
         36 + 18, false, false},
        {"windowed blitter", true, screenOnly,
         [&](const D3DPRESENT_PARAMETERS& p, DWORD) { return letterboxDevice(p); }, D3DFMT_UNKNOWN, 36, 36, false,
         false},
    };
    // Every case gets a 400 x 300 float blitter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        direct3d.calls.clear();
        direct3d.modes = c.modes;
        direct3d.accepts = c.accepts;
        direct3d.script.noVideoSurfaceIn = c.noVideoSurfaceIn;
        {
            tovi::Direct3DBlitter blitter = make(400, 300, tovi::ModeFloat, c.windowedBlitter);
            EXPECT_EQ(blitter.valid(), c.valid);
            EXPECT_EQ(blitter.letterboxed(), c.letterboxed);
            // Reports how the blitter was asked for, not the device it got: a letterboxed
            // fullscreen blitter reports false even though its device is windowed.
            EXPECT_EQ(blitter.windowedDevice(), c.windowedBlitter);
            if (c.letterboxed) {
                // The float format never ends up letterboxed in these cases, so the pixels are
                // 32-bit XRGB.
                EXPECT_EQ(blitter.pixelFormat(), tovi::XRGB8888);
                EXPECT_EQ(direct3d.device->surfaceFormat, D3DFMT_X8R8G8B8);
                EXPECT_NE(direct3d.device->staging, nullptr);
            }
        }
        ASSERT_EQ(direct3d.calls.size(), c.calls);
        for (std::size_t i = 0; i < c.exclusiveCalls; ++i) {
            EXPECT_EQ(direct3d.calls[i].parameters.Windowed, c.windowedBlitter ? TRUE : FALSE) << "call " << i;
        }
        const DWORD behaviours[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING};
        const D3DFORMAT order[] = {D3DFMT_A32B32G32R32F, D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8,
                                   D3DFMT_R8G8B8,        D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5};
        // Each format is left after its first device when that cannot stretch.
        const std::size_t perFormat = c.noVideoSurfaceIn != D3DFMT_UNKNOWN ? 1 : 3;
        for (std::size_t i = c.exclusiveCalls; i < c.calls; ++i) {
            const std::size_t step = i - c.exclusiveCalls;
            const D3DPRESENT_PARAMETERS& p = direct3d.calls[i].parameters;
            // For example with perFormat 1, step 1 gives order[1], X8R8G8B8, and behaviours[0],
            // hardware.
            EXPECT_EQ(p.BackBufferFormat, order[step / perFormat]) << "call " << i;
            EXPECT_EQ(direct3d.calls[i].behaviour, behaviours[step % perFormat]) << "call " << i;
            EXPECT_EQ(p.Windowed, TRUE);
            EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
            EXPECT_EQ(p.BackBufferCount, 1u);
            EXPECT_EQ(p.BackBufferWidth, 1280u);
            EXPECT_EQ(p.BackBufferHeight, 1024u);
            EXPECT_EQ(p.hDeviceWindow, direct3d.window);
        }
        // Nulled so the next case's CreateDevice does not treat a deleted device as its
        // predecessor.
        delete direct3d.device;
        direct3d.device = nullptr;
    }
}

// Each letterboxed frame goes from system memory to the video-memory copy,
// the bars are filled black and the copy is stretched between them by point
// sampling; a Reset finds the copy released and makes it again.
TEST_F(BlitterTest, LetterboxStretchesEachFrameBetweenBlackBarsAndSurvivesAReset)
{
    direct3d.window = coveringWindow(1280, 1024);
    // Only windowed attempts succeed: all 30 exclusive integer attempts are refused, then the 1280
    // x 1024 letterbox device in X8R8G8B8 is taken.
    direct3d.accepts = [](const D3DPRESENT_PARAMETERS& p, DWORD) { return bool(p.Windowed); };
    tovi::Direct3DBlitter blitter = make(400, 300, tovi::ModeInteger, false);
    ASSERT_TRUE(blitter.letterboxed());
    const std::vector<tovi::IntPixel> frame(400 * 300, 0x00FF8010);
    // The log is cleared so only this blit's calls are compared.
    direct3d.log.calls.clear();
    EXPECT_TRUE(blitter.blit(frame.data(), nullptr));
    // The frame is locked into system memory, copied to the video-memory surface, the two bars are
    // filled, the copy is stretched, and the back buffer is released before Present.
    const std::vector<std::string> expected = {"TestCooperativeLevel", "TestCooperativeLevel", "LockRect",
                                               "UnlockRect",           "TestCooperativeLevel", "GetBackBuffer",
                                               "UpdateSurface",        "ColorFill",            "ColorFill",
                                               "StretchRect",          "backBuffer.Release",   "Present"};
    EXPECT_EQ(direct3d.log.calls, expected);
    // 1280 x 960 at the middle of 1280 x 1024: bars above and below.
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // 400 x 300 scaled by 1280 / 400 = 3.2 is 1280 x 960, which leaves 32 rows above and 32 below.
    ASSERT_EQ(direct3d.device->fills.size(), 2u);
    EXPECT_TRUE(same(direct3d.device->fills[0], RECT{0, 0, 1280, 32}));
    EXPECT_TRUE(same(direct3d.device->fills[1], RECT{0, 992, 1280, 1024}));
    ASSERT_EQ(direct3d.device->stretches.size(), 1u);
    EXPECT_TRUE(same(direct3d.device->stretches[0].destination, RECT{0, 32, 1280, 992}));
    // Point sampling keeps the stretched pixels sharp instead of blending them.
    EXPECT_EQ(direct3d.device->stretches[0].filter, D3DTEXF_POINT);

    direct3d.log.calls.clear();
    // Only the first check answers DEVICENOTRESET; the later ones answer D3D_OK.
    direct3d.script.cooperative = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(blitter.blit(frame.data(), nullptr));
    ASSERT_GE(direct3d.log.calls.size(), 4u);
    // In Direct3D 9 surfaces in the default pool must be released before Reset, so the copy goes
    // first and is made again straight after.
    EXPECT_EQ(direct3d.log.calls[1], "staging.Release");
    EXPECT_EQ(direct3d.log.calls[2], "Reset");
    EXPECT_EQ(direct3d.log.calls[3], "CreateOffscreenPlainSurface(video)");
    EXPECT_EQ(direct3d.log.count("StretchRect"), 1);
    EXPECT_EQ(direct3d.log.count("Present"), 1);
}

TEST_F(BlitterTest, FloatModeWithoutFloatBackBufferSucceedsOnTheSeventhCall)
{
    // Refusing only float back buffers costs the six float attempts; the seventh, X8R8G8B8 with
    // hardware processing and two back buffers, is taken.
    direct3d.accepts = [](const D3DPRESENT_PARAMETERS& p, DWORD) { return !refuses(D3DFMT_A32B32G32R32F, p); };
    tovi::Direct3DBlitter blitter = make(400, 300, tovi::ModeFloat);
    ASSERT_EQ(direct3d.calls.size(), 7u);
    const DWORD expectedBehaviour[] = {
        D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(direct3d.calls[i].parameters.BackBufferFormat, D3DFMT_A32B32G32R32F);
        // Each format is tried with two back buffers in the three behaviours, then with one.
        EXPECT_EQ(direct3d.calls[i].parameters.BackBufferCount, i < 3 ? 2u : 1u);
        EXPECT_EQ(direct3d.calls[i].behaviour, expectedBehaviour[i % 3]);
    }
    EXPECT_EQ(direct3d.calls[6].parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(direct3d.calls[6].parameters.BackBufferCount, 2u);
    EXPECT_EQ(direct3d.calls[6].behaviour, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_TRUE(blitter.valid());
    EXPECT_EQ(blitter.pixelFormat(), tovi::XRGB8888);
    EXPECT_EQ(direct3d.device->surfaceFormat, D3DFMT_X8R8G8B8);
    // The system-memory surface has the display's size, 400 x 300.
    EXPECT_EQ(direct3d.device->surfaceWidth, 400u);
    EXPECT_EQ(direct3d.device->surfaceHeight, 300u);
}

TEST_F(BlitterTest, IntegerModeFirstCallAsksForX8R8G8B8WithTwoBackBuffers)
{
    // A fullscreen blitter accepted at once: the parameters below are the first attempt's.
    tovi::Direct3DBlitter blitter = make(400, 300, tovi::ModeInteger, false);
    ASSERT_EQ(direct3d.calls.size(), 1u);
    const D3DPRESENT_PARAMETERS& p = direct3d.calls[0].parameters;
    EXPECT_EQ(direct3d.calls[0].behaviour, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(p.BackBufferWidth, 400u);
    EXPECT_EQ(p.BackBufferHeight, 300u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.BackBufferCount, 2u);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(p.MultiSampleQuality, 0u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.hDeviceWindow, direct3d.window);
    EXPECT_EQ(p.Windowed, FALSE);
    EXPECT_EQ(p.EnableAutoDepthStencil, FALSE);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_UNKNOWN);
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
    // Zero is D3DPRESENT_INTERVAL_DEFAULT.
    EXPECT_EQ(p.PresentationInterval, 0u);
    EXPECT_EQ(blitter.pixelFormat(), tovi::XRGB8888);
    EXPECT_FALSE(blitter.windowedDevice());
}

TEST_F(BlitterTest, RefusedDoubleBufferingIsCreatedOnTheFourthCallWithOneBackBuffer)
{
    // The three two-buffer attempts in X8R8G8B8 are refused; the fourth, still X8R8G8B8, takes one
    // back buffer before any other format is tried.
    direct3d.accepts = [](const D3DPRESENT_PARAMETERS& p, DWORD) { return p.BackBufferCount == 1; };
    tovi::Direct3DBlitter blitter = make(400, 300, tovi::ModeInteger);
    ASSERT_EQ(direct3d.calls.size(), 4u);
    EXPECT_EQ(direct3d.calls[3].parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(direct3d.calls[3].parameters.BackBufferCount, 1u);
    EXPECT_EQ(direct3d.calls[3].behaviour, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_TRUE(blitter.valid());
}

TEST_F(BlitterTest, RowsFollowThePitchAndLeaveTheBytesBetweenRowsAlone)
{
    // A 3-pixel row at 4 bytes is 12 bytes; 8 extra makes the pitch 20.
    direct3d.script.extraPitch = 8;
    tovi::Direct3DBlitter blitter = make(3, 2, tovi::ModeInteger);
    const tovi::IntPixel frame[] = {0x01020304, 0x05060708, 0x090A0B0C, 0x11121314, 0x15161718, 0x191A1B1C};
    EXPECT_TRUE(blitter.blit(frame, nullptr));

    const FakeSurface& surface = *direct3d.device->surface;
    ASSERT_EQ(surface.pitch, 20);
    for (int row = 0; row < 2; ++row) {
        // Row r starts at r * 20 bytes, and its 12 bytes match the frame's three pixels.
        EXPECT_EQ(std::memcmp(surface.memory.data() + row * 20, frame + row * 3, 12), 0) << "row " << row;
        for (int gap = 12; gap < 20; ++gap) {
            // Bytes 12 to 19 of each row keep the 0xAB fill.
            EXPECT_EQ(surface.memory[static_cast<std::size_t>(row * 20 + gap)], 0xAB) << "row " << row;
        }
    }
    EXPECT_EQ(direct3d.log.count("Present"), 1);
    EXPECT_EQ(direct3d.log.count("UnlockRect"), 1);
}

TEST_F(BlitterTest, ZeroHeightWritesNothingAndStillPresents)
{
    // With no rows, the lock, the copy and the present still happen once each.
    direct3d.script.extraPitch = 4;
    tovi::Direct3DBlitter blitter = make(2, 0, tovi::ModeInteger);
    const tovi::IntPixel frame[] = {0, 0};
    EXPECT_TRUE(blitter.blit(frame, nullptr));
    EXPECT_EQ(direct3d.log.count("LockRect"), 1);
    EXPECT_EQ(direct3d.log.count("UpdateSurface"), 1);
    EXPECT_EQ(direct3d.log.count("Present"), 1);
}

TEST_F(BlitterTest, FailedLockDropsTheFrameWithoutUnlockingOrPresenting)
{
    // Set before make(), because the fake copies it onto the surface when it is created.
    direct3d.script.failLock = true;
    tovi::Direct3DBlitter blitter = make(2, 2, tovi::ModeInteger);
    const tovi::IntPixel frame[4] = {};
    // The frame is dropped: blit returns false and nothing past the lock is called.
    EXPECT_FALSE(blitter.blit(frame, nullptr));
    EXPECT_EQ(direct3d.log.count("LockRect"), 1);
    EXPECT_EQ(direct3d.log.count("UnlockRect"), 0);
    EXPECT_EQ(direct3d.log.count("UpdateSurface"), 0);
    EXPECT_EQ(direct3d.log.count("Present"), 0);
}

TEST_F(BlitterTest, ResetHappensOnlyForANotResetDevice)
{
    struct Case {
        HRESULT first;
        int resets;
        bool presented;
    };
    // With DEVICENOTRESET the blitter resets and the second check answers D3D_OK, so the frame is
    // presented; with DEVICELOST both checks answer lost, so there is neither a reset nor a
    // present.
    for (const Case& c : {Case{D3DERR_DEVICENOTRESET, 1, true}, Case{D3DERR_DEVICELOST, 0, false}}) {
        SCOPED_TRACE(c.first);
        // Frees the device left by the previous case before this one makes another.
        TearDown();
        direct3d.device = nullptr;
        direct3d.log.calls.clear();
        tovi::Direct3DBlitter blitter = make(2, 1, tovi::ModeInteger);
        // Cleared again after make(), so only the blit's calls are counted.
        direct3d.log.calls.clear();
        // Asked twice in this blit: once before a possible reset, once by valid().
        direct3d.script.cooperative = {c.first, c.presented ? D3D_OK : c.first};
        const tovi::IntPixel frame[2] = {};
        EXPECT_EQ(blitter.blit(frame, nullptr), c.presented);
        EXPECT_EQ(direct3d.log.count("Reset"), c.resets);
        EXPECT_EQ(direct3d.log.count("Present"), c.presented ? 1 : 0);
        if (c.resets == 1) {
            // So calls[0] is the first check and calls[2] the check made by valid().
            EXPECT_EQ(direct3d.log.calls[1], "Reset"); // before the lock, i.e. before converting
            EXPECT_EQ(direct3d.log.calls[3], "LockRect");
        }
        // Later checks, including any during destruction, answer D3D_OK.
        direct3d.script.cooperative.clear();
    }
}

TEST_F(BlitterTest, FailedCopyReleasesTheBackBufferAndSkipsPresent)
{
    direct3d.script.updateResult = D3DERR_INVALIDCALL;
    tovi::Direct3DBlitter blitter = make(2, 2, tovi::ModeInteger);
    // flip without a prior blit still copies; the failed copy must release the back buffer.
    EXPECT_FALSE(blitter.flip());
    EXPECT_EQ(direct3d.log.count("GetBackBuffer"), 1);
    EXPECT_EQ(direct3d.log.count("backBuffer.Release"), 1);
    // Back to the device's own single reference.
    EXPECT_EQ(direct3d.device->backBuffer.references, 1);
    EXPECT_EQ(direct3d.log.count("Present"), 0);
}

TEST_F(BlitterTest, DestructionReleasesTheSurfaceThenTheDevice)
{
    {
        tovi::Direct3DBlitter blitter = make(2, 2, tovi::ModeInteger);
        // Cleared so that only the calls made by the destructor remain.
        direct3d.log.calls.clear();
    }
    ASSERT_EQ(direct3d.log.calls.size(), 2u);
    EXPECT_EQ(direct3d.log.calls[0], "surface.Release");
    EXPECT_EQ(direct3d.log.calls[1], "device.Release");
}

// A device that takes D3DFMT_R8G8B8 or D3DFMT_A32B32G32R32F gets the frame in
// that format's own memory order, so the colours stay true.
TEST_F(BlitterTest, SwappedChannelFormatsAreWrittenInDirect3DMemoryOrder)
{
    {
        // Refusing both 32-bit formats makes R8G8B8, the third format, the first accepted.
        direct3d.accepts = [](const D3DPRESENT_PARAMETERS& p, DWORD) {
            return !refuses(D3DFMT_X8R8G8B8, p) && !refuses(D3DFMT_X8B8G8R8, p);
        };
        // Three bytes per pixel, so the surface's pitch matches the format.
        direct3d.script.bytesPerPixel = 3;
        tovi::Direct3DBlitter blitter = make(1, 1, tovi::ModeInteger);
        ASSERT_EQ(blitter.pixelFormat(), tovi::RGB888);
        EXPECT_EQ(direct3d.device->surfaceFormat, D3DFMT_R8G8B8);
        const tovi::IntPixel frame[] = {0x00FF8010}; // red FF, green 80, blue 10
        EXPECT_TRUE(blitter.blit(frame, nullptr));
        const auto& bytes = direct3d.device->surface->memory;
        // In memory R8G8B8 is blue, green, red, so 0x00FF8010 is stored as 10, 80, FF.
        EXPECT_EQ(bytes[0], 0x10);
        EXPECT_EQ(bytes[1], 0x80);
        EXPECT_EQ(bytes[2], 0xFF);
    }
    // The R8G8B8 device is freed and nulled, so the float blitter's device is the only one the
    // fixture frees at the end.
    TearDown();
    direct3d.device = nullptr;
    {
        direct3d.accepts = [](const D3DPRESENT_PARAMETERS&, DWORD) { return true; };
        // 16 bytes per pixel: four 32-bit floats.
        direct3d.script.bytesPerPixel = 16;
        tovi::Direct3DBlitter blitter = make(1, 1, tovi::ModeFloat);
        ASSERT_EQ(blitter.pixelFormat(), tovi::XBGRFFFF);
        EXPECT_EQ(direct3d.device->surfaceFormat, D3DFMT_A32B32G32R32F);
        const tovi::FloatPixel frame[] = {{7.0f, 0.25f, 0.5f, 0.75f}};
        EXPECT_TRUE(blitter.blit(nullptr, frame));
        float stored[4];
        std::memcpy(stored, direct3d.device->surface->memory.data(), sizeof stored);
        // The last three values of the frame come out in reverse order, and the fourth stored
        // float is 1.0 whatever the first value holds, here 7.
        EXPECT_EQ(stored[0], 0.75f);
        EXPECT_EQ(stored[1], 0.5f);
        EXPECT_EQ(stored[2], 0.25f);
        EXPECT_EQ(stored[3], 1.0f);
    }
}

} // namespace
