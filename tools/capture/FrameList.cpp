/*
 * Turns a frame list such as "1,25,100-110" into the ascending frame numbers it names, each once.
 * parseFrameList splits the text at commas, parseItem reads each item as one frame or a range, and
 * parseFrame checks each number. The first bad item stops it with error set and an empty result.
 * The ranges are then sorted by their first frame and expanded, skipping frames that an earlier
 * range already gave.
 */
#include "tools/capture/FrameList.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace {

// One frame number: digits only, 1 to maxCaptureFrame.
bool parseFrame(std::string_view text, int& frame, std::string& error)
{
    // Digits only, so signs, spaces and "0x" never reach from_chars; all-digit text can still
    // overflow, which gets the "too large" message.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        error = "not a frame number: \"" + std::string(text) + "\"";
        return false;
    }
    long long value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value > maxCaptureFrame) {
        error = "frame number too large: " + std::string(text) + " (at most " + std::to_string(maxCaptureFrame) + ")";
        return false;
    }
    // Zero, including "000", passes the digit checks and is refused here.
    if (value < 1) {
        error = "frames are counted from 1, not " + std::string(text);
        return false;
    }
    frame = static_cast<int>(value);
    return true;
}

// First and last frame of an item, both included.
struct FrameRange {
    int first;
    int last;
};

// One item: a frame "N" or an ascending range "A-B".
bool parseItem(std::string_view item, std::vector<FrameRange>& ranges, std::string& error)
{
    if (item.empty()) {
        error = "empty item in the frame list";
        return false;
    }
    if (item.front() == '-') {
        error = "frames are counted from 1, not " + std::string(item);
        return false;
    }
    // Only the first dash splits: "3-5-7" gives "3" and "5-7", and the second part fails.
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
        int frame = 0;
        if (!parseFrame(item, frame, error)) {
            return false;
        }
        ranges.push_back({frame, frame});
        return true;
    }
    int first = 0;
    int last = 0;
    if (!parseFrame(item.substr(0, dash), first, error) || !parseFrame(item.substr(dash + 1), last, error)) {
        return false;
    }
    if (last < first) {
        error = "range runs backwards: " + std::string(item);
        return false;
    }
    ranges.push_back({first, last});
    return true;
}

} // namespace

std::vector<int> parseFrameList(std::string_view list, std::string& error)
{
    if (list.empty()) {
        error = "no frames given";
        return {};
    }
    // Items are kept as ranges until the end, so that a list naming the same
    // frames many times takes the memory of its distinct frames only.
    std::vector<FrameRange> ranges;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!parseItem(item, ranges, error)) {
            return {};
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // For "5-8,1,6-10" the sorted ranges are 1-1, 5-8 and 6-10. next becomes 2 and then 9, so the
    // last range adds only 9 and 10, giving 1,5,6,7,8,9,10.
    std::sort(ranges.begin(), ranges.end(), [](FrameRange a, FrameRange b) { return a.first < b.first; });
    std::vector<int> frames;
    int next = 1; // the first frame not listed yet
    for (const FrameRange& range : ranges) {
        for (int frame = std::max(range.first, next); frame <= range.last; ++frame) {
            frames.push_back(frame);
        }
        // The max keeps next from moving back: after 1-10, a range 3-4 adds nothing and next stays
        // 11.
        next = std::max(next, range.last + 1);
    }
    return frames;
}
