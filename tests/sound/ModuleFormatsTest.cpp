// Every format our generators write, through the library's loading and
// mixing: each plays from its first frame exactly as libopenmpt renders it
// on its own, a file cut anywhere is refused, and damaged ones never crash.
#include "sound/core/ModulePlayer.h"
#include "sound/core/SongRenderer.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.h>

#include <string>

namespace {

constexpr int rate = 32000;

// The generated modules, with the channels each has.
struct Format {
    const char* file;
    int channels;
};
const Format formats[] = {
    {TOVI_MUSIC_MODULE_PATH, 4},
    {TOVI_TEST_MODULES_DIR "/test-6chn.mod", 6},
    {TOVI_TEST_MODULES_DIR "/test-8chn.mod", 8},
    {TOVI_TEST_MODULES_DIR "/test.s3m", 4},
    {TOVI_TEST_MODULES_DIR "/test.xm", 4},
};

// libopenmpt left at its own defaults: the reference our settings must meet.
std::vector<float> plainRender(const std::vector<std::uint8_t>& bytes, std::size_t frames) {
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<float> out(2 * frames);
    if (module == nullptr)
        return {};
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t got =
            openmpt_module_read_interleaved_float_stereo(module, rate, frames - done, out.data() + 2 * done);
        if (got == 0)
            break;
        done += got;
    }
    openmpt_module_destroy(module);
    return out;
}

TEST(ModuleFormats, PlayFromTheirFirstFrameAsLibopenmptRendersThem) {
    constexpr std::size_t frames = 2 * rate;
    for (const Format& format : formats) {
        SCOPED_TRACE(format.file);
        const auto bytes = readFile(format.file);
        auto player = sound::ModulePlayer::fromMemory(bytes, rate);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->channelCount(), format.channels);

        auto renderer = sound::SongRenderer::open(format.file, rate);
        ASSERT_NE(renderer, nullptr);
        std::vector<float> ours(2 * frames);
        renderer->render(ours.data(), frames);
        EXPECT_TRUE(ours[0] != 0.0f || ours[1] != 0.0f) << "silent first frame";
        EXPECT_EQ(ours, plainRender(bytes, frames));
    }
}

TEST(ModuleFormats, AFileCutAnywhereIsRefused) {
    for (const Format& format : formats) {
        SCOPED_TRACE(format.file);
        const auto bytes = readFile(format.file);
        ASSERT_GT(bytes.size(), 1000u);
        // Every length up to the header's end, then a few hundred through the rest.
        for (std::size_t length = 0; length < bytes.size(); length += length < 1200 ? 1 : bytes.size() / 300 + 1) {
            const std::span<const std::uint8_t> cut(bytes.data(), length);
            ASSERT_EQ(sound::ModulePlayer::fromMemory(cut, rate), nullptr) << length << " bytes";
        }
        EXPECT_NE(sound::ModulePlayer::fromMemory(bytes, rate), nullptr);
    }
}

// Damaged headers, patterns and samples: loaded or refused, never a crash or
// a read outside the file (the sanitizer build watches), and what loads plays.
TEST(ModuleFormats, DamagedFilesAreHarmless) {
    std::uint32_t state = 2026;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    std::vector<float> out(2 * 4096);
    for (const Format& format : formats) {
        SCOPED_TRACE(format.file);
        const auto good = readFile(format.file);
        for (int round = 0; round < 150; ++round) {
            auto bytes = good;
            const std::size_t span = round % 2 == 0 ? std::min<std::size_t>(bytes.size(), 1200) : bytes.size();
            for (int k = 0; k < 1 + round % 8; ++k)
                bytes[next() % span] = static_cast<std::uint8_t>(next());
            if (auto player = sound::ModulePlayer::fromMemory(bytes, rate))
                player->render(out.data(), 4096);
        }
    }
}

} // namespace
