// The desktop model's Win32 behaviour that the display window relies on.
#include "desktop/Desktop.h"
#include "headless/HeadlessDesktop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every message the recording procedure is given, in order. It lives at file scope because the
// window procedure has no other place to put it, so SetUp clears it and tests clear it again to
// compare only what one action causes.
std::vector<UINT> received;
// Compared whole by ActivationCarriesTheMinimizedStateInTheHighWord, where the low word is the
// activation state and the high word is the minimized flag.
std::vector<WPARAM> activations;  // wParam of every WM_ACTIVATE

// Records each message and then passes it to DefWindowProcA, so the default behaviour still
// happens and the tests can check it. For example, SC_CLOSE turns into WM_CLOSE and then
// destruction.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back(message);
    if (message == WM_ACTIVATE) {
        activations.push_back(wParam);
    }
    // Without the default processing, a posted SC_CLOSE would stop at WM_SYSCOMMAND, and the close
    // and Alt+F4 tests would find the window still alive.
    return DefWindowProcA(window, message, wParam, lParam);
}

class DesktopModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before registering. SetUp registers "model" again in every test and asserts
        // success, so it relies on the reset leaving no class of that name from an earlier test.
        headless::reset(1920, 1080);
        received.clear();
        activations.clear();
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = &recordingProcedure;
        cls.lpszClassName = "model";
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null window.
        ASSERT_NE(RegisterClassExA(&cls), 0);
        // The 300-wide outer size is what SystemCommandsChangeTheWindow expects back after
        // restoring, as a client width of 300 - 8.
        window = CreateWindowExA(0, "model", "model", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Cleared again so that whatever creation sent to the procedure does not appear in the
        // exact sequences the tests compare.
        received.clear();
    }

    // Searches the recorded messages in any order, for tests where other messages may come
    // alongside the one that matters.
    bool saw(UINT message) const
    {
        for (UINT m : received) {
            if (m == message) return true;
        }
        return false;
    }

    // Takes only messages for the fixture's window, so thread messages posted with a null handle
    // stay queued. When the window is destroyed mid-loop, PeekMessageA on the dead handle returns
    // false and the loop ends.
    void pump()
    {
        MSG m;
        while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&m);
            // WM_PAINT keeps coming while the window is invalid and the queue is otherwise empty
            // (see PaintComesWhenTheQueueIsEmptyUntilValidated), so this break guarantees the loop
            // ends.
            if (m.message == WM_PAINT) break;  // the procedure validates; stop either way
        }
    }

    // Created by SetUp. Several tests destroy it, after which every call on it is expected to
    // fail.
    HWND window = nullptr;
};

TEST_F(DesktopModelTest, CloseCommandDestroysAndTheHandleFailsHarmlessly)
{
    // Posted rather than sent, so the whole chain runs inside the single DispatchMessageA call
    // made by pump.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    EXPECT_EQ(received, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    RECT r{};
    MSG m{};
    // Each call on the dead handle reports failure or returns null instead of acting, and none of
    // them touches freed state.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_FALSE(GetWindowRect(window, &r));
    EXPECT_FALSE(SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetSystemMenu(window, FALSE), nullptr);
    EXPECT_FALSE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
    // The class is free again once its window is gone.
    EXPECT_TRUE(UnregisterClassA("model", nullptr));
}

// Each call is checked right after it returns, with no pump in between, so the messages must be
// sent synchronously. The first call changes only the size (300x200 to 400x200 at the same 10,20)
// and gives just WM_SIZE. The second changes only x from 10 to 50 and gives just WM_MOVE. The
// third changes nothing and gives nothing.
TEST_F(DesktopModelTest, SetWindowPosSendsSizeAndMoveInsideTheCall)
{
    SetWindowPos(window, nullptr, 10, 20, 400, 200, SWP_NOZORDER);
    EXPECT_EQ(received, (std::vector<UINT>{WM_SIZE}));
    received.clear();
    SetWindowPos(window, nullptr, 50, 20, 400, 200, SWP_NOZORDER);
    EXPECT_EQ(received, (std::vector<UINT>{WM_MOVE}));
    received.clear();
    SetWindowPos(window, nullptr, 50, 20, 400, 200, SWP_NOZORDER);
    EXPECT_TRUE(received.empty());
}

// Hiding the only window leaves no active window, so GetActiveWindow returns null rather than the
// hidden window.
TEST_F(DesktopModelTest, ShowingActivatesAndHidingDeactivates)
{
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(saw(WM_ACTIVATE));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    received.clear();
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(saw(WM_ACTIVATE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Traced: showing gives WA_ACTIVE with high word 0. Minimizing gives WA_INACTIVE with high word 1.
// Restoring gives WA_ACTIVE with high word 0. Hiding the restored window gives WA_INACTIVE with
// high word 0. SendMessageA runs each command before the next line.
TEST_F(DesktopModelTest, ActivationCarriesTheMinimizedStateInTheHighWord)
{
    ShowWindow(window, SW_SHOW);
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(activations, (std::vector<WPARAM>{MAKEWPARAM(WA_ACTIVE, 0), MAKEWPARAM(WA_INACTIVE, 1),
                                                MAKEWPARAM(WA_ACTIVE, 0), MAKEWPARAM(WA_INACTIVE, 0)}));
}

TEST_F(DesktopModelTest, PaintComesWhenTheQueueIsEmptyUntilValidated)
{
    MSG m{};
    // PM_REMOVE without dispatching never validates, so the WM_PAINT below is returned twice in a
    // row.
    EXPECT_FALSE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));  // hidden: nothing to paint
    ShowWindow(window, SW_SHOW);
    PostMessageA(window, WM_USER, 0, 0);
    PostMessageA(nullptr, WM_USER + 1, 0, 0);  // a thread message stays behind the window filter
    // The posted WM_USER comes first, because WM_PAINT is produced only once nothing else is
    // queued for the window.
    ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(window, nullptr);
    // After ValidateRect, the window filter finds nothing. The thread message is still there for a
    // null filter.
    EXPECT_FALSE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(DesktopModelTest, FrameMetricsMatchAdjustWindowRect)
{
    for (const DWORD style : {static_cast<DWORD>(WS_OVERLAPPEDWINDOW), static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU),
                              static_cast<DWORD>(WS_POPUP)}) {
        // The style is changed before the resize, so the client area is worked out from the new
        // style's frame.
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
        RECT wanted{100, 100, 500, 400};
        AdjustWindowRect(&wanted, style, FALSE);
        // The outer rectangle from AdjustWindowRect must give back exactly the client rectangle
        // 100,100,500,400 for every style, including a bare WS_POPUP, where the two are the same.
        SetWindowPos(window, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                     SWP_NOZORDER);
        const RECT client = headless::clientRect(window);
        EXPECT_EQ(client.left, 100) << std::hex << style;
        EXPECT_EQ(client.top, 100) << std::hex << style;
        EXPECT_EQ(client.right, 500) << std::hex << style;
        EXPECT_EQ(client.bottom, 400) << std::hex << style;
    }
    RECT border{0, 0, 10, 10};
    AdjustWindowRect(&border, WS_POPUP | WS_BORDER, FALSE);
    // WS_BORDER adds one pixel on each side, so a 0..10 client becomes -1..11.
    EXPECT_EQ(border.left, -1);
    EXPECT_EQ(border.right, 11);
    RECT framed{0, 0, 10, 10};
    AdjustWindowRect(&framed, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_LT(framed.left, 0);
    // With a caption, the top edge lies further out than the side edge.
    EXPECT_LT(framed.top, framed.left);  // the caption is above
}

TEST_F(DesktopModelTest, AltSpaceOpensTheSystemMenuAltF4Closes)
{
    ShowWindow(window, SW_SHOW);
    // Alt is never released, so the F4 below is still Alt+F4.
    headless::keyDown(VK_MENU);
    headless::keyDown(VK_SPACE);
    pump();
    // systemMenuOpened counts openings since the reset, so the tests compare running totals.
    EXPECT_EQ(headless::systemMenuOpened(), 1);
    EXPECT_TRUE(IsWindow(window));
    headless::keyDown(VK_F4);
    pump();
    // pump returns even though the window was destroyed during dispatch, because PeekMessageA then
    // fails on the handle.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(DesktopModelTest, ShiftF10AndTheMenuKeyOpenTheSystemMenu)
{
    ShowWindow(window, SW_SHOW);
    headless::keyDown(VK_F10);  // F10 alone is no menu key here
    headless::keyUp(VK_F10);
    pump();
    // F10 without Shift opens nothing, so the count stays 0.
    EXPECT_EQ(headless::systemMenuOpened(), 0);

    headless::keyDown(VK_SHIFT);
    headless::keyDown(VK_F10);
    pump();
    EXPECT_EQ(headless::systemMenuOpened(), 1);
    // Shift+F10 goes through WM_CONTEXTMENU, and the count rises to 1.
    EXPECT_TRUE(saw(WM_CONTEXTMENU));
    headless::keyUp(VK_F10);
    headless::keyUp(VK_SHIFT);

    // The Menu key, as for a context menu, when it is released.
    headless::keyDown(VK_APPS);
    pump();
    // The Menu key opens the menu only on release. The count is still 1 after the press and
    // becomes 2 after the release.
    EXPECT_EQ(headless::systemMenuOpened(), 1);
    headless::keyUp(VK_APPS);
    pump();
    EXPECT_EQ(headless::systemMenuOpened(), 2);
}

TEST_F(DesktopModelTest, AQueuedKeySeesTheKeyStateThatCameWithIt)
{
    // Alt+Enter, then Enter alone, all queued before the first is handled:
    // each Enter sees Alt as it was when that Enter was pressed.
    ShowWindow(window, SW_SHOW);
    pump();
    // The keyboard state is kept by the Desktop singleton. keyIsDown reflects only the messages
    // taken so far, while keyIsDownAfterQueue reflects the state once everything queued has been
    // taken.
    desktop::Desktop& d = desktop::Desktop::instance();
    d.postKey(window, WM_SYSKEYDOWN, VK_MENU, 0, VK_MENU, true);
    d.postKey(window, WM_SYSKEYDOWN, VK_RETURN, 0, VK_RETURN, true);
    d.postKey(window, WM_SYSKEYUP, VK_RETURN, 0, VK_RETURN, false);
    d.postKey(window, WM_SYSKEYUP, VK_MENU, 0, VK_MENU, false);
    d.postKey(window, WM_KEYDOWN, VK_RETURN, 0, VK_RETURN, true);
    EXPECT_FALSE(d.keyIsDown(VK_MENU)) << "nothing taken yet";
    // The last queued event for Return is a press and the last for Alt is a release, so the state
    // after the queue is Return down and Alt up.
    EXPECT_TRUE(d.keyIsDownAfterQueue(VK_RETURN));
    EXPECT_FALSE(d.keyIsDownAfterQueue(VK_MENU));

    std::vector<bool> altWithEnter;
    MSG m;
    // Keys are taken but not dispatched. Taking each one is what updates the state that
    // GetAsyncKeyState reads. Paint is dispatched only so the loop can end.
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) {
            DispatchMessageA(&m);
            continue;
        }
        if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_RETURN) {
            altWithEnter.push_back(GetAsyncKeyState(VK_MENU) != 0);
        }
    }
    // The first Enter was queued while Alt was down, and the second after Alt's release.
    EXPECT_EQ(altWithEnter, (std::vector<bool>{true, false}));
    EXPECT_TRUE(d.keyIsDown(VK_RETURN));

    // Keys queued for a window that goes away still go down and up.
    d.postKey(window, WM_KEYUP, VK_RETURN, 0, VK_RETURN, false);
    DestroyWindow(window);
    // The queued release still takes effect when the window is destroyed with the message untaken;
    // otherwise Return would stay down forever.
    EXPECT_FALSE(d.keyIsDown(VK_RETURN));
}

TEST_F(DesktopModelTest, UserKeysCarryTheBitsOfWin32)
{
    // Repeat count 1, scan code in bits 16-23, extended key 24, Alt held 29,
    // previously down 30, released 31; system messages while Alt is held.
    ShowWindow(window, SW_SHOW);
    pump();
    struct Case {
        int key;
        bool down;
        UINT message;
        LPARAM lParam;
    };
    // Traced with the layout above: 0x20380001 is a repeat count of 1, scan code 0x38 and bit 29
    // for Alt. Pressing Alt again adds bit 30, giving 0x60380001. Releasing Return under Alt sets
    // bits 29, 30 and 31, giving 0xE01C0001. Alt's own release clears bit 29. VK_LEFT sets bit 24.
    // F10 is a system message even without Alt.
    const Case cases[] = {
        {VK_MENU, true, WM_SYSKEYDOWN, 0x20380001},
        {VK_MENU, true, WM_SYSKEYDOWN, 0x60380001},  // auto-repeat
        {VK_RETURN, true, WM_SYSKEYDOWN, 0x201C0001},
        {VK_RETURN, false, WM_SYSKEYUP, static_cast<LPARAM>(0xE01C0001u)},
        {VK_MENU, false, WM_SYSKEYUP, static_cast<LPARAM>(0xC0380001u)},
        {VK_LEFT, true, WM_KEYDOWN, 0x014B0001},
        {VK_LEFT, false, WM_KEYUP, static_cast<LPARAM>(0xC14B0001u)},
        {VK_F10, true, WM_SYSKEYDOWN, 0x00440001},
        {'Q', true, WM_KEYDOWN, 0x00100001},
    };
    // All events are injected before anything is read, so the queue must keep their order and give
    // exactly one message per event.
    for (const Case& c : cases) {
        if (c.down) {
            headless::keyDown(c.key);
        } else {
            headless::keyUp(c.key);
        }
    }
    MSG m;
    for (const Case& c : cases) {
        ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, c.message) << c.key;
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.key));
        EXPECT_EQ(static_cast<std::uint32_t>(m.lParam), static_cast<std::uint32_t>(c.lParam)) << std::hex << c.key;
    }
}

// For WM_SETCURSOR over the client area (hit test HTCLIENT), sets the cursor stored in
// GWLP_USERDATA and returns TRUE, so the default processing does not replace it. Any other hit
// test goes to DefWindowProcA, which shows the system's cursor.
LRESULT CALLBACK hidingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back(message);
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetCursor(reinterpret_cast<HCURSOR>(GetWindowLongPtrA(window, GWLP_USERDATA)));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DesktopModelTest, PointerOverTheCaptionOfAWindowThatHidesItIsShown)
{
    // The window under the pointer is asked for the pointer over its frame
    // too, and the default processing shows the system's there; only the
    // client area gets the mouse message.
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = &hidingProcedure;
    cls.lpszClassName = "hiding";
    ASSERT_NE(RegisterClassExA(&cls), 0);
    const HWND hiding = CreateWindowExA(0, "hiding", "hiding", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                                        nullptr, nullptr, nullptr);
    const unsigned char andMask[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const unsigned char xorMask[32] = {};
    const HCURSOR blank = CreateCursor(nullptr, 0, 0, 16, 16, andMask, xorMask);
    // Stored before showing, so the first WM_SETCURSOR already finds the cursor.
    SetWindowLongPtrA(hiding, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(blank));
    ShowWindow(hiding, SW_SHOW);
    // Cleared after showing, so only the three cursor requests caused by the moves below are
    // counted.
    received.clear();
    headless::mouseMove(hiding, 50, 50);
    EXPECT_TRUE(headless::cursorHidden());
    const RECT client = headless::clientRect(hiding);
    const RECT outer = headless::windowRect(hiding);
    // This is the point halfway between the outer top and the client top, made relative to the
    // client. For example, an outer top of 20 and a client top of 50 give (20 + 50) / 2 - 50 =
    // -15, which is 15 pixels up, inside the caption.
    const int captionY = (outer.top + client.top) / 2 - client.top;  // negative: above the client area
    headless::mouseMove(hiding, 50, captionY);
    EXPECT_FALSE(headless::cursorHidden());
    headless::mouseMove(hiding, 50, 50);
    EXPECT_TRUE(headless::cursorHidden());
    // Off the window, no WM_SETCURSOR is sent, so the hidden state left by the previous move
    // stays.
    headless::mouseMove(hiding, 50, -500);  // not over the window at all: nothing
    EXPECT_TRUE(headless::cursorHidden());

    MSG m;
    std::vector<UINT> posted;
    while (PeekMessageA(&m, hiding, 0, 0, PM_REMOVE)) {
        if (m.message != WM_PAINT) posted.push_back(m.message);
        if (m.message == WM_PAINT) DispatchMessageA(&m);
    }
    // Only the two client-area moves post a mouse message. The caption move and the move off the
    // window post none.
    EXPECT_EQ(posted, (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE}));
    // Three requests: client, caption, client. The move off the window sends none.
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_SETCURSOR), 3);
}

TEST_F(DesktopModelTest, SystemCommandsChangeTheWindow)
{
    ShowWindow(window, SW_SHOW);
    const RECT start = headless::windowRect(window);

    // Move and Size track the arrow keys as a user's move and size would.
    PostMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
    // Dispatching SC_MOVE starts a keyboard move. The key events after it are handled inside
    // keyDown, since the received sequence is checked without a pump.
    pump();
    received.clear();
    headless::keyDown(VK_RIGHT);
    headless::keyDown(VK_RETURN);
    EXPECT_EQ(received, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVE, WM_EXITSIZEMOVE}));
    // One arrow press moves the window 8 pixels.
    EXPECT_EQ(headless::windowRect(window).left, start.left + 8);
    PostMessageA(window, WM_SYSCOMMAND, SC_SIZE, 0);
    pump();
    received.clear();
    headless::keyDown(VK_DOWN);
    headless::keyDown(VK_ESCAPE);
    EXPECT_EQ(received, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZE, WM_EXITSIZEMOVE}));
    // The move was horizontal only, so the bottom edge differs from the start only by the 8-pixel
    // size step.
    EXPECT_EQ(headless::windowRect(window).bottom, start.bottom + 8);

    const struct {
        WPARAM command;
        bool iconic, zoomed;
    } steps[] = {
        {SC_MAXIMIZE, false, true},
        {SC_MINIMIZE, true, false},
        {SC_RESTORE, false, true},  // back to the maximized state it was minimized from
        {SC_RESTORE, false, false},
        {SC_MINIMIZE, true, false},
        {SC_RESTORE, false, false},
    };
    for (const auto& step : steps) {
        SendMessageA(window, WM_SYSCOMMAND, step.command, 0);
        EXPECT_EQ(IsIconic(window) != FALSE, step.iconic) << step.command;
        EXPECT_EQ(IsZoomed(window) != FALSE, step.zoomed) << step.command;
    }
    // Restored to the size before maximizing.
    EXPECT_EQ(headless::clientRect(window).right - headless::clientRect(window).left, 300 - 8);
    EXPECT_TRUE(saw(WM_SIZE));
}

TEST_F(DesktopModelTest, MaximizedStateFollowsTheStyleBitNotThePlacement)
{
    ShowWindow(window, SW_SHOW);
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The window is given a non-maximized rectangle while WS_MAXIMIZE stays set, and IsZoomed
    // still reports true.
    SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOZORDER);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_EQ(headless::windowRect(window).right, 500);
    // Writing back the same style keeps WS_MAXIMIZE. Writing WS_OVERLAPPEDWINDOW without it clears
    // the maximized state, even though the rectangle is unchanged.
    SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE));
    EXPECT_TRUE(IsZoomed(window));
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(IsZoomed(window));
}

TEST_F(DesktopModelTest, SystemMenuHoldsTheSystemItemsFirst)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // The program's item 2 is appended after the system items. Removing id 3, which no item has,
    // fails and changes nothing.
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 2, "Mine"));
    EXPECT_FALSE(RemoveMenu(menu, 3, MF_BYCOMMAND));
    std::vector<UINT_PTR> ids;
    for (const headless::MenuEntry& e : headless::menuItems(window)) ids.push_back(e.id);
    // The 0 is the separator between Maximize and Close.
    EXPECT_EQ(ids, (std::vector<UINT_PTR>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE, 2}));
    EXPECT_TRUE(RemoveMenu(menu, 2, MF_BYCOMMAND));
    // Eight entries less the removed item 2 leaves seven.
    EXPECT_EQ(GetMenuItemCount(menu), 7);
}

// The system menu greys what the window cannot do as it stands: the
// fullscreen popup has no sizing frame and no boxes, and a maximized window
// can be restored but not moved, sized or maximized again.
TEST_F(DesktopModelTest, SystemMenuOffersWhatTheWindowCanDo)
{
    const HWND popup = CreateWindowExA(0, "model", "popup", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    // Builds one '+' or '-' per command in the fixed order below, so a whole menu state is
    // compared as one string.
    const auto offered = [](HWND w) {
        const UINT_PTR commands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, 2};
        std::string letters;
        for (UINT_PTR command : commands) {
            letters += desktop::Desktop::instance().offersCommand(w, command) ? '+' : '-';
        }
        return letters;
    };
    // Restore, Move, Size, Minimize, Maximize, Close, the program's item 2.
    EXPECT_EQ(offered(window), "-++++++");
    // The popup has no sizing frame or boxes. Only Move, Close and item 2 are offered.
    EXPECT_EQ(offered(popup), "-+---++");
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(offered(window), "+--+-++");
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Minimized after being maximized, the window can be restored, moved and maximized, but not
    // sized or minimized again.
    EXPECT_EQ(offered(window), "++--+++") << "minimized from maximized";
    DestroyWindow(popup);
    // Once the popup is destroyed, no command is offered at all, including the program's own item.
    EXPECT_EQ(offered(popup), "-------");
}

TEST_F(DesktopModelTest, UserDataHoldsAWholePointer)
{
    // Where LONG_PTR is 64 bits, this value is wider than 32 bits, so any truncation in the
    // user-data slot would fail the comparison.
    const auto value = static_cast<LONG_PTR>(0x123456789ABCLL);
    SetWindowLongPtrA(window, GWLP_USERDATA, value);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), value);
}

TEST_F(DesktopModelTest, ClassInUseCannotBeReplaced)
{
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = &recordingProcedure;
    cls.lpszClassName = "model";
    // SetUp's window of this class still exists, so unregistering fails and the name stays taken
    // for RegisterClassExA. Compare the close test, where unregistering succeeds once the window
    // is gone.
    EXPECT_FALSE(UnregisterClassA("model", nullptr));
    EXPECT_EQ(RegisterClassExA(&cls), 0);
}

TEST_F(DesktopModelTest, BlackRectangleFillsTheClientPixels)
{
    ShowWindow(window, SW_SHOW);
    // A 2x2 frame at 4 bytes per pixel gives the pitch of 8 bytes below. It is stretched over the
    // whole client area.
    const std::uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    RECT client{};
    GetClientRect(window, &client);
    desktop::PresentedFrame frame;
    frame.pixels = reinterpret_cast<const unsigned char*>(white);
    frame.width = 2;
    frame.height = 2;
    frame.pitchBytes = 8;
    frame.destination = client;
    ASSERT_TRUE(desktop::Desktop::instance().present(window, frame));
    // clientPixels reports the top byte as 0, so presented white reads as 0x00FFFFFF.
    EXPECT_EQ(headless::clientPixels(window).data.front(), 0x00FFFFFFu);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, black);
    // A black pen and a black brush over 0,0 to the client size must turn every presented pixel to
    // 0. The count of zeros equals the pixel count only if nothing is left white.
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, old);
    DeleteObject(black);
    ReleaseDC(window, dc);
    const headless::Pixels pixels = headless::clientPixels(window);
    EXPECT_EQ(pixels.width, client.right);
    EXPECT_EQ(pixels.height, client.bottom);
    EXPECT_EQ(std::count(pixels.data.begin(), pixels.data.end(), 0u), static_cast<long>(pixels.data.size()));
}

}  // namespace
