/*
 * Tests parseFrameList and parseCaptureOptions. A parameterised suite feeds frame lists and
 * expects sorted frame numbers without duplicates, or, for a refused list, an empty result with a
 * one-line error. caseName turns each list into a readable test name. The remaining tests check
 * every option in both the separate and "=" forms. They also check that help is answered wherever
 * it stands and that bad combinations return false with a one-line error.
 */
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected frames are sorted and without duplicates: "5,3-5,4" gives {3, 4, 5}.
struct ListCase {
    const char* list;
    std::vector<int> frames; // empty: the list is refused
};

// Names each case by its list, not by the bytes of its pointers, which change
// from build to build and would rename the test every time.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << '"' << c.list << '"';
}

// The list spelled in letters and digits, as test names must be:
// "100-103,2" is accepts_100to103_2, "1.5" refuses_1point5.
std::string caseName(const testing::TestParamInfo<ListCase>& info)
{
    // The prefix comes from the expectation, so an accepted and a refused list spelled alike still
    // get different names.
    std::string name = info.param.frames.empty() ? "refuses_" : "accepts_";
    const std::string list = info.param.list;
    // An empty list would leave only the prefix, so it is named "refuses_empty".
    if (list.empty()) {
        return name + "empty";
    }
    // Digits and letters pass through unchanged, and each listed mark becomes a word or an
    // underscore. For example, "3-8,1-5,2" becomes accepts_3to8_1to5_2.
    for (const char c : list) {
        switch (c) {
        case ',': name += '_'; break;
        case '-': name += "to"; break;
        case '.': name += "point"; break;
        case '+': name += "plus"; break;
        case ' ': name += "space"; break;
        default: name += c;
        }
    }
    return name;
}

class FrameListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(FrameListTest, Parses)
{
    const ListCase& c = GetParam();
    std::string error;
    // The error text is only checked for refused lists; an accepted list may leave it as it is.
    const std::vector<int> frames = parseFrameList(c.list, error);
    EXPECT_EQ(frames, c.frames) << c.list;
    if (c.frames.empty()) {
        EXPECT_FALSE(error.empty()) << c.list;
        // The message must fit on one line, as the tool prints it as its single line of output.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// Frames count from 1 up to 10000000: 0 and 10000001 are refused. Overlapping ranges merge, so
// "10-12,1-2,11-14,12" gives 1, 2 and 10 to 14. Reversed ranges, empty items, signs, spaces,
// decimals and three-part ranges are refused.
INSTANTIATE_TEST_SUITE_P(
    Lists, FrameListTest,
    ::testing::Values(ListCase{"1", {1}}, ListCase{"1,25,44,1000", {1, 25, 44, 1000}},
                      ListCase{"100-103,2", {2, 100, 101, 102, 103}}, ListCase{"5,3-5,4", {3, 4, 5}},
                      ListCase{"7-7", {7}}, ListCase{"3-8,1-5,2", {1, 2, 3, 4, 5, 6, 7, 8}},
                      ListCase{"10-12,1-2,11-14,12", {1, 2, 10, 11, 12, 13, 14}}, ListCase{"10000000", {10000000}}, ListCase{"", {}}, ListCase{"0", {}},
                      ListCase{"-3", {}}, ListCase{"1,-3", {}}, ListCase{"0-4", {}}, ListCase{"5-2", {}},
                      ListCase{"1,,2", {}}, ListCase{"1,", {}}, ListCase{",1", {}}, ListCase{"a", {}},
                      ListCase{"1.5", {}}, ListCase{" 1", {}}, ListCase{"+1", {}}, ListCase{"1-", {}},
                      ListCase{"1-2-3", {}}, ListCase{"10000001", {}}, ListCase{"99999999999999999999", {}}),
    caseName);

// The same options object is reused across calls, so each call must replace what the previous one
// set: png, true after the first call, is false after the second.
TEST(CaptureOptionsTest, ReadsFramesFolderAndFormats)
{
    CaptureOptions options;
    std::string error;
    // "3,1" comes back sorted as {1, 3}.
    ASSERT_TRUE(parseCaptureOptions({"--frames", "3,1", "--out", "/tmp/d"}, options, error)) << error;
    EXPECT_EQ(options.frames, (std::vector<int>{1, 3}));
    EXPECT_EQ(options.outDir, "/tmp/d");
    EXPECT_TRUE(options.png) << "PNG is the default";
    EXPECT_FALSE(options.raw);

    ASSERT_TRUE(parseCaptureOptions({"--raw", "--out=/tmp/e", "--frames=2"}, options, error)) << error;
    EXPECT_EQ(options.frames, (std::vector<int>{2}));
    EXPECT_EQ(options.outDir, "/tmp/e");
    EXPECT_TRUE(options.raw);
    EXPECT_FALSE(options.png) << "--raw alone writes only raw frames";

    // Both formats can be asked for together.
    ASSERT_TRUE(parseCaptureOptions({"--raw", "--png", "--frames", "2", "--out", "d"}, options, error));
    EXPECT_TRUE(options.raw && options.png);

}

// Help is answered wherever it stands, also beside a mistake, in any order.
TEST(CaptureOptionsTest, HelpIsAnsweredInAnyOrder)
{
    // "--frames --help" puts help where the list belongs, and "--frames x -h" follows a bad list;
    // help is still answered.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"-h"}, {"--help", "--bogus"}, {"--bogus", "--help"}, {"--frames", "x", "-h"},
        {"--video", "a.avi", "--help"}, {"--frames", "--help"},
    };
    for (const auto& arguments : cases) {
        CaptureOptions options;
        std::string error;
        // Help counts as a successful parse with the help flag set.
        EXPECT_TRUE(parseCaptureOptions(arguments, options, error) && options.help) << arguments.front();
    }
}

TEST(CaptureOptionsTest, ReadsVideoOptions)
{
    CaptureOptions options;
    std::string error;
    // A video alone leaves the frames empty, the scale at 1 and every file format off.
    ASSERT_TRUE(parseCaptureOptions({"--video", "intro.webm"}, options, error)) << error;
    EXPECT_EQ(options.video, "intro.webm");
    EXPECT_TRUE(options.frames.empty()) << "one pass of the module";
    EXPECT_EQ(options.scale, 1);
    EXPECT_FALSE(options.lossless || options.png || options.raw);
    EXPECT_TRUE(options.module.empty());

    // The uppercase ".MKV" is accepted along with lossless, scale 8, a range and a module.
    ASSERT_TRUE(parseCaptureOptions({"--video=v/Intro.MKV", "--lossless", "--scale=8", "--frames", "3-6", "--module",
                                     "song.xm"},
                                    options, error))
        << error;
    EXPECT_EQ(options.video, "v/Intro.MKV");
    EXPECT_TRUE(options.lossless);
    EXPECT_EQ(options.scale, 8);
    EXPECT_EQ(options.frames, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(options.module, "song.xm");
}

TEST(CaptureOptionsTest, RefusesBadArguments)
{
    // Frames need --out and --out needs frames, and --frames may appear only once. A video needs a
    // recognised extension, and --scale needs a plain integer without a leading zero and only goes
    // with --video. --lossless is refused for ".webm".
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--out", "/tmp/d"},
        {"--frames", "1"},
        {"--frames", "1", "--out"},
        {"--frames", "1", "--out", ""},
        {"--frames", "0", "--out", "/tmp/d"},
        {"--frames", "1", "--frames", "2", "--out", "/tmp/d"},
        {"--frames", "1", "--out", "/tmp/d", "--jpeg"},
        {"--frames", "1", "--out", "/tmp/d", "extra"},
        {"--video", ""},
        {"--video", "a"},
        {"--video", "a.mkv", "--frames", "4-2"},
        {"--video", "a.mkv", "--scale", "2.5"},
        {"--video", "a.mkv", "--scale", "08"},
        {"--video", "a.mkv", "--module", ""},
        {"--video", "a.webm", "--lossless"},
        {"--frames", "1", "--out", "/tmp/d", "--scale", "2"},
    };
    for (const auto& arguments : cases) {
        CaptureOptions options;
        std::string error;
        // Every refusal must also fill the error with exactly one line.
        EXPECT_FALSE(parseCaptureOptions(arguments, options, error)) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
