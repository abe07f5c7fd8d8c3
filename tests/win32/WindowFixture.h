/*
 * Provides a gtest fixture whose callbacks and listener hold the same `events` vector by
 * reference, so one list shows how owner requests and listener notifications interleave. `SetUp`
 * gives every test a fresh 1920 x 1080 headless screen. `create` opens the `DisplayBase` before
 * building the window against it. `openWindowed` goes further and leaves an empty log. The
 * listener also keeps, in arrival order, each mouse state and the display pointer it was handed,
 * which tests check beside `events`.
 */
#pragma once

// A DisplayWindow on the headless desktop, with callbacks and a listener that
// write what they are told into one ordered event list.

#include "display/DisplayBase.h"
#include "display/DisplayListener.h"
#include "display/win32/DisplayWindow.h"
#include "display/win32/WindowCallbacks.h"
#include "headless/HeadlessDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Each callback appends its own name; the three `bool` callbacks answer true, so the window always
// sees success from the owner.
class RecordingCallbacks : public tovi::WindowCallbacks {
public:
    explicit RecordingCallbacks(std::vector<std::string>& events) : events_(events) {}
    bool paint() override { events_.push_back("paint"); return true; }
    bool fullscreen() override { events_.push_back("fullscreen"); return true; }
    bool windowed() override { events_.push_back("windowed"); return true; }
    void requestToggle() override { events_.push_back("requestToggle"); }
    void requestClose() override { events_.push_back("requestClose"); }

private:
    std::vector<std::string>& events_;
};

class RecordingListener : public tovi::DisplayListener {
public:
    explicit RecordingListener(std::vector<std::string>& events) : events_(events) {}
    void onKeyDown(tovi::DisplayInterface* d, int key) override { record(d, "keyDown " + std::to_string(key)); }
    void onKeyPressed(tovi::DisplayInterface* d, int key) override { record(d, "keyPressed " + std::to_string(key)); }
    void onKeyUp(tovi::DisplayInterface* d, int key) override { record(d, "keyUp " + std::to_string(key)); }
    void onMouseButtonDown(tovi::DisplayInterface* d, tovi::Mouse m) override { mouse(d, "mouseDown", m); }
    void onMouseButtonUp(tovi::DisplayInterface* d, tovi::Mouse m) override { mouse(d, "mouseUp", m); }
    void onMouseMove(tovi::DisplayInterface* d, tovi::Mouse m) override { mouse(d, "mouseMove", m); }
    void onActivate(tovi::DisplayInterface* d, bool active) override { record(d, active ? "activate 1" : "activate 0"); }
    // Records the close first and then answers with `closeResult`, so a test can set false to see
    // what the window does when the listener refuses.
    bool onClose(tovi::DisplayInterface* d) override { record(d, "close"); return closeResult; }

    // One entry per mouse notification, in the same order as their names appear in `events`.
    std::vector<std::pair<std::string, tovi::Mouse>> mice;
    // Grows by one per listener notification of any kind, so it lines up with the listener's
    // entries in `events` but not with the callback entries mixed among them.
    std::vector<tovi::DisplayInterface*> displays;
    bool closeResult = true;

private:
    // Pushes the display and the event name together so `displays` and the listener's events stay
    // in step.
    void record(tovi::DisplayInterface* d, std::string event)
    {
        displays.push_back(d);
        events_.push_back(std::move(event));
    }
    void mouse(tovi::DisplayInterface* d, const char* name, tovi::Mouse m)
    {
        // The mouse state is kept here because `events` holds only the name, not the coordinates
        // or buttons.
        mice.emplace_back(name, m);
        record(d, name);
    }
    std::vector<std::string>& events_;
};

class WindowTest : public ::testing::Test {
protected:
    // Runs before each test so that capture, focus, menus and the call log from an earlier test do
    // not carry over.
    void SetUp() override { headless::reset(1920, 1080); }

    // The window destroys its Win32 window and cursor itself.
    void TearDown() override { window.reset(); }

    // The window takes the display's size, as from the owning display's open.
    tovi::DisplayWindow& create(int width = 400, int height = 300)
    {
        // The display must be open first because the window reads its size from the display when
        // it is built.
        display.open("tovi", width, height, tovi::OutputWindowed, tovi::ModeFloat);
        window = std::make_unique<tovi::DisplayWindow>(&display, &callbacks, "tovi");
        window->setListener(&listener);
        return *window;
    }

    // Windowed, shown and active, as after the display's first refresh.
    tovi::DisplayWindow& openWindowed(int width = 400, int height = 300)
    {
        create(width, height);
        window->enterWindowed();
        ShowWindow(window->handle(), SW_SHOW);
        // The pump handles the show and activation messages so their listener events land before
        // the clear.
        window->pumpMessages();
        // Clearing here means a test's expected list starts with its own input only.
        events.clear();
        return *window;
    }

    // The items the window owns (identifiers 1 to 10), in menu order.
    std::vector<UINT_PTR> ownedItems() const
    {
        std::vector<UINT_PTR> ids;
        for (const headless::MenuEntry& e : headless::menuItems(window->handle())) {
            // Separators have id 0 and system menu commands use values from 0xF000 up, so both are
            // left out; `systemItems` keeps exactly the complement.
            if (e.id != 0 && e.id < 0xF000) {
                ids.push_back(e.id);
            }
        }
        return ids;
    }

    std::vector<headless::MenuEntry> systemItems() const
    {
        std::vector<headless::MenuEntry> items;
        for (const headless::MenuEntry& e : headless::menuItems(window->handle())) {
            if (e.id == 0 || e.id >= 0xF000) {
                items.push_back(e);
            }
        }
        return items;
    }

    static LONG width(const RECT& r) { return r.right - r.left; }
    static LONG height(const RECT& r) { return r.bottom - r.top; }

    // Declared before `callbacks` and `listener` so it is constructed before they bind their
    // references to it.
    std::vector<std::string> events;
    RecordingCallbacks callbacks{events};
    RecordingListener listener{events};
    tovi::DisplayBase display;
    // Declared last, so it is destroyed first if `TearDown` has not already reset it, while the
    // display and recorders it points at still exist.
    std::unique_ptr<tovi::DisplayWindow> window;
};
