// The window's message handling: keys, mouse, activation, close and pointer.
#include "WindowFixture.h"

#include "display/KeyTable.h"

#include <algorithm>
#include <cmath>

namespace {

using Events = std::vector<std::string>;

class WindowInputTest : public WindowTest {
protected:
    // Zoomed 2x, so that client pixels are half display pixels.
    void openZoomed()
    {
        openWindowed();
        // Menu item 3 is the 2x zoom command, the one `MessageFieldsAreReadAsTheirRulesSay` keeps
        // from firing with `0x10003`.
        headless::chooseMenuItem(window->handle(), 3);
        // The pump lets the window handle the command and resize before the log is cleared.
        window->pumpMessages();
        events.clear();
    }

    int count(const std::string& entry) const
    {
        // `callLog` is taken as a copy; `rfind(entry, 0) == 0` is a prefix test, so each logged
        // call starting with `entry` counts once.
        const std::vector<std::string> log = headless::callLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                               [&](const std::string& e) { return e.rfind(entry, 0) == 0; }));
    }

    static std::string buttons(const tovi::Mouse& m)
    {
        // Builds a short button string in left, middle, right order; for example, left and right
        // held gives "LR" and no buttons gives "".
        return std::string(m.left ? "L" : "") + (m.middle ? "M" : "") + (m.right ? "R" : "");
    }
};

TEST_F(WindowInputTest, ClickAtTwiceZoomReportsDisplayPixels)
{
    openZoomed();
    // Client point (100, 50) at 2x zoom is divided by two, which the assertions below expect as
    // display point (50, 25).
    headless::mouseButton(window->handle(), 0, true, 100, 50);
    headless::mouseButton(window->handle(), 0, false, 100, 50);
    window->pumpMessages();
    ASSERT_EQ(listener.mice.size(), 2u);
    const auto& [downName, down] = listener.mice[0];
    const auto& [upName, up] = listener.mice[1];
    EXPECT_EQ(downName, "mouseDown");
    EXPECT_TRUE(down.left);
    EXPECT_EQ(down.x, 50.0f);
    EXPECT_EQ(down.y, 25.0f);
    EXPECT_EQ(upName, "mouseUp");
    EXPECT_FALSE(up.left);
    EXPECT_EQ(up.x, 50.0f);
    EXPECT_EQ(up.y, 25.0f);
}

TEST_F(WindowInputTest, CapturedMouseOutsideTheClientAreaGoesNegative)
{
    openZoomed();
    headless::mouseButton(window->handle(), 0, true, 100, 50);
    window->pumpMessages();  // the window takes the capture while handling the press
    // With capture, points beyond the client area still arrive and are scaled without clamping:
    // (-20, 50) becomes (-10, 25) and (900, 700) becomes (450, 350), past the 400 x 300 display.
    headless::mouseMove(window->handle(), -20, 50);
    headless::mouseMove(window->handle(), 900, 700);
    window->pumpMessages();
    ASSERT_EQ(listener.mice.size(), 3u);
    EXPECT_EQ(listener.mice[1].second.x, -10.0f);
    EXPECT_EQ(listener.mice[1].second.y, 25.0f);
    EXPECT_EQ(listener.mice[2].second.x, 450.0f);
    EXPECT_EQ(listener.mice[2].second.y, 350.0f);

    // Without capture, a move outside the client area does not arrive.
    headless::mouseButton(window->handle(), 0, false, 100, 50);
    window->pumpMessages();
    EXPECT_EQ(headless::capture(), nullptr);
    // Once the button is up and capture released, this move falls outside the window, so the count
    // stays at 4: down, two moves, up.
    headless::mouseMove(window->handle(), -20, 50);
    window->pumpMessages();
    EXPECT_EQ(listener.mice.size(), 4u);
}

TEST_F(WindowInputTest, CaptureIsHeldWhileAnyButtonIsDown)
{
    openWindowed();
    headless::startLog();
    const HWND h = window->handle();
    std::vector<HWND> captures;
    // Button 0 is left and button 1 is right, as the "L" then "LR" states below show.
    headless::mouseButton(h, 0, true, 10, 10);
    window->pumpMessages();
    captures.push_back(headless::capture());
    headless::mouseButton(h, 1, true, 10, 10);
    window->pumpMessages();
    captures.push_back(headless::capture());
    headless::mouseButton(h, 0, false, 10, 10);
    window->pumpMessages();
    captures.push_back(headless::capture());
    headless::mouseButton(h, 1, false, 10, 10);
    window->pumpMessages();
    captures.push_back(headless::capture());

    EXPECT_EQ(captures, (std::vector<HWND>{h, h, h, nullptr}));
    // Capture is set only on the first press and released only when the last button goes up, not
    // once per button.
    EXPECT_EQ(count("SetCapture"), 1);
    EXPECT_EQ(count("ReleaseCapture"), 1);
    std::vector<std::string> states;
    for (const auto& [name, m] : listener.mice) states.push_back(buttons(m));
    EXPECT_EQ(states, (std::vector<std::string>{"L", "LR", "R", ""}));
}

TEST_F(WindowInputTest, ZeroSizedClientAreaReportsZero)
{
    openWindowed();
    // Minimizing leaves a zero-sized client area, which the move below must handle without
    // dividing by zero.
    headless::clickMinimize(window->handle());
    window->pumpMessages();
    ASSERT_TRUE(IsIconic(window->handle()));
    // `SendMessageA` runs the window procedure at once, so no pump is needed before checking.
    SendMessageA(window->handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 7));
    ASSERT_EQ(listener.mice.size(), 1u);
    EXPECT_EQ(listener.mice[0].second.x, 0.0f);
    EXPECT_EQ(listener.mice[0].second.y, 0.0f);
}

TEST_F(WindowInputTest, WithoutListenerRequestsAndStateStillWork)
{
    openWindowed();
    // With no listener, capture, key state and owner requests must still work; only the listener
    // notifications are gone.
    window->setListener(nullptr);
    const HWND h = window->handle();
    headless::mouseButton(h, 0, true, 10, 10);
    window->pumpMessages();
    EXPECT_EQ(headless::capture(), h);
    headless::mouseButton(h, 0, false, 10, 10);
    headless::keyDown('A');
    window->pumpMessages();
    EXPECT_EQ(headless::capture(), nullptr);
    EXPECT_TRUE(window->keyIsDown('A'));

    // Escape gives `requestClose`, and Enter with Alt held gives `requestToggle`; the close button
    // below gives the second `requestClose`.
    headless::keyDown(VK_ESCAPE);
    headless::keyDown(VK_MENU);
    headless::keyDown(VK_RETURN);
    window->pumpMessages();
    headless::clickClose(h);
    window->pumpMessages();
    EXPECT_EQ(events, (Events{"requestClose", "requestToggle", "requestClose"}));
    EXPECT_FALSE(IsWindow(h));  // the default processing destroyed it
}

TEST_F(WindowInputTest, CloseButtonClosesWhateverTheListenerAnswers)
{
    openWindowed();
    // The listener refuses, yet the log shows the close still reaches the owner and the window is
    // destroyed.
    listener.closeResult = false;
    headless::clickClose(window->handle());
    window->pumpMessages();
    EXPECT_EQ(events, (Events{"close", "requestClose", "activate 0"}));
    EXPECT_FALSE(IsWindow(window->handle()));
}

TEST_F(WindowInputTest, AltF4ClosesThroughTheDefaultProcessing)
{
    openWindowed();
    headless::keyDown(VK_MENU);
    headless::keyDown(VK_F4);
    window->pumpMessages();
    // Alt (18) and F4 (115) reach the listener as ordinary keys before the default processing
    // turns Alt+F4 into a close.
    EXPECT_EQ(events, (Events{"keyDown 18", "keyPressed 18", "keyDown 115", "keyPressed 115", "close", "requestClose",
                              "activate 0"}));
}

TEST_F(WindowInputTest, HeldKeyGivesOneDownManyPressedOneUp)
{
    openWindowed();
    // The second argument counts auto-repeats: one press plus two repeats give three `keyPressed`,
    // but only the first gives `keyDown`.
    headless::keyDown('A', 2);
    headless::keyUp('A');
    window->pumpMessages();
    EXPECT_EQ(events, (Events{"keyDown 65", "keyPressed 65", "keyPressed 65", "keyPressed 65", "keyUp 65"}));
}

TEST_F(WindowInputTest, EscapeRequestsCloseBetweenDownAndPressed)
{
    openWindowed();
    headless::keyDown(VK_ESCAPE, 1);
    window->pumpMessages();
    // With one repeat, Escape yields two `keyPressed`, and the close request falls after `keyDown`
    // but before the first of them.
    EXPECT_EQ(events, (Events{"keyDown 27", "requestClose", "keyPressed 27", "keyPressed 27"}));
}

TEST_F(WindowInputTest, AltEnterTogglesAndHidesEnterFromTheListener)
{
    openWindowed();
    headless::keyDown(VK_MENU);
    // Alt is pumped and its events cleared, so only Enter's handling is compared.
    window->pumpMessages();
    events.clear();
    headless::keyDown(VK_RETURN, 1);
    headless::keyUp(VK_RETURN);
    window->pumpMessages();
    // Each Enter down and repeat toggles once and none reaches the listener, yet its release still
    // does as "keyUp 10"; Enter is not left marked as down.
    EXPECT_EQ(events, (Events{"requestToggle", "requestToggle", "keyUp 10"}));
    EXPECT_FALSE(window->keyIsDown(VK_RETURN));
}

TEST_F(WindowInputTest, AltEnterQueuedBeforeOnePumpTogglesOnce)
{
    // A fast Alt+Enter arrives as four keys at once; each sees the key state
    // that came with it, so Enter sees Alt held although Alt is up again
    // before Enter is handled.
    openWindowed();
    headless::keyDown(VK_MENU);
    headless::keyDown(VK_RETURN);
    headless::keyUp(VK_RETURN);
    headless::keyUp(VK_MENU);
    window->pumpMessages();
    // Alt's down and up are reported, Enter gives one toggle and its mapped release, and nothing
    // is pressed twice.
    EXPECT_EQ(events, (Events{"keyDown 18", "keyPressed 18", "requestToggle", "keyUp 10", "keyUp 18"}));
}

TEST_F(WindowInputTest, AltEnterMessageSaysAltWasHeldAlthoughItIsUpNow)
{
    // Where the key state is the machine's state of now (Windows, Wine), a
    // busy program handles the press after Alt went up; the message's
    // context bit still says Alt was held as Enter went down.
    openWindowed();
    // Low bits give a repeat count of 1, and bit 29 is the context code that marks Alt as held
    // when the key went down.
    const LPARAM altWasHeld = 1 | (LPARAM{1} << 29);
    PostMessageA(window->handle(), WM_SYSKEYDOWN, VK_RETURN, altWasHeld);
    window->pumpMessages();
    EXPECT_EQ(events, (Events{"requestToggle"}));
}

TEST_F(WindowInputTest, KeyReleasedElsewhereStaysDown)
{
    // Runs the same steps for a plain key and for Escape. The fixture's `SetUp` and `TearDown` run
    // once per test, so each round resets the desktop and destroys the window itself.
    for (const int key : {int{'A'}, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        headless::reset(1920, 1080);
        openWindowed();
        headless::keyDown(key);
        window->pumpMessages();
        headless::focusOtherWindow();
        // The window never sees this release, so its key state still holds the key as down.
        headless::keyUp(key);  // goes to the other window
        ShowWindow(window->handle(), SW_SHOW);
        window->pumpMessages();
        events.clear();
        headless::keyDown(key);
        window->pumpMessages();
        // Because the key is still held as down, the new press yields only `keyPressed`: no second
        // `keyDown`, and for Escape no `requestClose`.
        EXPECT_EQ(events, (Events{"keyPressed " + std::to_string(key)}));
        TearDown();
        window.reset();
    }
}

TEST_F(WindowInputTest, KeyTableHasTwelveExceptions)
{
    const auto& table = tovi::keyTable;
    // Pairs of a virtual key and the code the table gives it; the window test below shows four of
    // them arriving as the mapped codes.
    const std::pair<int, int> exceptions[] = {{13, 10},  {45, 155}, {46, 127}, {186, 59}, {187, 61}, {188, 44},
                                              {189, 108}, {190, 46}, {191, 47}, {219, 91}, {220, 92}, {221, 93}};
    int changed = 0;
    for (int k = 0; k < 256; ++k) {
        const auto it = std::find_if(std::begin(exceptions), std::end(exceptions), [k](auto e) { return e.first == k; });
        // Every key not listed must map to itself; the streamed message shows the first key whose
        // entry differs.
        EXPECT_EQ(table[k], it == std::end(exceptions) ? k : it->second) << k;
        // Counts all entries that differ from their index, so an extra mapping not in the list
        // also fails the test.
        changed += table[k] != k;
    }
    EXPECT_EQ(changed, 12);

    openWindowed();
    for (const int vk : {VK_RETURN, VK_OEM_MINUS, VK_INSERT, VK_DELETE}) {
        headless::keyDown(vk);
        headless::keyUp(vk);
    }
    window->pumpMessages();
    EXPECT_EQ(events, (Events{"keyDown 10", "keyPressed 10", "keyUp 10", "keyDown 108", "keyPressed 108", "keyUp 108",
                              "keyDown 155", "keyPressed 155", "keyUp 155", "keyDown 127", "keyPressed 127",
                              "keyUp 127"}));
}

TEST_F(WindowInputTest, ActivationTestsTheWholeWParam)
{
    openWindowed();
    ASSERT_TRUE(window->active());
    headless::focusOtherWindow();
    EXPECT_FALSE(window->active());
    // The low word is zero and only the high word is set, yet the window counts this as active
    // because it tests the whole `wParam` for nonzero.
    SendMessageA(window->handle(), WM_ACTIVATE, 0x10000, 0);  // only the high word set
    EXPECT_TRUE(window->active());
    EXPECT_EQ(events, (Events{"activate 0", "activate 1"}));
}

TEST_F(WindowInputTest, MessageFieldsAreReadAsTheirRulesSay)
{
    // Keys index the table by the low 8 bits only; menu commands compare the
    // whole wParam; WM_QUIT is taken as a close request.
    struct Case {
        UINT message;
        WPARAM wParam;
        Events expected;
    };
    // `0x1BE` has low byte `0xBE`, 190, which the table maps to 46; the bits above the low byte
    // are ignored for keys.
    const Case cases[] = {
        {WM_KEYDOWN, 0x1BE, {"keyDown 46", "keyPressed 46"}},  // the period key, 190
        {WM_KEYUP, 0x1BE, {"keyUp 46"}},
        {WM_SYSCOMMAND, 0x10003, {}},  // not "2x Zoom"
        {WM_QUIT, 0, {"close", "requestClose"}},
    };
    openWindowed();
    const RECT before = headless::windowRect(window->handle());
    for (const Case& c : cases) {
        events.clear();
        SendMessageA(window->handle(), c.message, c.wParam, 0);
        EXPECT_EQ(events, c.expected) << c.message << " " << c.wParam;
    }
    EXPECT_EQ(width(headless::windowRect(window->handle())), width(before));
    // The key up for the same low byte cleared the key, so state is kept under the low 8 bits as
    // well.
    EXPECT_FALSE(window->keyIsDown(0xBE));
}

TEST_F(WindowInputTest, ListenersSeeTheWrapperWhenThereIsOne)
{
    openWindowed();
    listener.displays.clear();
    tovi::DisplayBase wrapper;
    headless::keyDown('B');
    window->pumpMessages();
    // The `keyDown` and `keyPressed` for B came before this line with `&display`; the release
    // after it is reported with the wrapper.
    display.setWrapper(&wrapper);
    headless::keyUp('B');
    window->pumpMessages();
    EXPECT_EQ(listener.displays,
              (std::vector<tovi::DisplayInterface*>{&display, &display, static_cast<tovi::DisplayInterface*>(&wrapper)}));
    // Cleared while `wrapper` is still in scope, so the display does not keep a pointer to a
    // destroyed object.
    display.setWrapper(nullptr);
}

TEST_F(WindowInputTest, SetCursorOverClientAndFrame)
{
    struct Case {
        bool fullscreen;
        WORD hit;
        bool hidden;
    };
    const Case cases[] = {
        {false, HTCLIENT, false},  // the arrow
        {true, HTCLIENT, true},    // the blank pointer
        {true, HTCAPTION, false},  // the frame's pointer, from the default processing
        {false, HTLEFT, false},
    };
    create();
    for (const Case& c : cases) {
        if (c.fullscreen) {
            window->enterFullscreen();
        } else {
            window->enterWindowed();
        }
        // Setting the opposite cursor first means the check can pass only if the handler itself
        // changed the pointer.
        SetCursor(c.hidden ? window->arrowCursor() : window->blankCursor());  // start from the other one
        // The hit-test code goes in the low word and the mouse message in the high word, as
        // `WM_SETCURSOR` defines them.
        SendMessageA(window->handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window->handle()),
                     MAKELPARAM(c.hit, WM_MOUSEMOVE));
        EXPECT_EQ(headless::cursorHidden(), c.hidden) << c.fullscreen << " " << c.hit;
    }
}

TEST_F(WindowInputTest, FullscreenPumpHidesThePointerWhileActive)
{
    create();
    window->enterFullscreen();
    SetCursor(window->arrowCursor());
    // In fullscreen an active window's pump hides the pointer even though the arrow was just set;
    // once focus moves away, the pump leaves the arrow.
    window->pumpMessages();
    EXPECT_TRUE(headless::cursorHidden());
    headless::focusOtherWindow();
    SetCursor(window->arrowCursor());
    window->pumpMessages();
    EXPECT_FALSE(headless::cursorHidden());
}

TEST_F(WindowInputTest, PaintMessagesAskTheOwnerToPaint)
{
    openWindowed();
    // Invalidates the whole client area without erasing, so the next pump delivers `WM_PAINT`.
    InvalidateRect(window->handle(), nullptr, FALSE);
    window->pumpMessages();
    // The fake owner does not validate; the default processing does, so one paint.
    EXPECT_EQ(events, (Events{"paint"}));
}

}  // namespace
