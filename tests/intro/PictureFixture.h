#pragma once

#include "intro/IntroState.h"

#include <gtest/gtest.h>

// Tests of the frame steps draw into one picture in static storage, as the
// programs do, made fresh before every test.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { restart(state); }

    static constinit inline IntroState state;

    static const tovi::FloatPixel& pixelAt(int x, int y) { return state.frameBuffer[y * introWidth + x]; }

    // True when floats 1 to 3 of every frameBuffer pixel are zero.
    static bool frameIsBlank()
    {
        for (const tovi::FloatPixel& pixel : state.frameBuffer) {
            if (pixel.blue != 0.0f || pixel.green != 0.0f || pixel.red != 0.0f) {
                return false;
            }
        }
        return true;
    }
};
