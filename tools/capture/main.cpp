// intro_capture: runs the intro's frame steps headless, exactly as the frame
// loop runs them but without window, sound or sleep, and writes chosen frames
// as pictures, or a stretch of them as a video with the music.
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameFiles.h"
#include "tools/capture/FrameTargets.h"
#include "tools/capture/Interruption.h"
#include "tools/capture/Progress.h"
#include "tools/common/TemporaryFile.h"
#include "tools/capture/VideoCapture.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Status 2 is for what was asked (options, the output folder, refused targets); status 1 is for a
// frame that could not be written. An interruption returns its own status.
constexpr int badArguments = 2;
constexpr int writeFailed = 1;

// The picture the tool draws, zero before main runs.
constinit IntroState introState;

// Prints one line with the tool's name on standard error and hands status back, so callers can
// return it in one statement.
int fail(const std::string& message, int status)
{
    std::cerr << "intro_capture: " << message << "\n";
    return status;
}

// The module the programs play: in the working folder, as they open it, or
// else beside this program, where the build writes it.
fs::path defaultModule()
{
    // The relative name resolves against the working folder. When /proc/self/exe cannot be read,
    // the path is empty and the bare name is returned.
    const fs::path name = "rezov_ud_ari.mod";
    std::error_code ignored;
    if (fs::exists(name, ignored)) {
        return name;
    }
    const fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    return program.empty() ? name : program.parent_path() / name;
}

// Steps the intro from its start and writes each wanted frame. The loop expects options.frames to
// be non-empty and ascending without repeats: its last entry is the progress total, and a number
// the count has already passed would never match.
int captureFrames(const CaptureOptions& options, IntroState& state, const Interruption& interruption)
{
    std::string error;
    const FrameTargets targets(options);
    // The folder is prepared and every target is checked before any frame is drawn, so a refused
    // name fails with badArguments before any work is done.
    if (!prepareOutputFolder(options.outDir, error)) {
        return fail(error, badArguments);
    }
    if (std::string refusal = targets.firstRefusal(); !refusal.empty()) {
        return fail(refusal, badArguments);
    }
    // Only hidden temporaries for names this run will write are removed.
    removeStaleTemporaries(options.outDir, [&](const std::string& name) { return targets.includes(name); });
    Progress progress(std::cerr, ::isatty(STDERR_FILENO) != 0, options.frames.back(), steadySeconds);
    auto wanted = options.frames.begin();
    while (wanted != options.frames.end()) {
        // The check runs once per frame, before stepping, so the message names the last frame
        // actually stepped.
        if (interruption.requested()) {
            progress.abandon();
            return fail("interrupted after frame " + std::to_string(state.frameCount), interruption.exitStatus());
        }
        advanceFrame(state);
        progress.update(state.frameCount);
        // Frames before the next wanted one are still stepped, because each later state is reached
        // only through advanceFrame.
        if (state.frameCount != *wanted) {
            continue;
        }
        if (options.png) {
            const auto file = targets.png(state.frameCount);
            if (!writePngFrame(file, state.frameBuffer, introWidth, introHeight, error)) {
                progress.abandon();
                return fail(error, writeFailed);
            }
            // std::endl flushes, so a reader of standard output sees each line as soon as its file
            // is written.
            std::cout << "frame " << state.frameCount << " png " << file.string() << std::endl;
        }
        if (options.raw) {
            const auto file = targets.raw(state.frameCount);
            if (!writeRawFrame(file, state.frameBuffer, introPixelCount, error)) {
                progress.abandon();
                return fail(error, writeFailed);
            }
            std::cout << "frame " << state.frameCount << " raw " << file.string() << std::endl;
        }
        // wanted advances only on a match: for frames {3, 10}, frames 1 to 10 are stepped and
        // files are written at 3 and 10.
        ++wanted;
    }
    progress.finish();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(arguments, options, error)) {
        return fail(error, badArguments);
    }
    if (options.help) {
        std::cout << captureUsage();
        return 0;
    }
    const Interruption interruption;
    // Without a video path the tool writes single frames. Otherwise captureVideo plays the module
    // found by defaultModule, and progress is animated only when standard error is a terminal.
    if (options.video.empty()) {
        return captureFrames(options, introState, interruption);
    }
    const VideoResult result =
        captureVideo(options, introState, defaultModule(), std::cerr, ::isatty(STDERR_FILENO) != 0, interruption);
    if (result.status != 0) {
        return fail(result.error, result.status);
    }
    std::cout << "video " << result.frames << " frames " << options.video.string() << std::endl;
    return 0;
}
