// The window's layouts, placement and system menu on the headless desktop.
#include "WindowFixture.h"

#include <algorithm>

namespace {

using Ids = std::vector<UINT_PTR>;

TEST_F(WindowTest, ConstructionThenWindowedGivesCentredHiddenExactClientArea)
{
    // Before enterWindowed the outer rectangle is 400 x 300; only enterWindowed fits the frame
    // around a 400 x 300 client area.
    tovi::DisplayWindow& w = create();
    ASSERT_NE(w.handle(), nullptr);
    const RECT before = headless::windowRect(w.handle());
    EXPECT_EQ(width(before), 400);
    EXPECT_EQ(height(before), 300);

    w.enterWindowed();
    const RECT client = headless::clientRect(w.handle());
    const RECT outer = headless::windowRect(w.handle());
    EXPECT_EQ(width(client), 400);
    EXPECT_EQ(height(client), 300);
    // Centred on 1920 x 1080 by halving the spare space with >> 1, which rounds down.
    EXPECT_EQ(outer.left, (1920 - width(outer)) >> 1);
    EXPECT_EQ(outer.top, (1080 - height(outer)) >> 1);
    // enterWindowed leaves the window hidden, with plain WS_OVERLAPPEDWINDOW as its style.
    EXPECT_FALSE(headless::visible(w.handle()));
    EXPECT_EQ(headless::style(w.handle()), static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(headless::cursor(), w.arrowCursor());
    EXPECT_TRUE(w.centered());
    EXPECT_EQ(w.windowedMode(), 1);
}

TEST_F(WindowTest, OwnedMenuItemsFollowTheScreenSize)
{
    struct Case {
        int screenWidth, screenHeight;
        Ids beforeCenter, afterCenter;
    };
    // Which zoom items exist depends on the screen, as the case comments work out; centring
    // removes 9 and 10 in every case.
    const Case cases[] = {
        {1920, 1080, {1, 2, 3, 6, 8, 9, 10}, {1, 2, 3, 6, 8}},        // 4 x 300 = 1200 is not below 1080
        {1600, 1200, {1, 2, 3, 6, 8, 9, 10}, {1, 2, 3, 6, 8}},        // 4 x 400 = 1600 is not below 1600
        {3840, 2400, {1, 2, 3, 4, 6, 8, 9, 10}, {1, 2, 3, 4, 6, 8}},  // 8x never fits here
        {800, 600, {1, 2, 6, 8, 9, 10}, {1, 2, 6, 8}},                // 2x is not strictly below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        headless::reset(c.screenWidth, c.screenHeight);
        create();
        EXPECT_EQ(ownedItems(), c.beforeCenter);
        window->center();
        EXPECT_EQ(ownedItems(), c.afterCenter);
        // Each case tears down and drops its window itself, so the next case can reset the screen
        // and create again.
        TearDown();
        window.reset();
    }
}

TEST_F(WindowTest, OwnedItemsCarryTheirTexts)
{
    create();
    std::vector<headless::MenuEntry> owned;
    for (const headless::MenuEntry& e : headless::menuItems(window->handle())) {
        // Only nonzero ids below 0xF000 are taken as the window's own items.
        if (e.id != 0 && e.id < 0xF000) owned.push_back(e);
    }
    // Entries with true and empty text are the separators 1, 6 and 9.
    const std::vector<headless::MenuEntry> expected = {
        {1, true, ""},  {2, false, "Original Size"}, {3, false, "2x Zoom"}, {6, true, ""},
        {8, false, "Fullscreen"}, {9, true, ""},     {10, false, "Center"},
    };
    EXPECT_EQ(owned, expected);
}

TEST_F(WindowTest, FullscreenCoversTheScreenOrTheLargerDisplay)
{
    // A 2000 x 1000 display on a 1920 x 1080 screen: fullscreen takes the larger width and the
    // larger height, 2000 x 1080, from the top-left.
    tovi::DisplayWindow& w = create(2000, 1000);
    w.enterFullscreen();
    const RECT r = headless::windowRect(w.handle());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(width(r), 2000);
    EXPECT_EQ(height(r), 1080);
    EXPECT_EQ(headless::style(w.handle()), static_cast<DWORD>(0x80880000L | WS_VISIBLE));
    EXPECT_TRUE(headless::visible(w.handle()));
    EXPECT_EQ(headless::activeWindow(), w.handle());
    EXPECT_TRUE(w.active());  // WM_ACTIVATE arrived inside enterFullscreen
    EXPECT_TRUE(headless::cursorHidden());
    EXPECT_EQ(w.windowedMode(), 0);
    // Fullscreen keeps only 6 and 7, and "Windowed" is the last entry of the whole menu.
    EXPECT_EQ(ownedItems(), (Ids{6, 7}));
    EXPECT_EQ(headless::menuItems(w.handle()).back().text, "Windowed");
}

TEST_F(WindowTest, MaximizedOrMinimizedWindowDropsTheZoomItems)
{
    for (const bool maximize : {true, false}) {
        SCOPED_TRACE(maximize ? "maximized" : "minimized");
        headless::reset(1920, 1080);
        openWindowed();
        if (maximize) {
            headless::clickMaximize(window->handle());
        } else {
            headless::clickMinimize(window->handle());
        }
        window->pumpMessages();
        EXPECT_EQ(ownedItems(), (Ids{6, 8}));  // centred, so no "Center"
        headless::clickRestore(window->handle());
        window->pumpMessages();
        // Restoring brings the zoom items back; the window is still centred, so 9 and 10 stay
        // away.
        EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8}));
        TearDown();
        window.reset();
    }
}

TEST_F(WindowTest, CenteringAMaximizedWindowKeepsItMaximized)
{
    openWindowed();
    // Moving off centre brings 9 and 10 in.
    headless::dragCaption(window->handle(), 10, 10);
    headless::clickMaximize(window->handle());
    window->pumpMessages();
    EXPECT_EQ(ownedItems(), (Ids{6, 8, 9, 10}));
    // Command 10 (Center) sent straight to the window: it stays maximized at left 0 yet counts as
    // centred, so 9 and 10 go.
    SendMessageA(window->handle(), WM_SYSCOMMAND, 10, 0);
    EXPECT_TRUE(IsZoomed(window->handle()));
    EXPECT_EQ(headless::windowRect(window->handle()).left, 0);
    EXPECT_EQ(ownedItems(), (Ids{6, 8}));
}

TEST_F(WindowTest, RebuildingKeepsOneCopyOfEachItemAndTheSystemItems)
{
    create();
    const std::vector<headless::MenuEntry> system = systemItems();
    // The seven system entries, kept to compare against after the rebuilds.
    ASSERT_EQ(system.size(), 7u);
    for (int i = 0; i < 50; ++i) {
        window->updateSystemMenu();
    }
    window->enterFullscreen();
    window->enterWindowed();
    headless::dragCaption(window->handle(), 10, 10);
    for (int i = 0; i < 5; ++i) {
        window->updateSystemMenu();
    }
    // Fifty rebuilds, a mode round trip, a drag and five more rebuilds leave one copy of each of
    // the seven own items, and the system items unchanged.
    EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8, 9, 10}));
    EXPECT_EQ(systemItems(), system);
    EXPECT_EQ(headless::menuItems(window->handle()).size(), system.size() + 7);
}

TEST_F(WindowTest, CenterClampsAtTheTopLeftAndRoundsDown)
{
    struct Case {
        int w, h, x, y;
    };
    // For 1819 x 979, (1920 - 1819) / 2 = 50.5 and (1080 - 979) / 2 = 50.5 both round down to 50;
    // at 2000 x 1200 the position would go negative and is clamped to 0, 0.
    const Case cases[] = {
        {2000, 1200, 0, 0},               // larger than the screen
        {1920 - 101, 1080 - 101, 50, 50}, // odd difference
        {1920 - 100, 1080 - 100, 50, 50},
    };
    create();
    for (const Case& c : cases) {
        SetWindowPos(window->handle(), nullptr, 7, 9, c.w, c.h, SWP_NOZORDER);
        window->center();
        const RECT r = headless::windowRect(window->handle());
        EXPECT_EQ(r.left, c.x) << c.w;
        EXPECT_EQ(r.top, c.y) << c.h;
        EXPECT_EQ(width(r), c.w);
        EXPECT_EQ(height(r), c.h);
    }
}

TEST_F(WindowTest, ZoomNearTheTopLeftGrowsRightAndDown)
{
    openWindowed();
    // At the top-left corner, zooming keeps left and top and grows right and down.
    SetWindowPos(window->handle(), nullptr, 0, 0, 408, 328, SWP_NOZORDER);
    window->zoom(2.0f);
    RECT r = headless::windowRect(window->handle());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(width(headless::clientRect(window->handle())), 800);
    EXPECT_EQ(height(headless::clientRect(window->handle())), 600);

    // 8x gives a client area 3200 wide, wider than the screen and not reduced to fit.
    window->zoom(8.0f);  // past the screen edges
    r = headless::windowRect(window->handle());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(width(headless::clientRect(window->handle())), 3200);
    EXPECT_GT(r.right, 1920);
}

TEST_F(WindowTest, OriginalSizeAfterBorderDragKeepsTheCentre)
{
    openWindowed();
    // After the drag the client area is 501 wide.
    headless::dragBorder(window->handle(), WMSZ_BOTTOMRIGHT, 101, 51);
    const RECT dragged = headless::windowRect(window->handle());
    ASSERT_EQ(width(headless::clientRect(window->handle())), 501);
    EXPECT_EQ(events, (std::vector<std::string>{"paint"}));  // WM_SIZING repaints

    window->zoom(1.0f);
    const RECT r = headless::windowRect(window->handle());
    const RECT client = headless::clientRect(window->handle());
    EXPECT_EQ(width(client), 400);
    EXPECT_EQ(height(client), 300);
    // zoom(1.0f) returns to 400 x 300 around the dragged rectangle's centre; integer division
    // rounds each half down.
    EXPECT_EQ(r.left, (dragged.left + dragged.right) / 2 - width(r) / 2);
    EXPECT_EQ(r.top, (dragged.top + dragged.bottom) / 2 - height(r) / 2);
}

TEST_F(WindowTest, ZoomCommandResizesAndRebuildsTheMenu)
{
    openWindowed();
    // A caption drag away from the centre brings 9 and 10 in.
    headless::dragCaption(window->handle(), -300, -200);
    ASSERT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8, 9, 10}));
    // Item 3 zooms to 2x, 800 x 600, once pumpMessages delivers the command.
    headless::chooseMenuItem(window->handle(), 3);
    window->pumpMessages();
    EXPECT_EQ(width(headless::clientRect(window->handle())), 800);
    EXPECT_EQ(height(headless::clientRect(window->handle())), 600);
    EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8, 9, 10}));  // zoom leaves "centered" alone

    headless::chooseMenuItem(window->handle(), 10);
    window->pumpMessages();
    EXPECT_TRUE(window->centered());
    EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8}));
}

TEST_F(WindowTest, OnlyTheUsersDragBringsCenterBack)
{
    openWindowed();
    ASSERT_TRUE(window->centered());
    // A move by the program, with SWP_NOSIZE, leaves the window counted as centred.
    SetWindowPos(window->handle(), nullptr, 10, 10, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    window->pumpMessages();
    EXPECT_TRUE(window->centered());
    EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8}));

    headless::dragCaption(window->handle(), 25, 5);
    EXPECT_FALSE(window->centered());
    EXPECT_EQ(ownedItems(), (Ids{1, 2, 3, 6, 8, 9, 10}));
}

TEST_F(WindowTest, MenuSwitchCommandsReachTheCallbacks)
{
    openWindowed();
    headless::chooseMenuItem(window->handle(), 8);
    headless::chooseMenuItem(window->handle(), 7);
    headless::chooseMenuItem(window->handle(), 6);  // a separator: nothing
    window->pumpMessages();
    // Commands arrive at the callbacks in the order chosen, once pumpMessages runs.
    EXPECT_EQ(events, (std::vector<std::string>{"fullscreen", "windowed"}));
}

TEST_F(WindowTest, SecondWindowOfTheSameTitleGetsNoHandle)
{
    create();
    // Same title as the first window, so construction yields a null handle; the blank cursor is
    // made even so.
    tovi::DisplayWindow second(&display, &callbacks, "tovi");
    EXPECT_EQ(second.handle(), nullptr);
    EXPECT_NE(second.blankCursor(), nullptr);
    second.pumpMessages();  // harmless without a handle
}

}  // namespace
