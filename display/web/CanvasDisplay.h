#pragma once

#include "display/DisplayBase.h"
#include "display/DisplayListener.h"
#include "display/Keyboard.h"

#include <cstdint>
#include <vector>

namespace tovi {

class PixelConverter;

// A display in a web page: a <canvas> of the display's size. Windowed, the
// page shows it at its own size, pixels kept square and crisp, and the
// canvas's menu (right click, Shift+F10, the Menu key) offers the whole zooms
// that fit and fullscreen, as the desktop's system menu does; a chosen zoom
// that no longer fits gives way to the largest one that does. Fullscreen, the
// browser's Fullscreen API stretches it to the screen with its aspect kept and
// black bars. Input waits in the page until the next update, so listener
// events arrive nested inside update, as on the desktop; Escape closes,
// Alt+Enter or a double click switches the output.
class CanvasDisplay : public DisplayBase, private KeyRequests {
public:
    CanvasDisplay();
    ~CanvasDisplay() override;

    bool open(const char* title, int width, int height, OutputMode output, PixelMode mode) override;
    void close() override;
    bool refresh(const IntPixel* intPixels, const FloatPixel* floatPixels) override;
    void reset() override;
    bool windowed() override;
    bool fullscreen() override;

private:
    void pumpEvents();
    void requestToggle() override { toggleRequested = true; }
    void requestClose() override { closeRequested = true; }
    Keyboard::Receivers keyReceivers() { return {listener(), listenerDisplay(), this}; }
    void mouseEvent(int kind, const std::int32_t* fields);
    DisplayInterface* listenerDisplay();
    void present(const IntPixel* intPixels, const FloatPixel* floatPixels);

    int canvasId = 0;
    // The frame as the canvas takes it: RGBA bytes, alpha 255. Sized at open.
    std::vector<std::uint32_t> picture;
    PixelConverter* floatRows;
    PixelConverter* intRows;
    Keyboard keyboard;
    Mouse mouse{};
    bool closeRequested = false;
    bool toggleRequested = false;
};

} // namespace tovi
