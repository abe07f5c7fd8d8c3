/*
 * Renders the intro into a video file: it picks the container and codecs, opens the module, works
 * out the frame range, then opens the file, the picture encoder and the sound encoder on it, and
 * starts the file only after both encoders are open. The intro and the song are stepped from frame
 * 1, and only frames from first on are encoded. Every early exit returns a status with a one-line
 * error, ending any progress line first.
 */
#include "tools/capture/VideoCapture.h"

#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "sound/core/SongRenderer.h"
#include "tools/capture/Ffmpeg.h"
#include "tools/capture/FrameList.h"
#include "tools/capture/PictureEncoder.h"
#include "tools/capture/Progress.h"
#include "tools/capture/ScaledPicture.h"
#include "tools/capture/SoundEncoder.h"
#include "tools/capture/VideoFile.h"
#include "tools/capture/VideoFormat.h"

#include <array>
#include <cmath>

namespace {

constexpr int badInput = 2;
constexpr int writeFailed = 1;

// A failure reports no frames written.
VideoResult failure(int status, std::string error) { return {status, 0, std::move(error)}; }

// Frames of one pass of the song, the last one cut by the song's end.
int framesOfOnePass(double seconds)
{
    const long long samples = std::llround(seconds * videoSampleRate);
    // Rounds up: a 10.01 s pass is 480480 samples, which at 960 a frame is 500.5, so 501 frames.
    return static_cast<int>((samples + samplesPerVideoFrame - 1) / samplesPerVideoFrame);
}

} // namespace

VideoResult captureVideo(const CaptureOptions& options, IntroState& state, const std::filesystem::path& defaultModule,
                         std::ostream& progressOut, bool terminal, const Interruption& interruption)
{
    // The libraries' own messages would break up the progress line and the
    // one-line errors; every failure is reported here instead.
    av_log_set_level(AV_LOG_QUIET);
    std::string error;
    const std::optional<VideoFormat> format = videoFormatFor(options.video, options.lossless, error);
    if (!format) {
        return failure(badInput, error);
    }
    const std::filesystem::path modulePath = options.module.empty() ? defaultModule : options.module;
    const auto song = sound::SongRenderer::open(modulePath.string(), videoSampleRate);
    if (!song) {
        return failure(badInput, "cannot play the module " + modulePath.string() + " (missing or not a module)");
    }
    // Both values are replaced on either branch below; options.frames is read as sorted, front
    // being the first frame and back the last.
    int first = 1;
    int last = 0;
    if (options.frames.empty()) {
        last = framesOfOnePass(song->passSeconds());
        if (last < 1 || last > maxCaptureFrame) {
            return failure(badInput, "the module " + modulePath.string() +
                                         " has no length to fill a video; give --frames A-B");
        }
    } else {
        first = options.frames.front();
        last = options.frames.back();
    }

    const int width = introWidth * options.scale;
    const int height = introHeight * options.scale;
    const auto file = VideoFile::create(options.video, *format, error);
    if (!file) {
        return failure(badInput, error);
    }
    const auto pictures = PictureEncoder::open(*file, *format, width, height, videoFramesPerSecond, error);
    // The sound encoder is opened only if the picture encoder was, so error keeps the first
    // failure, and a null from either reaches the check below through sound.
    const auto sound = pictures ? SoundEncoder::open(*file, *format, videoSampleRate, error) : nullptr;
    if (!sound || !file->start(error)) {
        return failure(writeFailed, error);
    }

    restart(state);
    Progress progress(progressOut, terminal, last, steadySeconds);
    // One video frame of interleaved stereo: 960 sample frames, 1920 floats.
    std::array<float, 2 * samplesPerVideoFrame> music{};
    // Starts at 1 even when first is later, so that the intro state and the music reach frame
    // first just as in a full run.
    for (int frame = 1; frame <= last; ++frame) {
        if (interruption.requested()) {
            progress.abandon();
            return failure(interruption.exitStatus(), "interrupted; " + options.video.string() + " not written");
        }
        advanceFrame(state);
        // The music plays from frame 1 on, also through frames left out.
        song->render(music.data(), samplesPerVideoFrame);
        if (frame >= first) {
            const PictureEncoder::Picture picture = pictures->picture(error);
            if (picture.pixels == nullptr) {
                progress.abandon();
                return failure(writeFailed, error);
            }
            drawScaledPicture(state.frameBuffer, introWidth, introHeight, options.scale, picture.pixels, picture.stride);
            if (!pictures->send(error) || !sound->send(music.data(), samplesPerVideoFrame, error)) {
                progress.abandon();
                return failure(writeFailed, error);
            }
        }
        // Progress counts frames run, not frames written, against last as the total.
        progress.update(frame);
    }
    if (!pictures->finish(error) || !sound->finish(error) || !file->finish(error)) {
        progress.abandon();
        return failure(writeFailed, error);
    }
    progress.finish();
    // The count of frames written: with --frames 100-150 that is 51.
    return {0, last - first + 1, ""};
}
