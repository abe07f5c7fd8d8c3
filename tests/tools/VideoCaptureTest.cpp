#include "sound/core/ModulePlayer.h"
#include "tests/tools/CaptureToolFixture.h"
#include "tests/tools/DecodedVideo.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class VideoCaptureTest : public CaptureToolTest {
protected:
    // The RGB bytes of a PNG the tool wrote.
    static std::vector<std::uint8_t> readPng(const fs::path& file)
    {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        std::vector<std::uint8_t> rgb;
        if (png_image_begin_read_from_file(&image, file.c_str()) != 0) {
            image.format = PNG_FORMAT_RGB;
            rgb.resize(PNG_IMAGE_SIZE(image));
            if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
                rgb.clear();
            }
        }
        return rgb;
    }

    // True when the BGR0 picture is the 400 x 300 RGB picture, every pixel a
    // scale x scale block.
    static bool isScaledPicture(const std::vector<std::uint8_t>& bgr0, const std::vector<std::uint8_t>& rgb, int scale)
    {
        const int width = 400 * scale;
        for (int y = 0; y < 300 * scale; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* got = &bgr0[4 * (static_cast<std::size_t>(y) * width + x)];
                const std::uint8_t* want = &rgb[3 * (static_cast<std::size_t>(y / scale) * 400 + x / scale)];
                if (got[0] != want[2] || got[1] != want[1] || got[2] != want[0]) {
                    return false;
                }
            }
        }
        return true;
    }
};

struct LosslessCase {
    int first;
    int last;
    int scale;
};

// A lossless capture holds, frame for frame, the pictures --png writes, at 50
// frames per second, and the sound the module player renders from frame 1 on,
// cut to the frames' length.
TEST_F(VideoCaptureTest, LosslessVideoHoldsThePngFramesAndThePlayersSound)
{
    for (const LosslessCase c : {LosslessCase{1, 10, 1}, LosslessCase{4, 7, 3}}) {
        const std::string range = std::to_string(c.first) + "-" + std::to_string(c.last);
        SCOPED_TRACE(range + " scale " + std::to_string(c.scale));
        const int frames = c.last - c.first + 1;
        const fs::path pngs = scratch / ("png" + range);
        const RunResult png = run("--frames " + range + " --out '" + pngs.string() + "'");
        ASSERT_EQ(png.status, 0) << png.err;

        const fs::path file = scratch / ("lossless" + range + ".mkv");
        const RunResult result =
            run("--video '" + file.string() + "' --lossless --frames " + range + " --scale " + std::to_string(c.scale));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "video " + std::to_string(frames) + " frames " + file.string() + "\n");
        EXPECT_EQ(result.err, "");

        DecodedVideo video;
        std::string error;
        ASSERT_TRUE(decodeVideo(file, video, error)) << error;
        EXPECT_EQ(video.videoStreams, 1);
        EXPECT_EQ(video.audioStreams, 1);
        EXPECT_EQ(video.videoCodec, "ffv1");
        EXPECT_EQ(video.pixelFormat, "bgr0");
        EXPECT_EQ(video.width, 400 * c.scale);
        EXPECT_EQ(video.height, 300 * c.scale);
        EXPECT_EQ(video.frameRateNum, 50 * video.frameRateDen);
        ASSERT_EQ(video.frames, frames);
        ASSERT_EQ(video.pictures.size(), static_cast<std::size_t>(frames));
        for (int n = 0; n < frames; ++n) {
            const auto rgb = readPng(pngs / ("frame_" + std::to_string(c.first + n) + ".png"));
            ASSERT_EQ(rgb.size(), 400u * 300u * 3u);
            EXPECT_TRUE(isScaledPicture(video.pictures[static_cast<std::size_t>(n)], rgb, c.scale))
                << "frame " << c.first + n;
        }

        EXPECT_EQ(video.audioCodec, "flac");
        EXPECT_EQ(video.sampleRate, 48000);
        ASSERT_EQ(video.channels, 2);
        ASSERT_EQ(video.samples.size(), 2u * 960u * static_cast<std::size_t>(frames)) << "960 samples a frame";
        auto player = sound::ModulePlayer::fromFile(TOVI_MUSIC_MODULE_PATH, 48000);
        ASSERT_NE(player, nullptr);
        std::vector<float> expected(2 * 960 * static_cast<std::size_t>(c.last));
        player->render(expected.data(), expected.size() / 2);
        const std::size_t skipped = 2 * 960 * static_cast<std::size_t>(c.first - 1);
        double largestError = 0.0;
        for (std::size_t i = 0; i < video.samples.size(); ++i) {
            largestError = std::max(largestError, std::abs(video.samples[i] - expected[skipped + i]));
        }
        EXPECT_LE(largestError, 1.0 / (1 << 23)) << "24-bit samples";
        for (const std::string& name : filesIn(scratch)) {
            EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
        }
    }
}

struct DefaultCase {
    const char* extension;
    const char* videoCodec;
    const char* audioCodec;
};

// Where the module player's first sample plays in the decoded sound, in
// seconds on the file's clock: found as the shift that best matches the
// player's own render.
double whenTheSongStarts(const DecodedVideo& video)
{
    auto player = sound::ModulePlayer::fromFile(TOVI_MUSIC_MODULE_PATH, 48000);
    std::vector<float> song(2 * 24000);
    player->render(song.data(), 24000);
    int bestShift = 0;
    double bestMatch = -1.0;
    for (int shift = -3000; shift <= 3000; ++shift) {
        double match = 0.0;
        for (int n = 5000; n < 20000; ++n) {
            const long at = 2L * (n + shift);
            if (at >= 0 && at < static_cast<long>(video.samples.size())) {
                match += video.samples[static_cast<std::size_t>(at)] * song[2 * static_cast<std::size_t>(n)];
            }
        }
        if (match > bestMatch) {
            bestMatch = match;
            bestShift = shift;
        }
    }
    return video.firstSoundSeconds + bestShift / 48000.0;
}

// The default videos play in any player: H.264 or VP9 in 4:2:0 with AAC or
// Opus, every frame there, the song starting with the first picture (within
// the containers' millisecond clock), the sound about as long as the pictures
// (the encoders pad their first and last blocks).
TEST_F(VideoCaptureTest, DefaultVideosHoldBothStreams)
{
    for (const DefaultCase c : {DefaultCase{".mkv", "h264", "aac"}, DefaultCase{".mp4", "h264", "aac"},
                                DefaultCase{".webm", "vp9", "opus"}}) {
        SCOPED_TRACE(c.extension);
        const fs::path file = scratch / (std::string("intro") + c.extension);
        const RunResult result = run("--video '" + file.string() + "' --frames 1-25");
        ASSERT_EQ(result.status, 0) << result.err;

        DecodedVideo video;
        std::string error;
        ASSERT_TRUE(decodeVideo(file, video, error)) << error;
        EXPECT_EQ(video.videoStreams, 1);
        EXPECT_EQ(video.audioStreams, 1);
        EXPECT_EQ(video.videoCodec, c.videoCodec);
        EXPECT_EQ(video.pixelFormat, "yuv420p");
        EXPECT_EQ(video.width, 400);
        EXPECT_EQ(video.height, 300);
        EXPECT_EQ(video.frameRateNum, 50 * video.frameRateDen);
        EXPECT_EQ(video.frames, 25);
        EXPECT_EQ(video.audioCodec, c.audioCodec);
        EXPECT_EQ(video.sampleRate, 48000);
        EXPECT_EQ(video.channels, 2);
        EXPECT_NEAR(static_cast<double>(video.samples.size()) / 2, 25 * 960, 2048);
        EXPECT_NEAR(whenTheSongStarts(video), video.firstPictureSeconds, 0.0015);
    }
}

// A video that cannot be written to its end ends the run with one line and
// status 1 and leaves no file of its own behind.
TEST_F(VideoCaptureTest, AFailedWriteLeavesNothing)
{
    const RunResult result = run("--video '" + (scratch / "big.mkv").string() + "' --lossless --frames 1-50",
                                 "trap '' XFSZ; ulimit -f 512; ");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_TRUE(filesIn(scratch).empty());
}

// Stopped while it runs, a capture removes its temporary file and ends with
// the status of the signal that stopped it.
TEST_F(VideoCaptureTest, AnInterruptedCaptureLeavesNothing)
{
    // The whole lossless pass takes far longer than the wait for its file.
    const std::string command = "cd '" + scratch.string() + "' && '" + TOVI_CAPTURE_TOOL +
                                "' --video v.mkv --lossless >out.txt 2>err.txt & pid=$!; " +
                                waitForFileOpenIn(scratch) + "kill -TERM $pid; wait $pid";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM);
    RunResult result;
    result.err = readFile(scratch / "err.txt");
    separateProgress(result);
    EXPECT_EQ(result.err, "intro_capture: interrupted; v.mkv not written\n");
    EXPECT_EQ(filesIn(scratch), (std::set<std::string>{"out.txt", "err.txt"}));
}

// Killed outright, a capture leaves nothing the next run in the folder keeps:
// where the file system offers unnamed files nothing at all, elsewhere a
// hidden name (here put there by hand, as a killed run leaves it) that the
// next run for the same target removes. Names of other targets stay.
TEST_F(VideoCaptureTest, AKilledCaptureLeavesNothingBehindTheNextRun)
{
    const std::string command = "cd '" + scratch.string() + "' && '" + TOVI_CAPTURE_TOOL +
                                "' --video v.mkv --lossless >/dev/null 2>&1 & pid=$!; " +
                                waitForFileOpenIn(scratch) + "kill -KILL $pid; wait $pid 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_FALSE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_TRUE(filesIn(scratch).empty()) << "an unnamed file goes with its process";

    const pid_t ended = endedProcess();
    ASSERT_GT(ended, 0);
    const std::string stale = ".v.mkv.tmp" + std::to_string(ended);
    const std::string otherTarget = ".w.mkv.tmp" + std::to_string(ended);
    std::ofstream(scratch / stale) << "cut off";
    std::ofstream(scratch / otherTarget) << "cut off";
    const RunResult result = run("--video '" + (scratch / "v.mkv").string() + "' --frames 1-2");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(filesIn(scratch), (std::set<std::string>{"v.mkv", otherTarget}));
}

} // namespace
