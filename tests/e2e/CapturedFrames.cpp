/*
 * Finds the first intro frame for which a predicate holds. It runs the capture program given to
 * the constructor, which writes numbered PNG frames in batches of 60 into a folder of this
 * process's own. Each frame is then read back with libpng as 8-bit RGB. `find` walks frame numbers
 * from 1 and calls `ensureWritten` before each read; `written_` lasts across calls, so a later
 * search reuses frames already on disk. Failures set `error_` and end the search, and the
 * destructor deletes the folder.
 */
#include "tests/e2e/CapturedFrames.h"

#include "tests/e2e/Process.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace e2e {

namespace {

// Frames asked of the capture program per run; from `written_` 0, wanting frame 61 runs it twice,
// for 1-60 and then 61-120.
constexpr int batch = 60;

std::optional<RgbFrame> readPng(const std::filesystem::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return std::nullopt;
    }
    // Set after the header is read, so libpng converts whatever the file holds to 3 bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    RgbFrame frame;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    // With a row stride of 0 below, rows are packed, so this is width * height * 3 bytes.
    frame.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return frame;
}

}  // namespace

// No frames are written here; the first `find` starts the capture program.
CapturedFrames::CapturedFrames(std::string capture)
    : capture_(std::move(capture)),
      folder_(std::filesystem::temp_directory_path() / ("tovi-frames-" + std::to_string(getpid())))
{
}

CapturedFrames::~CapturedFrames()
{
    // The error_code overload keeps the destructor from throwing when the folder is missing or
    // cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool CapturedFrames::ensureWritten(int frame)
{
    while (written_ < frame) {
        const int first = written_ + 1;
        const int last = written_ + batch;
        // A busy machine may take a while; the batch is small enough that a
        // search needs no more frames written than it reads.
        Process capture({capture_, "--frames", std::to_string(first) + "-" + std::to_string(last), "--out",
                         folder_.string()},
                        {});
        // An empty result means the program did not end within two minutes; `code != 0` is true
        // for that and for any nonzero status.
        const std::optional<int> code = capture.wait(std::chrono::minutes(2));
        if (code != 0) {
            error_ = code ? "intro_capture failed with status " + std::to_string(*code) : "intro_capture did not end";
            return false;
        }
        // Advanced only after success, so a failed batch is asked for again on the next call.
        written_ = last;
    }
    return true;
}

std::optional<int> CapturedFrames::find(const std::function<bool(const RgbFrame&)>& matches, int last)
{
    // Cleared first, so `error()` speaks only of this call.
    error_.clear();
    for (int n = 1; n <= last; ++n) {
        if (!ensureWritten(n)) {
            return std::nullopt;
        }
        const std::optional<RgbFrame> frame = readPng(folder_ / ("frame_" + std::to_string(n) + ".png"));
        if (!frame) {
            error_ = "frame " + std::to_string(n) + " could not be read";
            return std::nullopt;
        }
        if (matches(*frame)) {
            return n;
        }
    }
    // A search without a match leaves `error_` empty, unlike a failure; a `last` below 1 returns
    // here without running anything.
    return std::nullopt;
}

}  // namespace e2e
