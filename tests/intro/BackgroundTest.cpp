/*
 * Tests the intro background on the shared picture fixture. It checks the generator's fixed start
 * and its reset by restart, and that addNoise consumes the draws exactly and uses each of them. It
 * also checks that copyBackground replaces the frame with the noise buffer.
 */
#include "intro/Background.h"
#include "intro/IntroState.h"
#include "intro/Random.h"
#include "tests/intro/PictureFixture.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

using BackgroundTest = PictureTest;

TEST_F(BackgroundTest, GeneratorStartsFromStateOne)
{
    EXPECT_EQ(state.random.draw(), 41);
    EXPECT_EQ(state.random.draw(), 18467);
    EXPECT_EQ(state.random.draw(), 6334);
    EXPECT_EQ(state.random.draw(), 26500);
    // restart resets the generator, so the sequence begins again at 41.
    restart(state);
    EXPECT_EQ(state.random.draw(), 41);
}

// addNoise is checked against the picks replayed from the generator: the first
// 400 brighten, the next 500 darken, every pick applies, nothing is clamped.
TEST_F(BackgroundTest, NoiseAppliesEveryPickInOrder)
{
    // A fresh generator yields the draws addNoise will take, with x drawn before y for each pick.
    RandomGenerator replay;
    std::vector<std::pair<int, int>> picks;
    for (int n = 0; n < 900; ++n) {
        const int x = replay.draw() % introWidth;
        const int y = replay.draw() % introHeight;
        picks.emplace_back(x, y);
    }
    const int nextDraw = replay.draw();
    // 41 % introWidth is 41 and 18467 % introHeight is 167, from the first two draws above.
    ASSERT_EQ(picks[0], std::make_pair(41, 167));
    ASSERT_EQ(picks[1], std::make_pair(334, 100));

    std::vector<float> expected(introPixelCount, 0.0f);
    for (int n = 0; n < 900; ++n) {
        // Row-major index. A pixel picked twice accumulates, so the expectation adds to its
        // running value in the same order.
        float& value = expected[picks[n].second * introWidth + picks[n].first];
        value = n < 400 ? value + 0.05f : value - 0.1f;
    }

    addNoise(state);
    EXPECT_EQ(state.random.draw(), nextDraw) << "addNoise must use exactly 1800 draws";
    for (int e = 0; e < introPixelCount; ++e) {
        ASSERT_EQ(state.noiseBuffer[e].red, expected[e]) << "element " << e;
        ASSERT_EQ(state.noiseBuffer[e].green, expected[e]) << "element " << e;
        ASSERT_EQ(state.noiseBuffer[e].blue, expected[e]) << "element " << e;
    }
    EXPECT_TRUE(frameIsBlank()) << "addNoise changes only the background";
}

TEST_F(BackgroundTest, CopyReplacesTheWholeFrame)
{
    for (int e = 0; e < introPixelCount; ++e) {
        // Distinct, negative and non-integer values make a partial or channel-mixed copy visible.
        state.noiseBuffer[e] = {float(e), -0.5f, float(e % 7), 2.0f};
        state.frameBuffer[e] = {9.0f, 9.0f, 9.0f, 9.0f};
    }
    state.frameDamage.markAll(); // both written around the frame steps
    copyBackground(state);
    EXPECT_EQ(std::memcmp(state.frameBuffer, state.noiseBuffer, sizeof state.frameBuffer), 0);
}

} // namespace
