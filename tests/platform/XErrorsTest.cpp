// A window destroyed by another client between a query and the request that
// uses it fails that request with BadWindow; the SDL2 host lives on, while
// every other X error still reaches the handler that was there before.
#include "sdl2/XErrors.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

// After gtest: Xlib defines None, a name gtest uses.
#include <X11/Xlib.h>

namespace {

int errorsPassedOn = 0;

int countingHandler(Display*, XErrorEvent*)
{
    ++errorsPassedOn;
    return 0;
}

TEST(XErrorsTest, BadWindowIsDroppedAndOtherErrorsGoToTheHandlerBefore)
{
    if (!e2e::XServer::available()) {
        GTEST_SKIP() << "Xvfb or the X tools are missing";
    }
    e2e::XServer server(320, 240);
    ASSERT_TRUE(server.ready());
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(countingHandler);
    sdlhost::tolerateVanishedWindows();
    sdlhost::tolerateVanishedWindows(); // twice: still one handler before ours

    // A frame window that its window manager has just destroyed.
    const Window frame = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, frame);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, frame, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSync(display, False);
    EXPECT_EQ(errorsPassedOn, 0);

    // An atom that does not exist: BadAtom, not ours to drop.
    XFree(XGetAtomName(display, static_cast<Atom>(0x7FFFFFF)));
    XSync(display, False);
    EXPECT_EQ(errorsPassedOn, 1);

    XCloseDisplay(display);
    XSetErrorHandler(nullptr);
}

}  // namespace
