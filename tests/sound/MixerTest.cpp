/*
 * Checks that the mixer renders interleaved stereo floats as the exact sum of the songs started on
 * it, and silence when none are, across more than two mixing chunks. start refuses null, a song
 * already playing, and songs beyond maximumSongs. stop succeeds once per started song.
 * SilentOutput drives the same mixer with no device, and starting a song and reading a player's
 * position are done while holding OutputLock. All players come from one module file.
 */
#include "sound/core/Mixer.h"
#include "sound/core/SilentOutput.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int rate = 32000;
// Longer than one mixer chunk, so chunking is crossed.
constexpr std::size_t frames = 2 * sound::Mixer::chunkFrames + 100;

// The buffer is filled with 99 first, so any sample that render leaves unwritten shows up as a
// failure, even in the silent case.
std::vector<float> mix(sound::Mixer& mixer) {
    std::vector<float> out(2 * frames, 99.0f);
    mixer.render(out.data(), frames);
    return out;
}

TEST(Mixer, SumsThePlayingSongsAndIsSilentWithout) {
    const auto bytes = readMusicModule();
    auto a = sound::ModulePlayer::fromMemory(bytes, rate);
    auto b = sound::ModulePlayer::fromMemory(bytes, rate);
    auto alone = sound::ModulePlayer::fromMemory(bytes, rate);
    ASSERT_TRUE(a && b && alone);

    sound::Mixer mixer;
    for (float v : mix(mixer))
        ASSERT_EQ(v, 0.0f);

    // A third player from the same bytes, rendered alone, gives what each of the two mixed players
    // renders. The sum must therefore be exactly twice each sample.
    std::vector<float> single(2 * frames);
    alone->render(single.data(), frames);
    EXPECT_TRUE(mixer.start(a.get()));
    // The same player cannot be started twice, and a null player is refused.
    EXPECT_FALSE(mixer.start(a.get()));
    EXPECT_FALSE(mixer.start(nullptr));
    EXPECT_TRUE(mixer.start(b.get()));
    EXPECT_EQ(mixer.playingCount(), 2u);
    const auto both = mix(mixer);
    for (std::size_t i = 0; i < both.size(); ++i)
        ASSERT_EQ(both[i], single[i] + single[i]) << i;

    // Only the first stop of a started song succeeds. The other song keeps playing.
    EXPECT_TRUE(mixer.stop(a.get()));
    EXPECT_FALSE(mixer.stop(a.get()));
    EXPECT_FALSE(mixer.isPlaying(a.get()));
    EXPECT_TRUE(mixer.isPlaying(b.get()));
}

TEST(Mixer, RefusesMoreSongsThanItHasRoomFor) {
    const auto bytes = readMusicModule();
    // The players are kept alive in the vector while the mixer holds them.
    std::vector<std::unique_ptr<sound::ModulePlayer>> players;
    sound::Mixer mixer;
    for (std::size_t i = 0; i < sound::Mixer::maximumSongs; ++i) {
        players.push_back(sound::ModulePlayer::fromMemory(bytes, rate));
        ASSERT_TRUE(mixer.start(players.back().get()));
    }
    auto oneMore = sound::ModulePlayer::fromMemory(bytes, rate);
    // The extra player is refused once maximumSongs are playing.
    EXPECT_FALSE(mixer.start(oneMore.get()));
}

TEST(SilentOutput, AdvancesThePlayingSongWithoutADevice) {
    auto player = sound::ModulePlayer::fromMemory(readMusicModule(), rate);
    ASSERT_NE(player, nullptr);
    sound::Mixer mixer;
    sound::SilentOutput output(mixer, rate);
    {
        // The output renders on its own, so the song is started under its lock.
        sound::OutputLock hold(output);
        mixer.start(player.get());
    }
    // Progress only, never its speed: wait generously for the first render.
    double position = 0.0;
    // Waits at most 500 × 20 ms, which is 10 seconds, and stops as soon as the position moves past
    // 0. Each read is taken under the lock.
    for (int i = 0; i < 500 && position == 0.0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sound::OutputLock hold(output);
        position = player->positionSeconds();
    }
    EXPECT_GT(position, 0.0);
}

} // namespace
