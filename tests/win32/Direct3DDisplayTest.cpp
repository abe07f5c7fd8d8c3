#include "display/win32/Direct3DDisplay.h"

#include "d3d9/Direct3DControl.h"
#include "desktop/Desktop.h"
#include "display/DisplayListener.h"
#include "display/PixelConverter.h"
#include "headless/HeadlessDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The Direct3D display on the headless desktop with our Direct3D 9: opening,
// frames reaching the client area, requests, switches and closing, and that
// nothing of the platform is left behind.
namespace {

constexpr int frameWidth = 40;
constexpr int frameHeight = 30;

struct Recorder final : tovi::DisplayListener {
    void onKeyDown(tovi::DisplayInterface* d, int key) override { add(d, "down " + std::to_string(key)); }
    void onOpen(tovi::DisplayInterface* d) override { add(d, "open"); }
    void add(tovi::DisplayInterface* d, const std::string& event)
    {
        events.push_back(event);
        displays.push_back(d);
    }
    std::vector<std::string> events;
    std::vector<tovi::DisplayInterface*> displays;
};

class Direct3DDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::reset(1920, 1080);
        d3d9::resetControl();
        for (int i = 0; i < frameWidth * frameHeight; ++i) {
            const float v = static_cast<float>(i % 97) / 96.0f;
            frame[i] = tovi::FloatPixel{0.0f, v, 1.0f - v, static_cast<float>(i % 7) / 6.0f};
        }
    }
    void TearDown() override
    {
        EXPECT_EQ(d3d9::liveObjectReport(), "");
        d3d9::resetControl();
    }

    static std::vector<HWND> windows() { return desktop::Desktop::instance().windows(); }
    static HWND theWindow()
    {
        const std::vector<HWND> live = windows();
        return live.size() == 1 ? live.front() : nullptr;
    }
    bool openWindowed(tovi::Direct3DDisplay& display)
    {
        return display.open("tovi", frameWidth, frameHeight, tovi::OutputWindowed, tovi::ModeFloat);
    }
    bool update(tovi::Direct3DDisplay& display) { return display.update(frame); }
    // No device for fullscreen output: neither the exclusive one nor the
    // windowed one that letterboxes; devices already made stay.
    static void refuseFullscreenOutput()
    {
        d3d9::policy().fullscreenFormats.clear();
        d3d9::policy().windowedFormats.clear();
    }
    // How many logged Win32 calls start with `call`.
    static long logged(const std::string& call)
    {
        const std::vector<std::string> log = headless::callLog();
        return std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(call, 0) == 0; });
    }

    // The frame as the client area should show it: converted to X8R8G8B8.
    std::vector<std::uint32_t> converted(const tovi::FloatPixel* pixels) const
    {
        std::vector<std::uint32_t> out(frameWidth * frameHeight);
        tovi::PixelConverter* converter = tovi::findConverter(tovi::XBGRFFFF, tovi::XRGB8888);
        for (int y = 0; y < frameHeight; ++y) {
            converter->convert(pixels + y * frameWidth, out.data() + y * frameWidth, frameWidth);
        }
        return out;
    }

    tovi::FloatPixel frame[frameWidth * frameHeight];
};

TEST_F(Direct3DDisplayTest, OpenChoosesTheOutputAndTriesTheFloatBackBufferFirst)
{
    struct Case {
        tovi::OutputMode requested;
        tovi::OutputMode opened;
        BOOL windowedDevice;
        bool visibleAfterOpen;
    };
    for (const Case& c : {Case{tovi::OutputDefault, tovi::OutputWindowed, TRUE, false}, Case{tovi::OutputWindowed, tovi::OutputWindowed, TRUE, false},
                          Case{tovi::OutputFullscreen, tovi::OutputFullscreen, FALSE, true}}) {
        SCOPED_TRACE(c.requested);
        d3d9::createDeviceCalls().clear();
        tovi::Direct3DDisplay display;
        ASSERT_TRUE(display.open("tovi", frameWidth, frameHeight, c.requested, tovi::ModeFloat));
        EXPECT_TRUE(display.isOpen());
        EXPECT_EQ(display.output(), c.opened);
        const auto& calls = d3d9::createDeviceCalls();
        ASSERT_EQ(calls.size(), 7u);
        EXPECT_EQ(calls.front().parameters.BackBufferFormat, D3DFMT_A32B32G32R32F);
        EXPECT_EQ(calls.back().parameters.Windowed, c.windowedDevice);
        EXPECT_TRUE(calls.back().succeeded);
        EXPECT_EQ(headless::visible(theWindow()), c.visibleAfterOpen);
    }
}

TEST_F(Direct3DDisplayTest, FirstFrameShowsTheHiddenWindowWithTheConvertedFrame)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    const HWND window = theWindow();
    ASSERT_FALSE(headless::visible(window));
    const RECT client = headless::clientRect(window);
    EXPECT_EQ(client.right - client.left, frameWidth);
    EXPECT_EQ(client.bottom - client.top, frameHeight);

    EXPECT_TRUE(update(display));
    EXPECT_TRUE(headless::visible(window));
    const headless::Pixels shown = headless::clientPixels(window);
    ASSERT_EQ(shown.width, frameWidth);
    ASSERT_EQ(shown.height, frameHeight);
    EXPECT_EQ(shown.data, converted(frame));
}

// Back buffers whose memory order differs from our layouts of the same name
// still show red as red.
TEST_F(Direct3DDisplayTest, ChannelOrderSurvivesEveryAcceptedBackBufferFormat)
{
    for (D3DFORMAT format : {D3DFMT_A32B32G32R32F, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5}) {
        SCOPED_TRACE(format);
        d3d9::policy().windowedFormats = {format};
        d3d9::createDeviceCalls().clear();
        for (tovi::FloatPixel& pixel : frame) {
            pixel = tovi::FloatPixel{0.0f, 0.0f, 0.5f, 1.0f};
        }
        tovi::Direct3DDisplay display;
        ASSERT_TRUE(openWindowed(display));
        ASSERT_EQ(d3d9::createDeviceCalls().back().parameters.BackBufferFormat, format);
        ASSERT_TRUE(update(display));
        // Green 0.5 is 128 in 8 bits and 32 of 63 in 6 bits, shown as 130.
        const std::uint32_t expected = format == D3DFMT_R5G6B5 ? 0x00FF8200u : 0x00FF8000u;
        const headless::Pixels shown = headless::clientPixels(theWindow());
        EXPECT_EQ(shown.data, std::vector<std::uint32_t>(shown.data.size(), expected));
    }
}

bool EqualOuter(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What the client area of a letterboxed fullscreen output should show: the
// frame scaled to the nearest pixel into the largest centred rectangle of its
// aspect ratio, black around it.
std::vector<std::uint32_t> letterboxed(const std::vector<std::uint32_t>& picture, int clientWidth, int clientHeight)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(clientWidth) * clientHeight, 0u);
    int fitWidth = clientWidth;
    int fitHeight = clientHeight;
    if (clientWidth * frameHeight > clientHeight * frameWidth) {
        fitWidth = frameWidth * clientHeight / frameHeight;
    } else {
        fitHeight = frameHeight * clientWidth / frameWidth;
    }
    const int left = (clientWidth - fitWidth) / 2;
    const int top = (clientHeight - fitHeight) / 2;
    for (int y = 0; y < fitHeight; ++y) {
        for (int x = 0; x < fitWidth; ++x) {
            out[static_cast<std::size_t>(top + y) * clientWidth + left + x] =
                picture[static_cast<std::size_t>(y * frameHeight / fitHeight) * frameWidth + x * frameWidth / fitWidth];
        }
    }
    return out;
}

// A screen without a mode of the display's size refuses every fullscreen
// device; the screen-covering window then shows the frames through a
// windowed device, letterboxed, and the output is still fullscreen.
TEST_F(Direct3DDisplayTest, FullscreenWithoutAModeOfTheDisplaysSizeLetterboxesAWindowedDevice)
{
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{1920, 1080}, Screen{1280, 1024}}) {
        SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height);
        headless::reset(screen.width, screen.height);
        d3d9::resetControl();
        d3d9::policy().displayModes = {{screen.width, screen.height}};
        tovi::Direct3DDisplay display;
        ASSERT_TRUE(display.open("tovi", frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeFloat));
        EXPECT_EQ(display.output(), tovi::OutputFullscreen);
        const auto& calls = d3d9::createDeviceCalls();
        // The adapter lists no such mode, so no exclusive device is asked
        // for: only the windowed device of the client area's size, the float
        // format's three calls refused, X8R8G8B8 taken at once.
        const HWND window = theWindow();
        const RECT client = headless::clientRect(window);
        const int clientWidth = client.right - client.left;
        const int clientHeight = client.bottom - client.top;
        // The window's border is taken off, as an exclusive device would:
        // the letterbox reaches the screen's edges.
        EXPECT_EQ(clientWidth, screen.width);
        EXPECT_EQ(clientHeight, screen.height);
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c.parameters.Windowed; }));
        EXPECT_EQ(calls.back().parameters.Windowed, TRUE);
        EXPECT_EQ(calls.back().parameters.SwapEffect, D3DSWAPEFFECT_DISCARD);
        EXPECT_EQ(calls.back().parameters.BackBufferWidth, UINT(clientWidth));
        EXPECT_EQ(calls.back().parameters.BackBufferHeight, UINT(clientHeight));
        EXPECT_TRUE(calls.back().succeeded);

        const RECT outer = headless::windowRect(window);
        EXPECT_EQ(outer.right - outer.left, screen.width);
        EXPECT_EQ(outer.bottom - outer.top, screen.height);
        EXPECT_TRUE(headless::cursorHidden());

        ASSERT_TRUE(update(display));
        headless::Pixels shown = headless::clientPixels(window);
        ASSERT_EQ(shown.width, clientWidth);
        ASSERT_EQ(shown.height, clientHeight);
        EXPECT_TRUE(shown.data == letterboxed(converted(frame), clientWidth, clientHeight));

        // A late resize of the window (as Wine applies for the modes that were
        // refused) is undone: the letterbox keeps the screen covered.
        SetWindowPos(window, nullptr, 0, 0, frameWidth, frameHeight, SWP_NOZORDER);
        ASSERT_TRUE(update(display));
        EXPECT_TRUE(EqualOuter(headless::windowRect(window), outer));
        EXPECT_TRUE(headless::clientPixels(window).data == shown.data);

        // A lost device drops frames and recovers after its reset.
        tovi::FloatPixel next[frameWidth * frameHeight];
        std::fill(std::begin(next), std::end(next), tovi::FloatPixel{0.0f, 1.0f, 0.0f, 0.0f});
        d3d9::loseDevices();
        EXPECT_TRUE(display.update(next));
        EXPECT_TRUE(headless::clientPixels(window).data == shown.data);
        d3d9::restoreDevices();
        EXPECT_TRUE(display.update(next));
        EXPECT_TRUE(headless::clientPixels(window).data == letterboxed(converted(next), clientWidth, clientHeight));

        // The toggle goes back to windowed output and returns to the letterbox.
        display.requestToggle();
        ASSERT_TRUE(update(display));
        EXPECT_EQ(display.output(), tovi::OutputWindowed);
        EXPECT_FALSE(headless::cursorHidden());
        const RECT windowedClient = headless::clientRect(window);
        EXPECT_EQ(windowedClient.right - windowedClient.left, frameWidth);
        EXPECT_EQ(windowedClient.bottom - windowedClient.top, frameHeight);
        EXPECT_EQ(d3d9::createDeviceCalls().back().parameters.SwapEffect, D3DSWAPEFFECT_DISCARD);
        display.requestToggle();
        ASSERT_TRUE(update(display));
        EXPECT_TRUE(display.isOpen());
        EXPECT_EQ(display.output(), tovi::OutputFullscreen);
        EXPECT_EQ(d3d9::createDeviceCalls().back().parameters.BackBufferWidth, UINT(clientWidth));
        shown = headless::clientPixels(window);
        EXPECT_TRUE(shown.data == letterboxed(converted(frame), shown.width, shown.height));
    }
}

// A toggle carried out by a refresh shows that refresh's frame on the new
// device before any message is handled: the screen-covering window is not
// left black while a busy machine pumps what making the device queued.
TEST_F(Direct3DDisplayTest, ToggleShowsTheFrameBeforeHandlingMessages)
{
    d3d9::policy().displayModes = {{1920, 1080}};
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    struct Watcher final : tovi::DisplayListener {
        void onKeyDown(tovi::DisplayInterface*, int) override { shown = headless::clientPixels(window); }
        HWND window = nullptr;
        headless::Pixels shown;
    } watcher;
    watcher.window = theWindow();
    display.setListener(&watcher);
    display.requestToggle();
    PostMessageA(theWindow(), WM_KEYDOWN, 'A', 1);
    ASSERT_TRUE(update(display));
    ASSERT_EQ(display.output(), tovi::OutputFullscreen);
    ASSERT_GT(watcher.shown.width, frameWidth);
    EXPECT_TRUE(watcher.shown.data == letterboxed(converted(frame), watcher.shown.width, watcher.shown.height));
    display.setListener(nullptr);
}

// A screen that has the mode still gets the exclusive fullscreen device.
TEST_F(Direct3DDisplayTest, FullscreenWithAModeOfTheDisplaysSizeGetsTheExclusiveDevice)
{
    d3d9::policy().displayModes = {{1920, 1080}, {frameWidth, frameHeight}};
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(display.open("tovi", frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeFloat));
    ASSERT_EQ(d3d9::createDeviceCalls().size(), 7u);
    EXPECT_EQ(d3d9::createDeviceCalls().back().parameters.Windowed, FALSE);
    EXPECT_TRUE(d3d9::createDeviceCalls().back().succeeded);
}

TEST_F(Direct3DDisplayTest, BothRequestsPendingCloseWithoutSwitching)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    const std::size_t calls = d3d9::createDeviceCalls().size();
    display.requestToggle();
    display.requestClose();
    EXPECT_FALSE(update(display));
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(d3d9::createDeviceCalls().size(), calls);
    EXPECT_TRUE(windows().empty());
}

TEST_F(Direct3DDisplayTest, AToggleIsCarriedOutOnce)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    const std::size_t windowedCalls = d3d9::createDeviceCalls().size();
    EXPECT_TRUE(display.windowed());
    EXPECT_EQ(d3d9::createDeviceCalls().size(), windowedCalls);
    EXPECT_EQ(display.output(), tovi::OutputWindowed);
    display.requestToggle();
    EXPECT_TRUE(update(display));
    EXPECT_EQ(display.output(), tovi::OutputFullscreen);
    EXPECT_EQ(headless::style(theWindow()) & WS_POPUP, DWORD(WS_POPUP));
    const std::size_t calls = d3d9::createDeviceCalls().size();
    EXPECT_TRUE(update(display));
    EXPECT_EQ(display.output(), tovi::OutputFullscreen);
    EXPECT_EQ(d3d9::createDeviceCalls().size(), calls);
    // Switching to the output already in use makes no new device.
    EXPECT_TRUE(display.fullscreen());
    EXPECT_EQ(d3d9::createDeviceCalls().size(), calls);
}

TEST_F(Direct3DDisplayTest, EscapesFrameIsStillPresentedAndTheNextRefreshCloses)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    const HWND window = theWindow();
    ASSERT_EQ(headless::activeWindow(), window);

    frame[0] = tovi::FloatPixel{0.0f, 1.0f, 1.0f, 1.0f};
    headless::keyDown(VK_ESCAPE);
    EXPECT_TRUE(update(display));
    EXPECT_EQ(headless::clientPixels(window).data, converted(frame));
    EXPECT_TRUE(display.isOpen());
    EXPECT_FALSE(update(display));
    EXPECT_FALSE(display.isOpen());
}

// A frame that cannot be presented is dropped without failing the refresh,
// and the next frame shows once the cause is gone.
TEST_F(Direct3DDisplayTest, UnpresentableFramesAreDroppedAndTheDisplayRecovers)
{
    bool d3d9::Faults::*const faults[] = {&d3d9::Faults::failLockRect, &d3d9::Faults::failUpdateSurface,
                                          &d3d9::Faults::failPresent};
    for (bool d3d9::Faults::*fault : faults) {
        SCOPED_TRACE(fault == faults[0] ? "lock" : fault == faults[1] ? "copy" : "present");
        tovi::Direct3DDisplay display;
        ASSERT_TRUE(openWindowed(display));
        ASSERT_TRUE(update(display));
        const HWND window = theWindow();
        const std::vector<std::uint32_t> first = converted(frame);
        tovi::FloatPixel next[frameWidth * frameHeight];
        std::fill(std::begin(next), std::end(next), tovi::FloatPixel{0.0f, 1.0f, 0.0f, 0.0f});

        d3d9::faults().*fault = true;
        EXPECT_TRUE(display.update(next));
        EXPECT_TRUE(display.isOpen());
        EXPECT_EQ(headless::clientPixels(window).data, first);
        d3d9::faults().*fault = false;
        EXPECT_TRUE(display.update(next));
        EXPECT_EQ(headless::clientPixels(window).data, converted(next));
    }
}

// Without its system-memory surface the device is still accepted; frames are
// dropped, yet the window shows and the display stays open.
TEST_F(Direct3DDisplayTest, DeviceWithoutSurfaceOpensAndDropsEveryFrame)
{
    d3d9::faults().failSurfaceCreation = true;
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    EXPECT_TRUE(update(display));
    EXPECT_TRUE(update(display));
    EXPECT_TRUE(display.isOpen());
    const HWND window = theWindow();
    EXPECT_TRUE(headless::visible(window));
    EXPECT_TRUE(headless::clientPixels(window).data.empty());
    EXPECT_FALSE(display.paint()); // nothing to show again
}

TEST_F(Direct3DDisplayTest, PaintWithALostDeviceFillsTheClientAreaBlack)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    const HWND window = theWindow();
    d3d9::loseDevices();
    EXPECT_TRUE(display.paint());
    const headless::Pixels shown = headless::clientPixels(window);
    ASSERT_EQ(shown.data.size(), std::size_t(frameWidth * frameHeight));
    EXPECT_EQ(shown.data, std::vector<std::uint32_t>(shown.data.size(), 0u));
    // The frame is dropped while the device is lost, and comes back after the reset.
    d3d9::restoreDevices();
    EXPECT_TRUE(update(display));
    EXPECT_EQ(headless::clientPixels(window).data, converted(frame));
}

// A switch drops the old blitter before it restyles the window; hiding the
// fullscreen window then deactivates it, and a repaint asked for in that
// moment finds no blitter: the last frame gives way to a black client area.
TEST_F(Direct3DDisplayTest, PaintBetweenTwoBlittersFillsTheClientAreaBlack)
{
    struct PaintsWhenDeactivated final : tovi::DisplayListener {
        void onActivate(tovi::DisplayInterface*, bool active) override
        {
            if (active || display == nullptr) {
                return;
            }
            const HWND window = theWindow();
            before = headless::clientPixels(window);
            painted = display->paint();
            after = headless::clientPixels(window);
            visibleWhilePainting = headless::visible(window);
            display = nullptr;
        }
        tovi::Direct3DDisplay* display = nullptr;
        bool painted = false;
        bool visibleWhilePainting = true;
        headless::Pixels before;
        headless::Pixels after;
    } listener;

    tovi::Direct3DDisplay display;
    ASSERT_TRUE(display.open("tovi", frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeFloat));
    ASSERT_TRUE(update(display));
    listener.display = &display;
    display.setListener(&listener);
    display.requestToggle();
    EXPECT_TRUE(update(display));
    EXPECT_EQ(display.output(), tovi::OutputWindowed);

    ASSERT_TRUE(listener.painted);
    EXPECT_FALSE(listener.visibleWhilePainting);
    // Still the fullscreen client area, with the letterboxed frame in it.
    ASSERT_GT(listener.before.width, frameWidth);
    ASSERT_GT(listener.before.height, frameHeight);
    const auto lit = [](std::uint32_t pixel) { return (pixel & 0x00FFFFFFu) != 0; };
    EXPECT_TRUE(std::any_of(listener.before.data.begin(), listener.before.data.end(), lit));
    // Black at the size the fullscreen device left the window: its mode's
    // size, a client area inside the popup's border.
    EXPECT_EQ(listener.after.width, frameWidth - 2);
    EXPECT_EQ(listener.after.height, frameHeight - 2);
    EXPECT_TRUE(std::none_of(listener.after.data.begin(), listener.after.data.end(), lit));
}

TEST_F(Direct3DDisplayTest, ListenerSetOnAnOpenDisplayReachesTheWindow)
{
    Recorder recorder;
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    display.setListener(&recorder);
    headless::keyDown('A');
    EXPECT_TRUE(update(display));
    ASSERT_EQ(recorder.events, std::vector<std::string>{"down 65"});
    EXPECT_EQ(recorder.displays.front(), &display);
}

TEST_F(Direct3DDisplayTest, OpenOnAnOpenDisplayReplacesWindowAndDeviceAndReportsOpenAgain)
{
    Recorder recorder;
    tovi::Direct3DDisplay display;
    display.setListener(&recorder);
    ASSERT_TRUE(openWindowed(display));
    const HWND first = theWindow();
    ASSERT_TRUE(display.open("again", frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeInteger));
    const HWND second = theWindow();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "open"}));
    EXPECT_EQ(d3d9::liveObjects().devices, 1);
    EXPECT_EQ(display.output(), tovi::OutputFullscreen);
}

TEST_F(Direct3DDisplayTest, ReopeningWithItsOwnTitleNamesTheNewWindowAlike)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(display.open(display.title(), frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeFloat));
    const desktop::Window* window = desktop::Desktop::instance().findWindow(theWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "tovi");
    EXPECT_STREQ(display.title(), "tovi");
}

// Every way open can fail ends closed with nothing of the platform left: no
// window, no device, and the blank cursor the window made destroyed again.
TEST_F(Direct3DDisplayTest, FailedOpenLeavesNothingBehind)
{
    enum class Cause { NoDirect3D, NoWindowedFormat, NoFullscreenFormat, TitleInUse };
    struct Case {
        Cause cause;
        tovi::OutputMode output;
    };
    const Case cases[] = {
        {Cause::NoDirect3D, tovi::OutputWindowed},
        {Cause::NoWindowedFormat, tovi::OutputWindowed},
        {Cause::NoFullscreenFormat, tovi::OutputFullscreen},
        {Cause::TitleInUse, tovi::OutputWindowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cause));
        headless::reset(1920, 1080);
        d3d9::resetControl();
        tovi::Direct3DDisplay first;
        if (c.cause == Cause::TitleInUse) {
            ASSERT_TRUE(openWindowed(first));
        }
        const std::vector<HWND> before = windows();
        d3d9::faults().failDirect3DCreate = c.cause == Cause::NoDirect3D;
        if (c.cause == Cause::NoWindowedFormat) {
            d3d9::policy().windowedFormats.clear();
        }
        if (c.cause == Cause::NoFullscreenFormat) {
            refuseFullscreenOutput();
        }
        headless::startLog();
        {
            tovi::Direct3DDisplay display;
            EXPECT_FALSE(display.open("tovi", frameWidth, frameHeight, c.output, tovi::ModeFloat));
            EXPECT_FALSE(display.isOpen());
            EXPECT_EQ(display.output(), tovi::OutputDefault);
            EXPECT_EQ(windows(), before);
            EXPECT_EQ(d3d9::liveObjects().devices, c.cause == Cause::TitleInUse ? 1 : 0);
        }
        EXPECT_EQ(logged("CreateCursor("), 1);
        EXPECT_EQ(logged("DestroyCursor("), 1);
        headless::stopLog();
        if (c.cause == Cause::TitleInUse) {
            // The display that holds the title goes on undisturbed.
            EXPECT_TRUE(update(first));
            EXPECT_EQ(headless::clientPixels(theWindow()).data, converted(frame));
        }
    }
}

TEST_F(Direct3DDisplayTest, ToggleWithoutADeviceClosesTheDisplay)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    refuseFullscreenOutput();
    display.requestToggle();
    EXPECT_TRUE(update(display));
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(windows().empty());
}

TEST_F(Direct3DDisplayTest, CloseButtonDestroysTheWindowAndTheNextRefreshCloses)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    const HWND window = theWindow();
    headless::clickClose(window);
    EXPECT_TRUE(update(display));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(display.isOpen());
    EXPECT_FALSE(update(display));
    EXPECT_FALSE(display.isOpen());
}

// Runs under AddressSanitizer in the sanitizer build: a use of the window
// object after the failing switch freed it would stop the test there.
TEST_F(Direct3DDisplayTest, FailingMenuSwitchClosesInsideTheWindowsOwnDispatch)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    refuseFullscreenOutput();
    headless::chooseMenuItem(theWindow(), 8); // "Fullscreen"
    headless::keyDown('B');                   // more messages behind the command
    EXPECT_TRUE(update(display));
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(d3d9::liveObjectReport(), "1 IDirect3D9\n");
}

// Once the failing switch has destroyed the window, the pump that delivered
// the command stops: it takes neither the thread's own messages nor those of
// the application's other windows.
TEST_F(Direct3DDisplayTest, PumpThatLostItsWindowLeavesOtherMessagesQueued)
{
    tovi::Direct3DDisplay display;
    ASSERT_TRUE(openWindowed(display));
    ASSERT_TRUE(update(display));
    const HWND window = theWindow();
    WNDCLASSEXA other{};
    other.cbSize = sizeof other;
    other.lpfnWndProc = DefWindowProcA;
    other.lpszClassName = "other";
    ASSERT_NE(RegisterClassExA(&other), 0);
    const HWND otherWindow =
        CreateWindowExA(0, "other", "other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(otherWindow, nullptr);

    refuseFullscreenOutput();
    headless::chooseMenuItem(window, 8); // "Fullscreen"
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostMessageA(otherWindow, WM_USER, 2, 0);
    EXPECT_TRUE(update(display));
    ASSERT_FALSE(display.isOpen());

    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, WPARAM{1});
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, otherWindow);
    EXPECT_EQ(message.wParam, WPARAM{2});
    DestroyWindow(otherWindow);
}

// Showing the fullscreen window activates it inside open; a listener that
// posts "Windowed" then has that command dispatched by the fullscreen
// switch's own pump, and with no windowed device the display closes there.
TEST_F(Direct3DDisplayTest, OpenDoesNotReportSuccessWhenItsFullscreenPumpClosedTheDisplay)
{
    struct PostsWindowed final : tovi::DisplayListener {
        void onActivate(tovi::DisplayInterface*, bool active) override
        {
            if (active && !posted) {
                posted = true;
                PostMessageA(theWindow(), WM_SYSCOMMAND, 7, 0); // "Windowed"
            }
        }
        void onOpen(tovi::DisplayInterface*) override { opened = true; }
        bool posted = false;
        bool opened = false;
    } listener;

    d3d9::policy().windowedFormats.clear();
    tovi::Direct3DDisplay display;
    display.setListener(&listener);
    EXPECT_FALSE(display.open("tovi", frameWidth, frameHeight, tovi::OutputFullscreen, tovi::ModeFloat));
    EXPECT_TRUE(listener.posted);
    EXPECT_FALSE(listener.opened);
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(windows().empty());
}

// Closing, by close or by destruction, reports nothing to the listener: not
// even the deactivation that destroying the active window brings.
TEST_F(Direct3DDisplayTest, ClosingCallsNoListenerOperation)
{
    struct Activations final : tovi::DisplayListener {
        void onActivate(tovi::DisplayInterface*, bool active) override { events.push_back(active); }
        std::vector<bool> events;
    } listener;
    for (const bool byDestruction : {false, true}) {
        auto display = std::make_unique<tovi::Direct3DDisplay>();
        display->setListener(&listener);
        ASSERT_TRUE(openWindowed(*display));
        ASSERT_TRUE(update(*display)); // shown, and so active
        ASSERT_EQ(listener.events, std::vector<bool>{true});
        if (byDestruction) {
            display.reset();
        } else {
            display->close();
        }
        EXPECT_EQ(listener.events, std::vector<bool>{true}) << (byDestruction ? "destruction" : "close");
        listener.events.clear();
    }
}

TEST_F(Direct3DDisplayTest, CloseAndDestructionLeaveNoPlatformObjectAlive)
{
    {
        tovi::Direct3DDisplay display;
        headless::startLog();
        ASSERT_TRUE(openWindowed(display));
        ASSERT_TRUE(update(display));
        display.close();
        EXPECT_EQ(d3d9::liveObjectReport(), "1 IDirect3D9\n");
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(headless::capture(), nullptr);
        // The window's blank cursor goes with it.
        EXPECT_EQ(logged("CreateCursor("), 1);
        EXPECT_EQ(logged("DestroyCursor("), 1);
        headless::stopLog();
    }
    EXPECT_EQ(d3d9::liveObjects().total(), 0);
}

} // namespace
