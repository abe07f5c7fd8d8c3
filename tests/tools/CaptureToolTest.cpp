#include "display/PixelConverter.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tests/tools/CaptureToolFixture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST_F(CaptureToolTest, HelpExitsZero)
{
    const RunResult result = run("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("--frames LIST"), std::string::npos);
    EXPECT_TRUE(result.err.empty());
}

TEST_F(CaptureToolTest, BadArgumentsGiveOneLineAndStatus2)
{
    fs::create_directories(scratch / "plain");
    std::ofstream(scratch / "plain" / "file") << "x";
    const std::string out = (scratch / "frames").string();
    const std::vector<std::string> cases = {
        "",
        "--out '" + out + "'",
        "--frames 0 --out '" + out + "'",
        "--frames -2 --out '" + out + "'",
        "--frames 1,x --out '" + out + "'",
        "--frames 4-2 --out '" + out + "'",
        "--frames 1 --out '" + out + "' --bogus",
        // a folder that cannot be made: its parent is a file
        "--frames 1 --out '" + (scratch / "plain" / "file" / "sub").string() + "'",
        "--video '" + out + "/a.avi'",
        "--video '" + out + "/a.mkv' --frames 1,5",
        "--video '" + out + "/a.mkv' --frames 1-3,5-9",
        "--video '" + out + "/a.mkv' --png",
        "--video '" + out + "/a.mkv' --raw",
        "--video '" + out + "/a.mkv' --out '" + out + "'",
        "--video '" + out + "/a.mkv' --scale 0",
        "--video '" + out + "/a.mkv' --scale 9",
        "--video '" + out + "/a.mp4' --lossless",
        "--frames 1 --out '" + out + "' --lossless",
        "--video '" + out + "/a.mkv' --module '" + (scratch / "no-such.mod").string() + "'",
        "--video '" + (scratch / "plain" / "file" / "a.mkv").string() + "' --frames 1",
    };
    for (const std::string& arguments : cases) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_TRUE(result.out.empty()) << arguments;
        ASSERT_FALSE(result.err.empty()) << arguments;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_TRUE(filesIn(out).empty()) << arguments;
    }
    EXPECT_EQ(filesIn(scratch / "plain"), std::set<std::string>{"file"});
}

// A list that names the same long range over and over is read in the memory
// its distinct frames take, not once per item: under a 400 MB cap on the
// address space, sixty copies of the largest range are read and the run then
// stops at the folder that cannot be made. (The sanitizers reserve more
// address space than that cap by themselves.)
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(CaptureToolTest, RepeatedRangesAreReadInBoundedMemory)
{
    fs::create_directories(scratch / "plain");
    std::ofstream(scratch / "plain" / "file") << "x";
    std::string list = "1-10000000";
    for (int copy = 1; copy < 60; ++copy) {
        list += ",1-10000000";
    }
    const RunResult result = run("--frames " + list + " --out '" + (scratch / "plain" / "file" / "sub").string() + "'",
                                 "ulimit -v 400000; ");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("cannot create folder"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}
#endif

// A frame that cannot be written to its end (a file size limit stops the
// raw frame) ends the run with one line and status 1, after the files written
// before it, and leaves neither that frame nor a temporary file behind.
TEST_F(CaptureToolTest, AFrameThatCannotBeWrittenEndsTheRunWithStatus1)
{
    const fs::path out = scratch / "frames";
    const RunResult result = run("--frames 1,2 --out '" + out.string() + "' --png --raw", "trap '' XFSZ; ulimit -f 1000; ");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "frame 1 png " + (out / "frame_1.png").string() + "\n");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_EQ(filesIn(out), std::set<std::string>{"frame_1.png"}) << "no temporary file left";
}

// A name that would be replaced rather than written (a symbolic link, which
// would itself be replaced instead of the file it points to), or that cannot
// be written (a folder, a pipe, a name too long), is refused before the first
// frame with one line and status 2, and left as it was, as is everything else
// in its folder.
TEST_F(CaptureToolTest, RefusedTargetsStopTheRunBeforeTheFirstFrame)
{
    const fs::path out = scratch / "out";
    fs::create_directories(out / "frame_2.png" / "inside");
    fs::create_directories(out / "v.mkv" / "inside");
    std::ofstream(out / "kept") << "kept";
    fs::create_symlink("kept", out / "frame_2.f32");
    fs::create_symlink("kept", out / "l.mkv");
    ASSERT_EQ(::mkfifo((out / "p.webm").c_str(), 0600), 0);
    const auto before = filesIn(out);

    const std::string folder = "'" + out.string() + "'";
    struct Case {
        std::string arguments;
        const char* why;
    };
    const Case cases[] = {
        {"--frames 1,2 --out " + folder, "is a folder"},
        {"--frames 1,2 --out " + folder + " --raw", "is a symbolic link"},
        {"--video '" + (out / "v.mkv").string() + "'", "is a folder"},
        {"--video '" + (out / "l.mkv").string() + "'", "is a symbolic link"},
        {"--video '" + (out / "p.webm").string() + "'", "is a device or another special file"},
        // a name the file system takes, but not with the temporary name's marks
        {"--video '" + (out / (std::string(246, 'n') + ".mkv")).string() + "'", "too long"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.progressLines, 0) << "refused before the frames: " << c.arguments;
        EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
    EXPECT_EQ(filesIn(out), before);
    EXPECT_EQ(fs::read_symlink(out / "frame_2.f32"), "kept");
    EXPECT_EQ(fs::read_symlink(out / "l.mkv"), "kept");
    EXPECT_EQ(readFile(out / "kept"), "kept");
    EXPECT_EQ(filesIn(out / "v.mkv"), std::set<std::string>{"inside"});
}

// A run removes the hidden names that killed runs left for the frames it
// writes, on file systems without unnamed files; nothing else.
TEST_F(CaptureToolTest, StaleNamesOfTheRunsFramesAreRemoved)
{
    const pid_t ended = endedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(::getpid());
    const fs::path out = scratch / "out";
    fs::create_directories(out);
    const std::set<std::string> kept = {
        ".frame_9.png.tmp" + dead,   // a frame this run does not write
        ".frame_1.f32.tmp" + dead,   // a format this run does not write
        ".frame_1.png.tmp" + live,   // a process that still runs
        ".frame_1.png.tmpx" + dead,  // not of the tool's form
        "frame_1.png.tmp" + dead,
    };
    for (const std::string& name : kept) {
        std::ofstream(out / name) << "x";
    }
    std::ofstream(out / (".frame_1.png.tmp" + dead)) << "cut off";
    const RunResult result = run("--frames 1 --out '" + out.string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    std::set<std::string> expected = kept;
    expected.insert("frame_1.png");
    EXPECT_EQ(filesIn(out), expected);
}

// The raw frames are the frame buffer as this process computes it itself.
TEST_F(CaptureToolTest, RawFramesAreTheFrameBuffer)
{
    const fs::path out = scratch / "made" / "here";
    const RunResult result = run("--frames 3,1 --out '" + out.string() + "' --raw");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "frame 1 raw " + (out / "frame_1.f32").string() + "\n" + "frame 3 raw " +
                              (out / "frame_3.f32").string() + "\n");
    EXPECT_EQ(filesIn(out), (std::set<std::string>{"frame_1.f32", "frame_3.f32"})) << "no temporary files left";

    for (int frame = 1; frame <= 3; ++frame) {
        advanceFrame(state);
        if (frame == 2) {
            continue;
        }
        const std::string bytes = readFile(out / ("frame_" + std::to_string(frame) + ".f32"));
        ASSERT_EQ(bytes.size(), 1920000u);
        EXPECT_EQ(std::memcmp(bytes.data(), state.frameBuffer, bytes.size()), 0) << "frame " << frame;
    }
}

// The PNG holds what the display library's float converter makes of the frame.
TEST_F(CaptureToolTest, PngIsTheConvertedFrame)
{
    const RunResult result = run("--frames 2 --out '" + scratch.string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path file = scratch / "frame_2.png";
    EXPECT_EQ(result.out, "frame 2 png " + file.string() + "\n");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, 400u);
    EXPECT_EQ(image.height, 300u);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> read(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0) << image.message;

    advanceFrame(state);
    advanceFrame(state);
    std::vector<unsigned char> expected(400 * 300 * 3);
    const tovi::PixelConverter* converter = tovi::findConverter(tovi::XBGRFFFF, tovi::RGB888);
    ASSERT_NE(converter, nullptr);
    converter->begin();
    converter->convert(state.frameBuffer, expected.data(), 400 * 300);
    converter->end();
    EXPECT_TRUE(read == expected);
}

} // namespace
