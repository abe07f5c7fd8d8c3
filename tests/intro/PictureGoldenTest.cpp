#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tests/intro/PictureFixture.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace {

// FNV-1a over floats 1 to 3 of every frameBuffer pixel; float 0 has no meaning.
std::uint64_t frameHash(const IntroState& state)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const tovi::FloatPixel& pixel : state.frameBuffer) {
        const float channels[3] = {pixel.blue, pixel.green, pixel.red};
        unsigned char bytes[sizeof channels];
        std::memcpy(bytes, channels, sizeof channels);
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
    }
    return hash;
}

using PictureGoldenTest = PictureTest;

// Regression constants: the hashes of whole frames as the plain, straightforward
// renderer computes them. Any faster renderer must reproduce them to the bit.
TEST_F(PictureGoldenTest, FramesMatchTheReferenceRenderer)
{
    const std::map<int, std::uint64_t> golden = {
        {1, 0x855251f0c060b8c2ull},
        {25, 0x9150b04a7e194a6eull},
        {35, 0x66f04fb567fbfc44ull},
        {44, 0x4a58dabeb16cb520ull},
        {130, 0x9a4969563b7444e8ull},
        {200, 0xe926b7e65f45696aull},
        // Line 1 enters at the right edge; the cycle of colour 3 starts a
        // frame early because the time accumulates in single precision.
        {395, 0xf7788c7cae65458aull},
        {450, 0xa6a07b008e777453ull},
    };
    for (int frame = 1; frame <= golden.rbegin()->first; ++frame) {
        advanceFrame(state);
        ASSERT_EQ(state.frameCount, frame);
        const auto found = golden.find(frame);
        if (found != golden.end()) {
            EXPECT_EQ(frameHash(state), found->second) << "frame " << frame << std::hex << " hash 0x" << frameHash(state);
        }
    }
}

} // namespace
