#pragma once

// The intro's frames as intro_capture writes them, for comparing a screenshot
// with them: written on demand in batches into a folder of their own, read
// back one at a time, so that a search holds one frame in memory.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top first
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

class CapturedFrames {
public:
    // `capture` is the intro_capture program; the folder is removed with the object.
    explicit CapturedFrames(std::string capture);
    ~CapturedFrames();
    CapturedFrames(const CapturedFrames&) = delete;
    CapturedFrames& operator=(const CapturedFrames&) = delete;

    // The first frame, counted from 1, up to `last`, for which `matches` holds.
    std::optional<int> find(const std::function<bool(const RgbFrame&)>& matches, int last);
    // Why the last call failed, if it did for another reason than no match.
    const std::string& error() const { return error_; }

private:
    bool ensureWritten(int frame);

    std::string capture_;
    std::filesystem::path folder_;
    int written_ = 0;
    std::string error_;
};

}  // namespace e2e
