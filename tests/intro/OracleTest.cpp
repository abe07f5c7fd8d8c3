#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tests/intro/PictureFixture.h"
#include "tests/oracle/OracleIntro.h"

#include <cstring>
#include <memory>

// The program's renderer against the plain reference renderer, both from
// program start: every bit of both buffers must agree after every frame.
namespace {

class OracleTest : public PictureTest {
protected:
    // Runs both renderers up to frame `last`, comparing after every frame that
    // `compare` chooses, and stops at the first difference.
    template <typename Compare>
    void runTo(int last, Compare compare)
    {
        for (int frame = 1; frame <= last; ++frame) {
            advanceFrame(state);
            oracle->advanceFrame();
            if (!compare(frame)) {
                continue;
            }
            ASSERT_EQ(state.frameCount, oracle->frameCount);
            ASSERT_EQ(state.lineCount, oracle->lineCount) << "frame " << frame;
            ASSERT_EQ(std::memcmp(&state.introTime, &oracle->introTime, sizeof state.introTime), 0) << "frame " << frame;
            ASSERT_EQ(std::memcmp(state.noiseBuffer, oracle->noiseBuffer.data(), sizeof state.noiseBuffer), 0)
                << "noiseBuffer differs after frame " << frame;
            ASSERT_EQ(std::memcmp(state.frameBuffer, oracle->frameBuffer.data(), sizeof state.frameBuffer), 0)
                << "frameBuffer differs after frame " << frame << " at pixel " << firstDifference();
        }
    }

    int firstDifference() const
    {
        for (int i = 0; i < introPixelCount; ++i) {
            if (std::memcmp(&state.frameBuffer[i], &oracle->frameBuffer[i], sizeof(tovi::FloatPixel)) != 0) {
                return i;
            }
        }
        return -1;
    }

    std::unique_ptr<OracleIntro> oracle = std::make_unique<OracleIntro>();
};

// 4000 frames: all five colours many times over, every stretch of the cycle,
// ten line changes, and the lean and stretch through their whole range.
TEST_F(OracleTest, EveryFrameOfTheFirstFourThousandIsIdentical)
{
    runTo(4000, [](int) { return true; });
}

// Far into the run the background is mostly negative and the time has lost
// precision; compare every 250th frame up to frame 20000.
TEST_F(OracleTest, SpotFramesUpToTwentyThousandAreIdentical)
{
    runTo(20000, [](int frame) { return frame % 250 == 0; });
}

} // namespace
