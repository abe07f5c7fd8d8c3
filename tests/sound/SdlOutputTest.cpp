#include "sound/core/Mixer.h"
#include "sound/linux/SdlOutput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// SDL's disk driver writes the stream to a file, so whether the device opens
// depends only on the file name: a device that opens and one that does not,
// both on a working audio subsystem.
class SdlOutputOnDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "disk", 1); }
    static void TearDownTestSuite()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    void SetUp() override
    {
        // Someone else in the process holding the subsystem, as a display on
        // SDL could.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            GTEST_SKIP() << "SDL has no disk audio driver: " << SDL_GetError();
        }
    }
    void TearDown() override
    {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
};

TEST_F(SdlOutputOnDisk, GivesBackExactlyItsOwnHoldOnTheAudioSubsystem)
{
    const std::string writable = (std::filesystem::temp_directory_path()
                                  / ("tovi-sdl-output-" + std::to_string(::getpid()) + ".raw"))
                                     .string();
    struct Case {
        const char* name;
        std::string file;
        bool opens;
    };
    const Case cases[] = {
        {"device opens", writable, true},
        {"device does not open", "/tovi-no-such-folder/out.raw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_DISKAUDIOFILE", c.file.c_str(), 1);
        sound::Mixer mixer;
        {
            const auto output = sound::SdlOutput::open(mixer, 32000);
            EXPECT_EQ(output != nullptr, c.opens);
        }
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the other hold must survive";
    }
    std::filesystem::remove(writable);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "and be the only one left";
}

} // namespace
