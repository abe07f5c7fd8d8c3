/*
 * A plain reference renderer holding its own copy of the intro state. advanceFrame steps the frame
 * count and time, then scatters noise into noiseBuffer, copies it into frameBuffer, draws the
 * scroller's glyphs and adds one of two effects in a fixed rectangle. noiseBuffer keeps its
 * changes from frame to frame, while frameBuffer is rebuilt from it each frame. The order of steps
 * and of random draws fixes the result bit for bit.
 */
#include "tests/oracle/OracleIntro.h"

#include "intro/EffectPalette.h"
#include "intro/FloatMath.h"
#include "intro/Glyph.h"
#include "intro/ScrollerTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

OracleIntro::OracleIntro()
    : frameBuffer(width * height, tovi::FloatPixel{}), noiseBuffer(width * height, tovi::FloatPixel{})
{
}

void OracleIntro::advanceFrame()
{
    ++frameCount;
    introTime = introTime + 0.08f;
    addNoise();
    copyBackground();
    drawScroller();
    drawEffects();
}

int OracleIntro::drawRandom()
{
    randomState = randomState * 214013u + 2531011u;
    // Returns bits 16 to 30 of the state, a value from 0 to 32767.
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void OracleIntro::addNoise()
{
    // 400 hits brighten by 0.05 and 500 hits darken by 0.1, so the background drifts negative over
    // the run. Each hit draws x before y, and a pixel can be hit more than once.
    for (int n = 0; n < 400; ++n) {
        const int x = drawRandom() % width;
        const int y = drawRandom() % height;
        tovi::FloatPixel& pixel = noiseBuffer[y * width + x];
        pixel.red = pixel.red + 0.05f;
        pixel.green = pixel.green + 0.05f;
        pixel.blue = pixel.blue + 0.05f;
    }
    for (int n = 0; n < 500; ++n) {
        const int x = drawRandom() % width;
        const int y = drawRandom() % height;
        tovi::FloatPixel& pixel = noiseBuffer[y * width + x];
        pixel.red = pixel.red - 0.1f;
        pixel.green = pixel.green - 0.1f;
        pixel.blue = pixel.blue - 0.1f;
    }
}

void OracleIntro::copyBackground()
{
    std::memcpy(frameBuffer.data(), noiseBuffer.data(), frameBuffer.size() * sizeof(tovi::FloatPixel));
}

void OracleIntro::drawScroller()
{
    const int r = frameCount % 395;
    if (r == 0) {
        ++lineCount;
    }
    const char* line = scrollerLines[lineCount % 9];
    // Each character cell is 32 wide, and the line moves left 8 pixels per frame.
    int x = 400 - 8 * r;
    for (int c = 0; c < 85; ++c) {
        x = drawGlyph(line[c], x);
    }
}

int OracleIntro::drawGlyph(char character, int x)
{
    const int g = glyphIndex(character);
    // Glyphs outside the font, or cells starting at or beyond ±width, draw nothing but still
    // advance 32.
    if (g == noGlyph || x >= width || x <= -width) {
        return x + 32;
    }
    for (int fr = 0; fr < 8; ++fr) {
        const int Y = 18 + 4 * fr;
        for (int i = 0; i < 8; ++i) {
            if (fontBitmap[fr][8 * g + i] == 0) {
                continue;
            }
            const int X = x + 4 * i;
            // Each set font pixel becomes a 4×4 block whose shade comes from glyphShade in
            // row-major order.
            for (int sr = 0; sr < 4; ++sr) {
                for (int sc = 0; sc < 4; ++sc) {
                    drawBlockPixel(X + sc, Y + sr, glyphShade[4 * sr + sc]);
                }
            }
        }
    }
    return x + 32;
}

void OracleIntro::drawBlockPixel(int xx, int yy, float s)
{
    const float column = static_cast<float>(xx);
    const float row = static_cast<float>(yy);
    // Float-to-int conversion truncates toward zero, and so does the integer stretch. For sx =
    // 153, 50 - 51 = -1, so d = -yy / 50.
    const int sx = static_cast<int>(column + 6.0f * sinOf(row * (cosOf(introTime) + 2.5f) * 0.005f));
    const int d = ((50 - sx / 3) * yy) / 50;
    const int sy = static_cast<int>(6.0f * cosOf(0.04f * column) + static_cast<float>(d) + row);
    // The bounds test runs after truncation, so values just below zero land on column or row 0.
    if (sx < 0 || sx >= width || sy < 0 || sy >= height) {
        return;
    }
    tovi::FloatPixel& pixel = frameBuffer[sy * width + sx];
    pixel.red = pixel.red + s;
    pixel.green = pixel.green + 0.8f * s;
    pixel.blue = pixel.blue + 0.5f * s;
    // Offset 6000 is 15 rows of 400. The shadow replaces its channels from their old values
    // instead of adding to them.
    tovi::FloatPixel& shadow = frameBuffer[sy * width + sx + 6000];
    shadow.blue = (shadow.blue + 0.2f) * 0.5f * s;
    shadow.green = (shadow.green + 0.2f) * 0.8f * s;
    shadow.red = (shadow.red + 0.2f) * s;
}

tovi::FloatPixel& OracleIntro::rectPixel(int i, int j)
{
    // A 200×160 panel whose top-left corner is at column 160, row 100.
    return frameBuffer[(100 + j) * width + 160 + i];
}

void OracleIntro::drawEffects()
{
    // Each 12-unit cycle draws nothing before 2, the wipe until 3.5 and the waves after that. The
    // colour index is introTime times a float near 1/12, modulo 5.
    const float t = std::fmod(introTime, 12.0f);
    const tovi::FloatPixel& colour = effectPalette[static_cast<int>(introTime * 0.083333336f) % 5];
    if (t < 2.0f) {
        return;
    }
    if (t < 3.5f) {
        drawWipe(t, colour);
    } else {
        drawWaves(t, colour);
    }
}

void OracleIntro::drawWipe(float t, const tovi::FloatPixel& colour)
{
    for (int j = 0; j < 160; ++j) {
        const float a = 0.05f * static_cast<float>(j);
        const float b = 0.03f * static_cast<float>(j);
        // At t = 2 the threshold is at least 300, so no column passes. At t = 3.5 it is at most
        // -35, so every column passes.
        const float threshold = 20.0f * (sinOf(300.0f * t + a) + 1.0f) * cosOf(5.0f * t + b) + 800.0f - 250.0f * t;
        for (int i = 0; i < 200; ++i) {
            if (static_cast<float>(i) > threshold) {
                tovi::FloatPixel& pixel = rectPixel(i, j);
                pixel.red = pixel.red + colour.red;
                pixel.green = pixel.green + colour.green;
                pixel.blue = pixel.blue + colour.blue;
            }
        }
    }
}

void OracleIntro::drawWaves(float t, const tovi::FloatPixel& colour)
{
    // m ramps from 0 to 0.7 over the first 0.7 after 3.5. f falls from 1 at t = 10 to 0 at t =
    // 11.25.
    const float m = std::min(t - 3.5f, 0.7f);
    const float f = t <= 10.0f ? 1.0f : 1.0f - std::min(0.8f * (t - 10.0f), 1.0f);
    const float amp = m * f;
    const float addRed = f * colour.red;
    const float addGreen = f * colour.green;
    const float addBlue = f * colour.blue;
    const float u = 150.0f * t;
    for (int j = 0; j < 160; ++j) {
        const float s1 = sinOf(0.05f * static_cast<float>(j));
        const float s2 = sinOf((static_cast<float>(j) - 123.0f * t) * 0.023255814f);
        for (int i = 0; i < 200; ++i) {
            tovi::FloatPixel& pixel = rectPixel(i, j);
            pixel.red = pixel.red + addRed;
            pixel.green = pixel.green + addGreen;
            pixel.blue = pixel.blue + addBlue;
            // The same wave value w is taken off all three channels after the colour is added.
            const float w = amp * (cosOf((u + static_cast<float>(i)) * 0.018f) * s1
                                   + sinOf(t + 0.05f * static_cast<float>(i)) * s2);
            pixel.red = pixel.red - w;
            pixel.green = pixel.green - w;
            pixel.blue = pixel.blue - w;
        }
    }
}
