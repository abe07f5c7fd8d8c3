// The cost of one frame: the program's drawing against the plain reference
// renderer, over a whole twelve-unit cycle and for each stretch of it alone;
// one frame through the display on the headless desktop (conversion, surface,
// present); and a memcpy of the frame buffer as the machine's yardstick. A
// summary prints nanoseconds per frame and the ratios.
// On a busy machine, --benchmark_repetitions=5 makes the ratios steadier.
#include "bench/RatioReporter.h"
#include "display/Display.h"
#include "headless/HeadlessDesktop.h"
#include "intro/EffectPhase.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tests/oracle/OracleIntro.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The picture the program's renderer draws, as the programs own it.
constinit IntroState picture;

// The second cycle of the effects, with colour 1: the first line of text
// fills the picture from its first frame to its last, as it does for most of
// the intro (in the first cycle the line is still coming in).
constexpr int firstCycleFrame = 151;
constexpr int cycleFrames = 150;

// Where a frame of that cycle starts: the counters and the time that the
// frame loop holds just before it.
struct FrameStart {
    std::int32_t frameCount;
    float introTime;
};

enum Stretch { WholeCycle, Nothing, Wipe, Waves, Fade };
const char* const stretchNames[] = {"cycle", "nothing", "wipe", "waves", "fade"};

Stretch stretchOf(float time)
{
    const float t = effectPhase(time);
    switch (effectStretch(t)) {
    case StretchNothing:
        return Nothing;
    case StretchWipe:
        return Wipe;
    case StretchWaves:
        break;
    }
    return t > 10.0f ? Fade : Waves;
}

// The frames of the cycle that belong to a stretch (all of them for the whole
// cycle). None of them starts a new scroller line.
std::vector<FrameStart> framesOf(Stretch stretch)
{
    std::vector<FrameStart> frames;
    float time = 0.0f;
    for (int frame = 1; frame < firstCycleFrame + cycleFrames; ++frame) {
        const float start = time;
        time = time + 0.08f;
        if (frame >= firstCycleFrame && (stretch == WholeCycle || stretchOf(time) == stretch)) {
            frames.push_back({frame - 1, start});
        }
    }
    return frames;
}

// Draws one frame per iteration, going round the chosen frames; the
// background keeps changing from frame to frame, as it does in the intro.
template <typename DrawFrame>
void drawFrames(benchmark::State& state, Stretch stretch, DrawFrame drawFrame)
{
    const std::vector<FrameStart> frames = framesOf(stretch);
    std::size_t next = 0;
    for (auto _ : state) {
        drawFrame(frames[next]);
        next = (next + 1) % frames.size();
        benchmark::ClobberMemory();
    }
}

void drawProgram(benchmark::State& state, Stretch stretch)
{
    drawFrames(state, stretch, [](const FrameStart& start) {
        picture.frameCount = start.frameCount;
        picture.introTime = start.introTime;
        picture.lineCount = 0;
        advanceFrame(picture);
    });
}

void drawOracle(benchmark::State& state, Stretch stretch)
{
    auto oracle = std::make_unique<OracleIntro>();
    drawFrames(state, stretch, [&oracle](const FrameStart& start) {
        oracle->frameCount = start.frameCount;
        oracle->introTime = start.introTime;
        oracle->lineCount = 0;
        oracle->advanceFrame();
    });
}

// The intro's display on the headless desktop, fed the frame the program drew.
void presentFrame(benchmark::State& state)
{
    headless::reset(1920, 1080);
    tovi::Display display("tovi", introWidth, introHeight, tovi::OutputWindowed, tovi::ModeFloat);
    if (!display.isOpen()) {
        state.SkipWithError("the display did not open");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(display.update(picture.frameBuffer));
    }
}

void copyFrame(benchmark::State& state)
{
    std::vector<tovi::FloatPixel> destination(introPixelCount);
    for (auto _ : state) {
        std::memcpy(destination.data(), picture.frameBuffer, sizeof picture.frameBuffer);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

std::string drawName(const char* renderer, Stretch stretch)
{
    return std::string("draw_") + renderer + "/" + stretchNames[stretch];
}

} // namespace

int main(int argc, char** argv)
{
    const Stretch stretches[] = {WholeCycle, Nothing, Wipe, Waves, Fade};
    for (Stretch stretch : stretches) {
        registerTimed(drawName("program", stretch), drawProgram, stretch);
        registerTimed(drawName("oracle", stretch), drawOracle, stretch);
    }
    registerTimed("present_headless", presentFrame);
    registerTimed("memcpy_frame", copyFrame);

    RatioReporter reporter;
    if (!runBenchmarks(argc, argv,
                       "bench_frame: one frame of drawing against the reference renderer (a whole effect cycle and "
                       "each stretch), one frame through the display on the headless desktop, and a memcpy of the "
                       "frame; prints ns per frame and the ratios.",
                       reporter)) {
        return 1;
    }

    std::printf("\n%-10s %16s %16s %14s %5s\n", "drawing", "program ns/frame", "oracle ns/frame", "oracle/program",
                "goal");
    for (Stretch stretch : stretches) {
        const double program = reporter.seconds(drawName("program", stretch));
        const double oracle = reporter.seconds(drawName("oracle", stretch));
        if (program == 0.0 || oracle == 0.0) {
            continue; // filtered out of this run
        }
        const double ratio = oracle / program;
        std::printf("%-10s %16.0f %16.0f %14.1f %5s%s\n", stretchNames[stretch], program * 1e9, oracle * 1e9, ratio,
                    stretch == WholeCycle ? ">= 10" : "", stretch == WholeCycle && ratio < 10.0 ? "  short" : "");
    }

    const double drawing = reporter.seconds(drawName("program", WholeCycle));
    const double presenting = reporter.seconds("present_headless");
    const double copying = reporter.seconds("memcpy_frame");
    if (drawing > 0.0 && presenting > 0.0 && copying > 0.0) {
        const double ratio = (drawing + presenting) / copying;
        std::printf("\ndrawing %.0f ns + presenting %.0f ns = %.0f ns per frame; memcpy of the frame %.0f ns\n",
                    drawing * 1e9, presenting * 1e9, (drawing + presenting) * 1e9, copying * 1e9);
        std::printf("(drawing + presenting) / memcpy = %.2f (goal <= 4)%s\n", ratio, ratio <= 4.0 ? "" : "  over");
    }
    return 0;
}
