/*
 * Tests ModulePlayer at 32000 Hz with the built music module. Each test loads the song from
 * memory, checks its channel count and duration, hears sound before and after its end, and rewinds
 * it. It also checks which sample rates fromMemory accepts and that fromFile gives null for
 * missing, cut or foreign files.
 */
#include "sound/core/ModulePlayer.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int rate = 32000;

// Root mean square over both channels' interleaved samples together. The tests treat anything
// above 0.01 as audible.
double rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float v : samples)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(ModulePlayer, MusicModuleRendersSoundAndLoopsPastItsEnd) {
    const auto bytes = readMusicModule();
    auto player = sound::ModulePlayer::fromMemory(bytes, rate);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->channelCount(), 4);
    const double duration = player->durationSeconds();
    EXPECT_GT(duration, 50.0);
    EXPECT_LT(duration, 70.0);

    // One second of interleaved stereo: rate frames of two floats each.
    std::vector<float> second(2 * rate);
    player->render(second.data(), rate);
    EXPECT_GT(rms(second), 0.01);

    // Play through the end: the song starts over instead of falling silent.
    const int seconds = static_cast<int>(duration) + 2;
    for (int s = 1; s < seconds; ++s)
        player->render(second.data(), rate);
    EXPECT_GT(rms(second), 0.01);

    // Called after the song has looped, so this also checks that rewinding resets a wrapped
    // position to exactly zero.
    player->rewind();
    EXPECT_EQ(player->positionSeconds(), 0.0);
}

TEST(ModulePlayer, RefusesRatesTheDecoderCannotRender) {
    const auto bytes = readMusicModule();
    // Each bound, 8000 and 192000, is accepted, and the rate one past it on either side is
    // refused.
    for (int bad : {-32000, 0, 1, 7999, 192001})
        EXPECT_EQ(sound::ModulePlayer::fromMemory(bytes, bad), nullptr) << bad;
    for (int good : {8000, 44100, 192000})
        EXPECT_NE(sound::ModulePlayer::fromMemory(bytes, good), nullptr) << good;
}

TEST(ModulePlayer, BadFilesGiveNull) {
    const auto good = readMusicModule();
    ASSERT_GT(good.size(), 2000u);
    ScratchFolder scratch;
    // Returns the first n bytes of the good module; n must not exceed good.size(), which the
    // assertion above guarantees for every n used.
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    struct Case {
        const char* what;
        std::string path;
    };
    // 1084 ends right after the four-byte format tag at byte 1080, so "header only" has a complete
    // header and no pattern or sample data.
    const Case cases[] = {
        {"missing", scratch.folder() + "/no-such.mod"},
        {"directory", scratch.folder()},
        {"empty", scratch.write("empty.mod", {})},
        {"one byte short", scratch.write("short1.mod", cut(good.size() - 1))},
        {"cut in the samples", scratch.write("short2.mod", cut(good.size() / 2))},
        {"header only", scratch.write("header.mod", cut(1084))},
        {"cut in the header", scratch.write("cuthead.mod", cut(600))},
        {"random bytes", scratch.write("noise.mod", noiseBytes(20000))},
        {"text", scratch.write("text.mod", {'h', 'e', 'l', 'l', 'o', '\n'})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound::ModulePlayer::fromFile(c.path, rate), nullptr) << c.what;
    // The whole file, written the same way, loads. So each refusal above comes from the file's
    // content, not from how ScratchFolder writes it.
    EXPECT_NE(sound::ModulePlayer::fromFile(scratch.write("whole.mod", good), rate), nullptr);
}

} // namespace
