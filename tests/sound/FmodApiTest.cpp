// The six calls of the shared library the programs link, as they use them.
#include "sound/FmodApi.h"
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// No file has this name, so FMUSIC_LoadSong must return null rather than fail in another way.
constexpr const char* missing = "tovi-no-such-module.mod";

// SDL's dummy driver consumes audio at real-time pace without hardware, so
// the device path runs in CI too.
class FmodApi : public ::testing::Test {
protected:
    // Set before any test in the suite initialises sound, so audio always goes to SDL's dummy
    // driver. Overwriting is forced with 1.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    static void TearDownTestSuite() { unsetenv("SDL_AUDIODRIVER"); }
    // Runs after every test, so the next FSOUND_Init starts from a closed state. Closing an
    // already closed system is harmless, as MisuseIsHarmless shows.
    void TearDown() override { FSOUND_Close(); }
};

TEST_F(FmodApi, PlaysTheMusicModuleTheWayTheIntroDoes) {
    // Exact float equality holds because 3.75 is exactly representable.
    EXPECT_EQ(FSOUND_GetVersion(), 3.75f);
    ASSERT_TRUE(FSOUND_Init(32000, 32, 0));
    EXPECT_EQ(FMUSIC_LoadSong(missing), nullptr);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(TOVI_MUSIC_MODULE_PATH);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(FMUSIC_PlaySong(song));
    EXPECT_TRUE(FMUSIC_FreeSong(song));
}

TEST_F(FmodApi, LoadsEveryFormatTheDecoderKnowsAndRefusesACutFile) {
    ASSERT_TRUE(FSOUND_Init(32000, 32, 0));
    ScratchFolder scratch;
    for (const char* name : {"test-6chn.mod", "test-8chn.mod", "test.s3m", "test.xm"}) {
        const std::string path = std::string(TOVI_TEST_MODULES_DIR) + "/" + name;
        FMUSIC_MODULE* song = FMUSIC_LoadSong(path.c_str());
        ASSERT_NE(song, nullptr) << name;
        EXPECT_TRUE(FMUSIC_PlaySong(song)) << name;
        EXPECT_TRUE(FMUSIC_FreeSong(song)) << name;

        // The whole file is re-read and cut by its last byte. The loader must then refuse it, for
        // each of the four formats.
        std::vector<std::uint8_t> bytes = readFile(path);
        bytes.pop_back();
        EXPECT_EQ(FMUSIC_LoadSong(scratch.write(name, bytes).c_str()), nullptr) << name << " one byte short";
    }
}

TEST_F(FmodApi, MisuseIsHarmless) {
    EXPECT_EQ(FMUSIC_LoadSong(TOVI_MUSIC_MODULE_PATH), nullptr); // before init
    EXPECT_FALSE(FMUSIC_PlaySong(nullptr));
    EXPECT_FALSE(FMUSIC_FreeSong(nullptr));
    // A rate of 0 or below makes FSOUND_Init fail.
    EXPECT_FALSE(FSOUND_Init(0, 32, 0));
    EXPECT_FALSE(FSOUND_Init(-1, 32, 0));

    ASSERT_TRUE(FSOUND_Init(32000, 32, 0));
    EXPECT_EQ(FMUSIC_LoadSong(nullptr), nullptr);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(TOVI_MUSIC_MODULE_PATH);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(FMUSIC_PlaySong(song));
    // Closing while a song plays ends it. The second close is a no-op. Afterwards the old handle
    // can neither be freed nor played.
    FSOUND_Close(); // song still loaded and playing
    FSOUND_Close();
    EXPECT_FALSE(FMUSIC_FreeSong(song));
    EXPECT_FALSE(FMUSIC_PlaySong(song));
}

} // namespace
