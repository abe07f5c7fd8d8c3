#pragma once

#include <cstdint>

// The page side of a canvas display, written in JavaScript (Canvas.js). A
// canvas is known by a positive handle; 0 is none.
extern "C" {

// Makes a canvas of width x height pixels in the page's display place (the
// element with id "tovi-display", or the body) and sets the page title.
// fullscreen asks for the Fullscreen API at once, which the browser grants
// only inside a user gesture. Returns 0 when no canvas can be made.
int toviCanvasOpen(const char* title, int width, int height, int fullscreen);
void toviCanvasClose(int canvas);
// Shows width x height RGBA pixels (alpha 255) that lie at `pixels`.
void toviCanvasPresent(int canvas, const std::uint32_t* pixels);
// Asks for fullscreen (1) or the page (0); the answer comes as an event.
void toviCanvasSetFullscreen(int canvas, int fullscreen);
// Takes the oldest input event into fields[0..4]; returns its kind, or 0 when
// none is waiting.
int toviCanvasNextEvent(int canvas, std::int32_t* fields);

}

namespace tovi::canvas {

// The kinds toviCanvasNextEvent returns, and what each puts into its fields.
enum EventKind : int {
    EventNone = 0,
    EventKeyDown = 1,        // virtual-key code, Alt held
    EventKeyUp = 2,          // virtual-key code
    EventMouseDown = 3,      // button (0 left, 1 middle, 2 right), x, y (display pixels x 256)
    EventMouseUp = 4,        // as EventMouseDown
    EventMouseMove = 5,      // -, x, y
    EventActivate = 6,       // 1 active, 0 not
    EventToggle = 7,         // the user asked to switch output (double click)
    EventFullscreenLeft = 8, // the browser left fullscreen by itself (Escape, F11)
};

// Mouse positions travel as fixed point with 8 fraction bits.
constexpr float mouseScale = 256.0f;

} // namespace tovi::canvas
