#pragma once

// A picture handed to a window's client area, and the one mapping by which
// every host shows it.

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

// Rows of XRGB8888 pixels at the presenter's own size (bits 24-31 carry
// nothing and are ignored), shown in `destination`, a rectangle in client
// coordinates that may reach beyond the client area (the client area clips
// it). The rest of the client area is black, or, without `blackAround`,
// keeps what it showed. The pixels are borrowed: valid only during the call
// that hands the frame over.
struct PresentedFrame {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitchBytes = 0;
    RECT destination{};
    bool blackAround = true;
};

// Nearest-neighbour stretch: destination column i (0 <= i < W) shows frame
// column i * width / W, destination row j shows frame row j * height / H,
// products formed in 64 bits and divided toward zero. The column table is
// kept between frames and rebuilt only when the geometry changes, so that a
// frame allocates nothing.
class NearestStretch {
public:
    // Rows first..first+count-1 of the target show the same frame row.
    struct RowRun {
        LONG first;
        LONG count;
    };

    // Writes the frame's visible part into `target` (XRGB8888 rows `pitch`
    // bytes apart), with the client area's top-left corner at `origin` and
    // only pixels inside `clip` (target coordinates) written. Without
    // `writeRepeats` only the first row of each run is written, for a screen
    // that repeats rows itself; runs() says which.
    void draw(const PresentedFrame& frame, unsigned char* target, std::ptrdiff_t pitch, POINT origin, RECT clip,
              bool writeRepeats = true);
    // The runs of the last draw, top to bottom.
    const std::vector<RowRun>& runs() const { return runs_; }

private:
    std::vector<RowRun> runs_;
    std::vector<std::int32_t> columns_;
    int tableWidth_ = -1;
    long tableSpan_ = -1;
    long tableFirst_ = -1;
};

// The parts of `area` that `inner` does not cover: at most four rectangles
// (above, below, left, right), returned with their count.
struct Uncovered {
    std::array<RECT, 4> parts{};
    int count = 0;
};
Uncovered uncovered(RECT area, RECT inner);

}  // namespace desktop
