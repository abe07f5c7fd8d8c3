// The mapping from a presented frame to the pixels of a client area.

#include "desktop/PresentedFrame.h"

#include <algorithm>
#include <cstring>

namespace desktop {

// Stretches the frame to its destination by nearest neighbour, offset by origin in the target and
// cut to clip. runs_ records each written row, with the repeats that follow it counted in that
// row's run. When writeRepeats is false, repeated rows are counted but their bytes are not
// written.
void NearestStretch::draw(const PresentedFrame& frame, unsigned char* target, std::ptrdiff_t pitch, POINT origin, RECT clip,
                          bool writeRepeats)
{
    runs_.clear();  // keeps its capacity: no allocation once the sizes settle
    const RECT& d = frame.destination;
    const long spanX = static_cast<long>(d.right) - d.left;
    const long spanY = static_cast<long>(d.bottom) - d.top;
    // An empty frame or destination draws nothing and leaves runs_ empty.
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || spanX <= 0 || spanY <= 0) {
        return;
    }
    // The destination in target coordinates, and its columns and rows inside the clip.
    const long left = static_cast<long>(origin.x) + d.left;
    const long top = static_cast<long>(origin.y) + d.top;
    // Example: left -10, clip 0..50 and span 100 give columns 10..60 of the destination, which
    // land on target x 0..50.
    const long firstColumn = std::max(0L, clip.left - left);
    const long endColumn = std::min(spanX, clip.right - left);
    const long firstRow = std::max(0L, clip.top - top);
    const long endRow = std::min(spanY, clip.bottom - top);
    if (firstColumn >= endColumn || firstRow >= endRow) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(endColumn - firstColumn);
    const std::size_t rowBytes = count * 4;
    // Same width: frame rows are copied as they are.
    const bool straight = spanX == frame.width;
    // The column table is kept between calls and rebuilt only when the frame width, span, first
    // column or column count changes.
    if (!straight && (tableWidth_ != frame.width || tableSpan_ != spanX || tableFirst_ != firstColumn ||
                      columns_.size() != count)) {
        columns_.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            const long long i = firstColumn + static_cast<long long>(k);
            // Destination column i samples source column floor(i * width / spanX). With width 320
            // and span 640, the columns read 0, 0, 1, 1 and so on. The product is computed in long
            // long so it cannot overflow.
            columns_[k] = static_cast<std::int32_t>(i * frame.width / spanX);
        }
        tableWidth_ = frame.width;
        tableSpan_ = spanX;
        tableFirst_ = firstColumn;
    }

    const unsigned char* previous = nullptr;
    long long previousRow = -1;
    for (long j = firstRow; j < endRow; ++j) {
        // Rows map the same way. With height 240 and span 480, rows 0 and 1 both read source row
        // 0, so row 1 is a repeat.
        const long long sourceRow = static_cast<long long>(j) * frame.height / spanY;
        unsigned char* out = target + static_cast<std::ptrdiff_t>(top + j) * pitch +
                             static_cast<std::ptrdiff_t>(left + firstColumn) * 4;
        // A repeat copies the output row just written, without resampling it, and lengthens the
        // current run.
        if (sourceRow == previousRow) {
            // A row shown again when enlarged.
            ++runs_.back().count;
            if (writeRepeats) {
                std::memcpy(out, previous, rowBytes);
            }
            continue;
        }
        runs_.push_back(RowRun{static_cast<LONG>(top + j), 1});
        const unsigned char* in = frame.pixels + static_cast<std::ptrdiff_t>(sourceRow) * frame.pitchBytes;
        if (straight) {
            // For straight rows, the clip's first column is skipped in the source row too.
            std::memcpy(out, in + firstColumn * 4, rowBytes);
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                std::memcpy(out + k * 4, in + static_cast<std::size_t>(columns_[k]) * 4, 4);
            }
        }
        previous = out;
        previousRow = sourceRow;
    }
}

// Returns the parts of area outside inner: a full-width band above, a full-width band below, then
// pieces left and right of inner between them. Empty parts are left out, so an inner rectangle
// that covers the area yields none.
Uncovered uncovered(RECT area, RECT inner)
{
    Uncovered result;
    const auto add = [&result](LONG l, LONG t, LONG r, LONG b) {
        if (l < r && t < b) {
            result.parts[static_cast<std::size_t>(result.count++)] = RECT{l, t, r, b};
        }
    };
    // Clip the inner rectangle to the area first; an inner rectangle outside
    // it leaves the whole area uncovered.
    const LONG il = std::max(inner.left, area.left);
    const LONG it = std::max(inner.top, area.top);
    const LONG ir = std::min(inner.right, area.right);
    const LONG ib = std::min(inner.bottom, area.bottom);
    // For example, inner {200, 0, 300, 50} with area {0, 0, 100, 100} clips to il 200 and ir 100,
    // so the whole area is one part.
    if (il >= ir || it >= ib) {
        add(area.left, area.top, area.right, area.bottom);
        return result;
    }
    add(area.left, area.top, area.right, it);
    add(area.left, ib, area.right, area.bottom);
    add(area.left, it, il, ib);
    add(ir, it, area.right, ib);
    return result;
}

}  // namespace desktop
