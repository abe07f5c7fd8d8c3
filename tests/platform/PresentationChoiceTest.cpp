// The SDL2 host presents through its own stretch where OpenGL is a software
// rasteriser, known by the name the GL gives for its renderer.
#include "sdl2/PresentationChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentationChoiceTest, SoftwareRasterisersAreKnownByTheirRendererName)
{
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdlhost::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
    }
}

}  // namespace

namespace {

using sdlhost::Presentation;

// X11 takes our own images; other drivers have none and show frames through
// SDL's renderer, whatever GL it runs on.
TEST(PresentationChoiceTest, TheVideoDriverAndItsGlDecide)
{
    const struct {
        const char* videoDriver;
        const char* glRenderer;
        Presentation wanted;
    } cases[] = {
        {"x11", "llvmpipe (LLVM 15.0.6, 256 bits)", Presentation::WindowSurface},
        {"x11", "", Presentation::WindowSurface},
        {"x11", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Presentation::Renderer},
        {"wayland", "", Presentation::Renderer},
        {"wayland", "llvmpipe (LLVM 15.0.6, 256 bits)", Presentation::Renderer},
        {"KMSDRM", "", Presentation::Renderer},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdlhost::presentationFor(c.videoDriver, c.glRenderer), c.wanted)
            << c.videoDriver << " / " << c.glRenderer;
    }
}

}  // namespace
