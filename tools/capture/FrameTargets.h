#pragma once

#include "tools/capture/CaptureOptions.h"

#include <filesystem>
#include <string>

// The files a run of frame pictures writes: DIR/frame_N.png and
// DIR/frame_N.f32 for each chosen frame N and format.
class FrameTargets {
public:
    explicit FrameTargets(const CaptureOptions& options) : options(options) {}

    std::filesystem::path png(int frame) const { return file(frame, ".png"); }
    std::filesystem::path raw(int frame) const { return file(frame, ".f32"); }

    // Whether name (without folder) is one of the files.
    bool includes(const std::string& name) const;
    // Why one of the files must not be written (outputTargetRefusal), or an
    // empty string: checked before any frame is run, so that a long run
    // cannot fail at a late frame.
    std::string firstRefusal() const;

private:
    std::filesystem::path file(int frame, const char* extension) const;

    const CaptureOptions& options;
};
