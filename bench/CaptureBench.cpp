// The capture tool's cost: the video of one pass of the module (61.44 s,
// 3072 frames with their sound) in each kind of file, beside drawing the same
// frames alone; and one raw frame written the tool's way beside a plain write
// of the same bytes. A summary prints processor seconds per second of video
// (all threads of the process: the encoders run several) and the ratios.
// The videos take about a minute and a half of processor time together;
// --benchmark_filter=lossless picks one.
#include "bench/RatioReporter.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tools/capture/FrameFiles.h"
#include "tools/capture/Interruption.h"
#include "tools/capture/VideoCapture.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int passFrames = 3072;
constexpr double passSeconds = static_cast<double>(passFrames) / videoFramesPerSecond;

struct Kind {
    const char* name;
    const char* file;
    bool lossless;
};
const Kind kinds[] = {{"video_mkv", "bench.mkv", false},
                      {"video_mp4", "bench.mp4", false},
                      {"video_webm", "bench.webm", false},
                      {"video_lossless", "bench_lossless.mkv", true}};

// A scratch folder for the files, removed at the end.
class Scratch {
public:
    Scratch() : folder(fs::temp_directory_path() / ("bench_capture_" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
    }
    ~Scratch() { fs::remove_all(folder); }
    const fs::path folder;
};

// The picture, as the tool owns it.
constinit IntroState picture;

void drawFrames(benchmark::State& state)
{
    for (auto _ : state) {
        // Every run draws the intro's first pass, as the tool does.
        state.PauseTiming();
        restart(picture);
        state.ResumeTiming();
        for (int frame = 0; frame < passFrames; ++frame) {
            advanceFrame(picture);
        }
        benchmark::DoNotOptimize(picture.frameBuffer[0]);
    }
}

void captureKind(benchmark::State& state, const Kind& kind)
{
    Scratch scratch;
    CaptureOptions options;
    options.video = scratch.folder / kind.file;
    options.lossless = kind.lossless; // and no frames: one pass of the module
    const Interruption interruption;
    std::ostringstream progress;
    for (auto _ : state) {
        const VideoResult result = captureVideo(options, picture, TOVI_MUSIC_MODULE_PATH, progress, false, interruption);
        if (result.status != 0 || result.frames != passFrames) {
            state.SkipWithError(result.status != 0 ? result.error.c_str() : "not one pass of the module");
            break;
        }
    }
}

void writeRaw(benchmark::State& state)
{
    Scratch scratch;
    std::string error;
    for (auto _ : state) {
        if (!writeRawFrame(scratch.folder / "frame.f32", picture.frameBuffer, introPixelCount, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void writePlain(benchmark::State& state)
{
    Scratch scratch;
    for (auto _ : state) {
        std::ofstream out(scratch.folder / "frame.f32", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(picture.frameBuffer), sizeof picture.frameBuffer);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerTimed("draw_pass", drawFrames);
    for (const Kind& kind : kinds) {
        benchmark::RegisterBenchmark(kind.name, captureKind, kind)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(1)
            ->ComputeStatistics("min", fastest);
    }
    registerTimed("raw_frame", writeRaw);
    registerTimed("plain_write_frame", writePlain);

    RatioReporter reporter;
    if (!runBenchmarks(argc, argv,
                       "bench_capture: the video of one pass of the module in each kind of file beside drawing "
                       "its frames, and one raw frame beside a plain write of its bytes; prints processor seconds "
                       "per second of video and the ratios.",
                       reporter)) {
        return 1;
    }

    const double drawing = reporter.seconds("draw_pass");
    std::printf("\n%-16s %22s %16s %5s\n", "video", "CPU s per video second", "/ drawing alone", "goal");
    for (const Kind& kind : kinds) {
        const double seconds = reporter.seconds(std::string(kind.name) + "/iterations:1/process_time");
        if (seconds == 0.0) {
            continue; // filtered out of this run
        }
        const double perVideoSecond = seconds / passSeconds;
        std::printf("%-16s %22.3f %16.1f %5s%s\n", kind.name, perVideoSecond, drawing > 0.0 ? seconds / drawing : 0.0,
                    "<= 0.5", perVideoSecond <= 0.5 ? "" : "  over");
    }
    const double raw = reporter.seconds("raw_frame");
    const double plain = reporter.seconds("plain_write_frame");
    if (raw > 0.0 && plain > 0.0) {
        std::printf("\nraw frame %.0f us, plain write of its bytes %.0f us: ratio %.2f\n", raw * 1e6, plain * 1e6,
                    raw / plain);
    }
    return 0;
}
