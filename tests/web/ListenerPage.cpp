// A page with a display and a listener that writes down what reaches it, for
// the browser test of the canvas display's input: one line per event, read
// by the test through toviListenerLog.
#include <tovi/Display.h>

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class EventLog final : public tovi::DisplayListener {
public:
    void onKeyDown(tovi::DisplayInterface*, int key) override { add("down " + std::to_string(key)); }
    void onKeyUp(tovi::DisplayInterface*, int key) override { add("up " + std::to_string(key)); }
    void onMouseButtonDown(tovi::DisplayInterface*, tovi::Mouse mouse) override { add("press", mouse); }
    void onMouseButtonUp(tovi::DisplayInterface*, tovi::Mouse mouse) override { add("release", mouse); }
    void onOpen(tovi::DisplayInterface* display) override { add("open " + std::to_string(display->width())); }

    std::string text;

private:
    void add(const std::string& line) { text += line + "\n"; }
    void add(const char* what, tovi::Mouse mouse)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%s %d%d%d %.1f %.1f", what, mouse.left, mouse.middle, mouse.right,
                      static_cast<double>(mouse.x), static_cast<double>(mouse.y));
        add(line);
    }
};

EventLog events;
tovi::Display* display = nullptr;
std::vector<tovi::IntPixel> frame(200 * 100, 0x00336699u);

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* toviListenerLog()
{
    return events.text.c_str();
}

int main()
{
    static tovi::Display shown("listener", 200, 100, tovi::OutputWindowed, tovi::ModeInteger);
    display = &shown;
    display->setListener(&events);
    // Opened again, so that the listener hears the open.
    display->open("listener", 200, 100, tovi::OutputWindowed, tovi::ModeInteger);
    emscripten_set_main_loop([] {
        if (display->isOpen()) {
            display->update(frame.data());
        } else {
            events.text += "closed\n";
            emscripten_cancel_main_loop();
        }
    }, 0, true);
}
