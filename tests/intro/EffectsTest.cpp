/*
 * Tests the intro's effect timeline and its drawing into the fixture's frame. A table of boundary
 * frames accumulates time at 0.08 per frame. effectPhase maps that time to a phase t, which gives
 * a colour index, a stretch and a wave fade state. Other tests pin the ends of waveRamp and
 * waveFade, then draw the wipe and the waves. They check pixels inside and outside the 200 by 160
 * rectangle at (160, 100).
 */
#include "intro/EffectPalette.h"
#include "intro/EffectPhase.h"
#include "intro/Effects.h"
#include "intro/IntroState.h"
#include "tests/intro/PictureFixture.h"

#include <string>

namespace {

using EffectsTest = PictureTest;

// introTime as the frame loop leaves it after a number of frames.
float timeAfterFrames(int frames)
{
    // Summed one frame at a time in single precision to reproduce the drift: 25 frames give
    // 2.0000002, not 2.
    float time = 0.0f;
    for (int n = 0; n < frames; ++n) {
        time = time + 0.08f;
    }
    return time;
}

bool insideRectangle(int x, int y)
{
    // Half-open, so column 360 and row 260 lie outside.
    return x >= 160 && x < 360 && y >= 100 && y < 260;
}

// Classes of waveFade values, asserted only on wave frames.
enum Fade { NotWaves, FullColour, Fading, Faded };

// Each row holds a frame, its accumulated time, the phase t and the palette index. The rows show t
// wrapping every 12: frame 151 has time 12.079991, t 0.079991 and colour 1. Frame 125 stays at
// full colour because drift leaves its time at 9.9999933, under 10.
struct PhaseCase {
    int frame;
    float time;
    float t;
    int colour;
    EffectStretch stretch;
    Fade fade;
};

// The frames on which a stretch begins, and the frames just before them,
// with the time as it accumulates in single precision.
const PhaseCase phaseCases[] = {
    {1, 0.079999998f, 0.079999998f, 0, StretchNothing, NotWaves},
    {24, 1.9200003f, 1.9200003f, 0, StretchNothing, NotWaves},
    {25, 2.0000002f, 2.0000002f, 0, StretchWipe, NotWaves},
    {43, 3.4399989f, 3.4399989f, 0, StretchWipe, NotWaves},
    {44, 3.5199988f, 3.5199988f, 0, StretchWaves, FullColour},
    {125, 9.9999933f, 9.9999933f, 0, StretchWaves, FullColour},
    {126, 10.079993f, 10.079993f, 0, StretchWaves, Fading},
    {140, 11.199992f, 11.199992f, 0, StretchWaves, Fading},
    {141, 11.279992f, 11.279992f, 0, StretchWaves, Faded},
    {151, 12.079991f, 0.079991341f, 1, StretchNothing, NotWaves},
    {176, 14.079989f, 2.0799894f, 1, StretchWipe, NotWaves},
    {194, 15.519988f, 3.5199881f, 1, StretchWaves, FullColour},
    {449, 35.920063f, 11.920063f, 2, StretchWaves, Faded},
    {450, 36.000065f, 0.000064849854f, 3, StretchNothing, NotWaves},
};

class PhaseTableTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseTableTest, ChoosesStretchAndColour)
{
    const PhaseCase& c = GetParam();
    // The accumulated time is checked first, so a change in how time accrues shows before the
    // values derived from it.
    const float time = timeAfterFrames(c.frame);
    EXPECT_FLOAT_EQ(time, c.time);
    const float t = effectPhase(time);
    EXPECT_FLOAT_EQ(t, c.t);
    EXPECT_EQ(effectColourIndex(time), c.colour);
    EXPECT_EQ(effectStretch(t), c.stretch);
    // Only wave frames carry a fade expectation, and Fading requires a value strictly between 0
    // and 1.
    switch (c.fade) {
    case NotWaves:
        break;
    case FullColour:
        EXPECT_EQ(waveFade(t), 1.0f);
        break;
    case Fading:
        EXPECT_GT(waveFade(t), 0.0f);
        EXPECT_LT(waveFade(t), 1.0f);
        break;
    case Faded:
        EXPECT_EQ(waveFade(t), 0.0f);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(BoundaryFrames, PhaseTableTest, ::testing::ValuesIn(phaseCases),
                         [](const auto& info) { return "frame" + std::to_string(info.param.frame); });

TEST(EffectPhaseTest, RampAndFadeEnds)
{
    // The ramp is 0 at 3.5 and holds 0.7 from 4.25 on; the fade is 1 at 10 and 0 from 11.25 on.
    EXPECT_EQ(waveRamp(3.5f), 0.0f);
    EXPECT_EQ(waveRamp(4.0f), 0.5f);
    EXPECT_EQ(waveRamp(4.25f), 0.7f);
    EXPECT_EQ(waveRamp(9.0f), 0.7f);
    EXPECT_EQ(waveFade(10.0f), 1.0f);
    EXPECT_EQ(waveFade(11.25f), 0.0f);
    EXPECT_EQ(waveFade(11.9f), 0.0f);
}

TEST_F(EffectsTest, Frame25RunsTheWipeButDrawsNothing)
{
    // Frame 25 is the first wipe frame, at t 2.0000002, yet the frame stays blank.
    state.introTime = timeAfterFrames(25);
    ASSERT_EQ(effectStretch(effectPhase(state.introTime)), StretchWipe);
    drawEffects(state);
    EXPECT_TRUE(frameIsBlank());
}

// Late in the wipe every front lies left of the rectangle: it is filled with
// the plain colour, and nothing outside it is touched.
TEST_F(EffectsTest, LateWipeFillsExactlyTheRectangle)
{
    const tovi::FloatPixel& colour = effectPalette[2];
    // 3.4 is late in the wipe, before the first wave frame at 3.52.
    drawWipe(state, 3.4f, colour);
    for (int y = 0; y < introHeight; ++y) {
        for (int x = 0; x < introWidth; ++x) {
            const tovi::FloatPixel& pixel = pixelAt(x, y);
            const bool inside = insideRectangle(x, y);
            // Exact comparisons: the rectangle holds the palette colour unchanged and every other
            // pixel is still 0.
            ASSERT_EQ(pixel.red, inside ? colour.red : 0.0f) << x << "," << y;
            ASSERT_EQ(pixel.green, inside ? colour.green : 0.0f) << x << "," << y;
            ASSERT_EQ(pixel.blue, inside ? colour.blue : 0.0f) << x << "," << y;
        }
    }
}

struct WavesCase {
    float t;
    float colourWeight; // how much of the colour the panel shows
};

// TEST_P needs a fixture with the parameter interface, so the picture fixture is combined with it.
class WavesFlatTest : public PictureTest, public ::testing::WithParamInterface<WavesCase> {};

// Where the pattern's amplitude is zero the panel is a flat multiple of the colour.
TEST_P(WavesFlatTest, PanelIsFlat)
{
    const WavesCase& c = GetParam();
    const tovi::FloatPixel& colour = effectPalette[4];
    // At these times the ramp or the fade is zero, so each pixel must equal colourWeight times the
    // colour exactly.
    drawWaves(state, c.t, colour);
    for (int y = 0; y < introHeight; ++y) {
        for (int x = 0; x < introWidth; ++x) {
            const tovi::FloatPixel& pixel = pixelAt(x, y);
            const float weight = insideRectangle(x, y) ? c.colourWeight : 0.0f;
            ASSERT_EQ(pixel.red, weight * colour.red) << x << "," << y;
            ASSERT_EQ(pixel.green, weight * colour.green) << x << "," << y;
            ASSERT_EQ(pixel.blue, weight * colour.blue) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ZeroAmplitude, WavesFlatTest,
                         ::testing::Values(WavesCase{3.5f, 1.0f}, WavesCase{11.25f, 0.0f}, WavesCase{11.9f, 0.0f}),
                         // 3.5 is time3_50: the time in hundredths.
                         [](const auto& info) {
                             // Rounds to hundredths. Adding 100 and dropping the first digit pads
                             // the fraction to two places, so 11.9 gives 1190, then 190, then
                             // time11_90.
                             const int hundredths = static_cast<int>(info.param.t * 100.0f + 0.5f);
                             const std::string fraction = std::to_string(100 + hundredths % 100).substr(1);
                             return "time" + std::to_string(hundredths / 100) + "_" + fraction;
                         });

// During the waves the pattern varies over the rectangle and the same value is
// taken from all three channels; outside the rectangle nothing changes.
TEST_F(EffectsTest, WavesShiftAllChannelsEvenly)
{
    // Frame 100, near time 8, lies inside the waves and before the fade.
    state.introTime = timeAfterFrames(100);
    const float t = effectPhase(state.introTime);
    ASSERT_EQ(effectStretch(t), StretchWaves);
    const tovi::FloatPixel& colour = effectPalette[0];
    drawEffects(state);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int y = 0; y < introHeight; ++y) {
        for (int x = 0; x < introWidth; ++x) {
            const tovi::FloatPixel& pixel = pixelAt(x, y);
            if (!insideRectangle(x, y)) {
                ASSERT_TRUE(pixel.red == 0.0f && pixel.green == 0.0f && pixel.blue == 0.0f) << x << "," << y;
                continue;
            }
            // w is how far red falls below the colour; green and blue must fall by the same amount
            // within 1e-6.
            const float w = colour.red - pixel.red;
            EXPECT_NEAR(colour.green - pixel.green, w, 1e-6f);
            EXPECT_NEAR(colour.blue - pixel.blue, w, 1e-6f);
            EXPECT_LE(std::abs(w), 2 * 0.7f + 1e-6f);
            lowest = std::min(lowest, w);
            highest = std::max(highest, w);
        }
    }
    // A spread over 0.5 shows the pattern varies across the panel rather than shifting it
    // uniformly.
    EXPECT_GT(highest - lowest, 0.5f);
}

} // namespace
