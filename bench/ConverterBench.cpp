// Frame conversion speed of every converter beside a memcpy of the same source
// bytes, measured in the same run; a summary lists converter time / memcpy time.
// "sse2:" entries run the SSE2 rows directly, as processors without AVX2 do.
// On a busy machine, --benchmark_repetitions=10 makes the ratios steadier.
#include "bench/RatioReporter.h"
#include "display/PixelConverter.h"
#include "display/PixelTypes.h"
#include "display/converters/Rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Frame dimensions for one benchmark; name() such as "1920x1080" ends both the converter names and
// the memcpy baseline names, so an entry can find its baseline by string.
struct FrameSize {
    std::uint32_t width;
    std::uint32_t height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// 400x300 is 120,000 pixels per frame and 1920x1080 is 2,073,600.
const FrameSize frameSizes[] = {{400, 300}, {1920, 1080}};

struct FormatInfo {
    tovi::PixelFormat format;
    const char* name;
    // Destination bytes per pixel, which size the destination buffer and its row pitch.
    std::uint32_t bytes;
};

// The destination formats; XBGRFFFF and XRGB8888 are also the two sources, so each source is
// paired with its own format too.
const FormatInfo formats[] = {
    {tovi::XBGRFFFF, "XBGRFFFF", 16}, {tovi::XRGB8888, "XRGB8888", 4}, {tovi::XBGR8888, "XBGR8888", 4},
    {tovi::RGB888, "RGB888", 3},      {tovi::BGR888, "BGR888", 3},     {tovi::RGB565, "RGB565", 2},
    {tovi::BGR565, "BGR565", 2},      {tovi::XRGB1555, "XRGB1555", 2}, {tovi::XBGR1555, "XBGR1555", 2},
};

// A source frame like the intro's: colours mostly in range, some above 1 and
// below 0 where effects overshoot.
std::vector<unsigned char> makeFrame(tovi::PixelFormat format, std::size_t pixels)
{
    // A fixed seed gives every run and every benchmark the same source bytes.
    std::mt19937 random(7);
    // A float source takes 16 bytes per pixel, any other source 4, matching the pitch used in
    // convertFrames.
    std::vector<unsigned char> frame(pixels * (format == tovi::XBGRFFFF ? 16 : 4));
    if (format == tovi::XBGRFFFF) {
        std::uniform_real_distribution<float> channel(-0.1f, 1.2f);
        // Each 4-byte step holds one float in [-0.1, 1.2), the unused channel included.
        for (std::size_t i = 0; i < frame.size(); i += 4) {
            const float value = channel(random);
            std::memcpy(frame.data() + i, &value, 4);
        }
    } else {
        // Integer sources are random bytes: each draw is cut to its low byte.
        for (std::size_t i = 0; i < frame.size(); ++i) {
            frame[i] = static_cast<unsigned char>(random());
        }
    }
    return frame;
}

std::string memcpyName(std::uint32_t bytesPerPixel, const FrameSize& size)
{
    return "memcpy_" + std::to_string(bytesPerPixel) + "B/" + size.name();
}

// Converts whole frames row by row, as the blitter does; convertRow is either
// the converter from findConverter or one row path called directly.
template <typename ConvertRow>
void convertFrames(benchmark::State& state, tovi::PixelFormat from, std::uint32_t destinationBytes, FrameSize size,
                   ConvertRow convertRow)
{
    // Rows are packed with no padding, so the pitch is width times bytes per pixel.
    const std::size_t pixels = std::size_t{size.width} * size.height;
    const std::vector<unsigned char> source = makeFrame(from, pixels);
    std::vector<unsigned char> destination(pixels * destinationBytes, 0);
    const std::size_t sourcePitch = std::size_t{size.width} * (from == tovi::XBGRFFFF ? 16 : 4);
    const std::size_t destinationPitch = std::size_t{size.width} * destinationBytes;
    for (auto _ : state) {
        for (std::uint32_t y = 0; y < size.height; ++y) {
            convertRow(source.data() + y * sourcePitch, destination.data() + y * destinationPitch, size.width);
        }
        // Keeps the converted stores from being dropped as unused.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Items are pixels, so the library also reports pixels per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

void convertWithConverter(benchmark::State& state, tovi::PixelFormat from, const FormatInfo& to, FrameSize size)
{
    // Looked up once outside the timed loop; begin and end bracket every timed frame.
    tovi::PixelConverter* converter = tovi::findConverter(from, to.format);
    converter->begin();
    convertFrames(state, from, to.bytes, size, [converter](const unsigned char* s, unsigned char* d, std::uint32_t n) {
        converter->convert(s, d, n);
    });
    converter->end();
}

#if defined(TOVI_HAS_SSE2_ROWS)
// The SSE2 rows, which processors without AVX2 run.
void convertWithSse2(benchmark::State& state, tovi::PixelFormat from, const FormatInfo& to, FrameSize size)
{
    // The SSE2 row function for this pair, called directly as the row converter, bypassing
    // findConverter.
    convertFrames(state, from, to.bytes, size, tovi::rows::findRow(tovi::rows::sse2Rows, from, to.format));
}
#endif

// The baseline: copying as many bytes as a converter reads from its source, e.g. 1920x1080x16 =
// 33,177,600 bytes for a float source.
void copyFrames(benchmark::State& state, std::uint32_t bytesPerPixel, FrameSize size)
{
    const std::size_t bytes = std::size_t{size.width} * size.height * bytesPerPixel;
    const std::vector<unsigned char> source = makeFrame(bytesPerPixel == 16 ? tovi::XBGRFFFF : tovi::XRGB8888,
                                                        std::size_t{size.width} * size.height);
    std::vector<unsigned char> destination(bytes, 0);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Counted in pixels like the converters, so their rates compare directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * size.width * size.height));
}

// One summary line: the converter's benchmark, its memcpy baseline and the highest acceptable
// ratio.
struct Entry {
    std::string name;
    std::string baseline;
    double goal;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<Entry> entries;
    for (const FrameSize& size : frameSizes) {
        for (std::uint32_t bytes : {16u, 4u}) {
            registerTimed(memcpyName(bytes, size), copyFrames, bytes, size);
        }
        for (tovi::PixelFormat from : {tovi::XBGRFFFF, tovi::XRGB8888}) {
            for (const FormatInfo& to : formats) {
                // For example "XBGRFFFF_to_RGB565/400x300".
                const std::string name = std::string(from == tovi::XBGRFFFF ? "XBGRFFFF" : "XRGB8888") + "_to_" + to.name
                                         + "/" + size.name();
                registerTimed(name, convertWithConverter, from, to, size);
                // Float to XRGB8888 must keep up with the copy (ratio 1.0); every other pair may
                // take half again as long.
                const double goal = (from == tovi::XBGRFFFF && to.format == tovi::XRGB8888) ? 1.0 : 1.5;
                // The baseline copies the source's bytes: memcpy_16B for a float source, memcpy_4B
                // otherwise.
                entries.push_back({name, memcpyName(from == tovi::XBGRFFFF ? 16 : 4, size), goal});
#if defined(TOVI_HAS_SSE2_ROWS)
                // A pair whose source and destination formats match, such as XRGB8888 to XRGB8888,
                // gets no SSE2 benchmark.
                if (from != to.format) {
                    registerTimed("sse2:" + name, convertWithSse2, from, to, size);
                    entries.push_back({"sse2:" + name, memcpyName(from == tovi::XBGRFFFF ? 16 : 4, size), goal});
                }
#endif
            }
        }
    }

    RatioReporter reporter;
    if (!runBenchmarks(argc, argv,
                       "bench_converters: every pixel converter on 400x300 and 1920x1080 frames beside a memcpy of "
                       "the same source bytes; prints converter time / memcpy time.",
                       reporter)) {
        return 1;
    }

    std::printf("\n%-34s %12s %12s %7s %5s\n", "converter / frame", "cpu us/frame", "memcpy us", "ratio", "goal");
    for (const Entry& entry : entries) {
        // seconds returns 0 for a name that did not run, which the check below skips.
        const double converted = reporter.seconds(entry.name);
        const double copied = reporter.seconds(entry.baseline);
        if (converted == 0.0 || copied == 0.0) {
            continue; // filtered out of this run
        }
        // With a converter at 300 us and memcpy at 200 us the ratio is 1.50; at a goal of 1.5 that
        // passes, while 1.51 prints "over".
        const double ratio = converted / copied;
        // One iteration is one frame, so seconds times 1e6 is microseconds per frame.
        std::printf("%-34s %12.1f %12.1f %7.2f %5.1f%s\n", entry.name.c_str(), converted * 1e6, copied * 1e6, ratio,
                    entry.goal, ratio <= entry.goal ? "" : "  over");
    }
    return 0;
}
