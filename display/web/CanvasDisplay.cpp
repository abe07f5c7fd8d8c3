/*
 * Shows frames in a browser canvas and turns the page's queued input into listener calls. open
 * creates the canvas through the JavaScript bridge and sizes the picture buffer. Each refresh
 * first acts on close and output-switch requests left by earlier events, then drains the page's
 * event queue, then converts the frame row by row into picture and hands it to the page. Close and
 * toggle requests only set flags, so the change happens at the start of a later refresh rather
 * than inside the event that asked for it. reset is the one teardown path, reached from close, the
 * destructor and failed opens.
 */
#include "display/web/CanvasDisplay.h"

#include "display/PixelConverter.h"
#include "display/PixelFormat.h"
#include "display/web/CanvasBridge.h"

#include <cstddef>

namespace tovi {

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

} // namespace

// Both converters are looked up once here and kept for every present.
CanvasDisplay::CanvasDisplay()
    // The canvas takes bytes red, green, blue, alpha: XBGR8888 with the top byte set.
    : floatRows(findConverter(XBGRFFFF, XBGR8888)), intRows(findConverter(XRGB8888, XBGR8888))
{
}

CanvasDisplay::~CanvasDisplay()
{
    close();
}

bool CanvasDisplay::open(const char* title, int width, int height, OutputMode output, PixelMode mode)
{
    DisplayBase::open(title, width, height, output, mode);
    // A zero or negative size leaves no canvas made; close undoes what the base open recorded, and
    // false is returned.
    if (width <= 0 || height <= 0) {
        close();
        return false;
    }
    canvasId = toviCanvasOpen(this->title(), width, height, output == OutputFullscreen ? 1 : 0);
    if (canvasId == 0) {
        close();
        return false;
    }
    // The product is taken in size_t, so a large width times height does not overflow int; 640 x
    // 480 gives 307200 words, each starting opaque.
    picture.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), opaque);
    // Only opens that are not fullscreen set the output to windowed here; a fullscreen request
    // keeps what the base open recorded.
    if (output != OutputFullscreen) {
        setOutput(OutputWindowed);
    }
    // onOpen comes after the canvas and picture exist, and it goes to the wrapper when there is
    // one.
    if (DisplayListener* receiver = listener()) {
        receiver->onOpen(listenerDisplay());
    }
    return true;
}

void CanvasDisplay::close()
{
    reset();
}

void CanvasDisplay::reset()
{
    // Since canvasId is zeroed below, a second close, or the destructor after a close, makes no
    // further toviCanvasClose call.
    if (canvasId != 0) {
        toviCanvasClose(canvasId);
    }
    DisplayBase::reset();
    canvasId = 0;
    picture.clear();
    keyboard.clear();
    // The flags are cleared as well, so a reopened display does not act on a close or toggle left
    // from before.
    mouse = Mouse{};
    closeRequested = false;
    toggleRequested = false;
}

bool CanvasDisplay::windowed()
{
    // The page is asked only while a canvas exists; the base records the mode either way.
    if (canvasId != 0) {
        toviCanvasSetFullscreen(canvasId, 0);
    }
    return DisplayBase::windowed();
}

bool CanvasDisplay::fullscreen()
{
    if (canvasId != 0) {
        toviCanvasSetFullscreen(canvasId, 1);
    }
    return DisplayBase::fullscreen();
}

bool CanvasDisplay::refresh(const IntPixel* intPixels, const FloatPixel* floatPixels)
{
    // A close asked for during an earlier pump takes effect here, before any presenting, and
    // refresh returns false.
    if (closeRequested) {
        close();
        return false;
    }
    // The toggle is handled before pumping, so a toggle raised by this pump waits for the next
    // refresh.
    if (toggleRequested) {
        toggleRequested = false;
        if (output() == OutputFullscreen) {
            windowed();
        } else {
            fullscreen();
        }
    }
    pumpEvents();
    // A listener may close the display during pumpEvents, so the handle is checked again before
    // presenting.
    if (canvasId != 0) {
        present(intPixels, floatPixels);
    }
    return true;
}

void CanvasDisplay::present(const IntPixel* intPixels, const FloatPixel* floatPixels)
{
    // When both pointers are given, the float pixels are used.
    const PixelConverter* rows = floatPixels != nullptr ? floatRows : intRows;
    const auto* source = floatPixels != nullptr ? static_cast<const void*>(floatPixels) : intPixels;
    // Rows are taken as tightly packed: row y starts y * width * pitch bytes in, so with width 320
    // and int pixels, row 2 starts at byte 2560.
    const std::size_t sourcePitch = floatPixels != nullptr ? sizeof(FloatPixel) : sizeof(IntPixel);
    const auto rowLength = static_cast<std::uint32_t>(width());
    rows->begin();
    for (int y = 0; y < height(); ++y) {
        std::uint32_t* row = picture.data() + static_cast<std::size_t>(y) * rowLength;
        rows->convert(static_cast<const unsigned char*>(source) + static_cast<std::size_t>(y) * rowLength * sourcePitch,
                      row, rowLength);
        // The converters leave the top byte 0, which a canvas reads as transparent.
        for (std::uint32_t x = 0; x < rowLength; ++x) {
            row[x] |= opaque;
        }
    }
    rows->end();
    // The page gets the whole picture only after every row has been converted and made opaque.
    toviCanvasPresent(canvasId, picture.data());
}

void CanvasDisplay::pumpEvents()
{
    // Sized for the five fields the bridge fills.
    std::int32_t fields[5];
    // A listener may close the display from an event; stop when it has.
    while (canvasId != 0) {
        // Each call takes one event; EventNone ends the pump.
        const int kind = toviCanvasNextEvent(canvasId, fields);
        switch (kind) {
        case canvas::EventNone:
            return;
        case canvas::EventKeyDown:
            // fields[1] carries whether Alt was held.
            keyboard.press(fields[0], fields[1] != 0, keyReceivers());
            break;
        case canvas::EventKeyUp:
            keyboard.release(fields[0], keyReceivers());
            break;
        case canvas::EventMouseDown:
        case canvas::EventMouseUp:
        case canvas::EventMouseMove:
            mouseEvent(kind, fields);
            break;
        case canvas::EventActivate:
            if (DisplayListener* receiver = listener()) {
                receiver->onActivate(listenerDisplay(), fields[0] != 0);
            }
            break;
        case canvas::EventToggle:
            // The switch itself happens in a later refresh, at the toggle step before pumping.
            toggleRequested = true;
            break;
        case canvas::EventFullscreenLeft:
            // Only the base is updated, so no fullscreen request is sent back to a browser that
            // has already left fullscreen.
            DisplayBase::windowed();
            break;
        // Unknown kinds are skipped and pumping goes on.
        default:
            break;
        }
    }
}

void CanvasDisplay::mouseEvent(int kind, const std::int32_t* fields)
{
    // A button number outside 0 to 2 changes no button, but the position is still updated and the
    // listener still called.
    bool* buttons[] = {&mouse.left, &mouse.middle, &mouse.right};
    if (kind != canvas::EventMouseMove && fields[0] >= 0 && fields[0] < 3) {
        *buttons[fields[0]] = kind == canvas::EventMouseDown;
    }
    // Positions are fixed point with 8 fraction bits: 2560 becomes 10.0 and 384 becomes 1.5.
    mouse.x = static_cast<float>(fields[1]) / canvas::mouseScale;
    mouse.y = static_cast<float>(fields[2]) / canvas::mouseScale;
    DisplayListener* receiver = listener();
    if (receiver == nullptr) {
        return;
    }
    if (kind == canvas::EventMouseDown) {
        receiver->onMouseButtonDown(listenerDisplay(), mouse);
    } else if (kind == canvas::EventMouseUp) {
        receiver->onMouseButtonUp(listenerDisplay(), mouse);
    } else {
        receiver->onMouseMove(listenerDisplay(), mouse);
    }
}

DisplayInterface* CanvasDisplay::listenerDisplay()
{
    // Listeners see the wrapper when one is set, and this display otherwise.
    DisplayInterface* owner = wrapper();
    return owner != nullptr ? owner : this;
}

} // namespace tovi
