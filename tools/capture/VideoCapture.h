#pragma once

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/Interruption.h"

struct IntroState;

#include <filesystem>
#include <ostream>
#include <string>

// The intro written as a video: its frames at the rate the frame loop is made
// for, with the module's sound from the sound library's own player in step,
// starting with frame 1.
constexpr int videoFramesPerSecond = 50;
constexpr int videoSampleRate = 48000;
constexpr int samplesPerVideoFrame = videoSampleRate / videoFramesPerSecond;
static_assert(samplesPerVideoFrame * videoFramesPerSecond == videoSampleRate);

struct VideoResult {
    int status = 0; // 0, or the exit status: 2 for what the user gave, 1 for a failed write,
                    // 128 + signal when interrupted
    int frames = 0; // written
    std::string error;
};

// Runs the frames from the first, drawing them in state (restarted first), and
// writes options.video, showing progress on progressOut. defaultModule is played when options name no module. An
// interruption stops it between frames with nothing written.
VideoResult captureVideo(const CaptureOptions& options, IntroState& state, const std::filesystem::path& defaultModule,
                         std::ostream& progressOut, bool terminal, const Interruption& interruption);
