// The GL renderer's name is asked in a child process: on a virtual X server
// (Xvfb, no direct rendering, Mesa's software rasteriser) the answer is our
// own stretch, and no GL driver is ever loaded into the asking process.
#include "sdl2/PresentationChoice.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Whether a shared object whose path holds `name` is mapped into this process.
bool loaded(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(name) != std::string::npos;
}

// DISPLAY, for the length of a test: the probe and its child read it as a
// program does.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::string& display)
    {
        if (const char* before = std::getenv("DISPLAY")) {
            saved_ = before;
        }
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayVariable()
    {
        if (saved_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", saved_.c_str(), 1);
        }
    }

private:
    std::string saved_;
};

TEST(PresentationProbeTest, OnASoftwareGlTheChildAnswersOurStretchAndTheDriverStaysOutOfThisProcess)
{
    if (!e2e::XServer::available()) {
        GTEST_SKIP() << "Xvfb or the X tools are missing";
    }
    e2e::XServer server(320, 240);
    ASSERT_TRUE(server.ready());
    const DisplayVariable display(server.display());
    // Xvfb offers no direct rendering: the program asks nothing at all.
    EXPECT_FALSE(sdlhost::DirectRenderingQuery().offered());
    // Asked anyway, the child makes a GL window of its own and answers.
    sdlhost::PresentationProbe probe;
    EXPECT_EQ(probe.answer(), sdlhost::Presentation::WindowSurface);
    EXPECT_EQ(probe.answer(), sdlhost::Presentation::WindowSurface);  // kept
    EXPECT_FALSE(loaded("_dri.so")) << "a GL driver was loaded into the asking process";
    EXPECT_FALSE(loaded("libLLVM")) << "LLVM was loaded into the asking process";
}

}  // namespace
