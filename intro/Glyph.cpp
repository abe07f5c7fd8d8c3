#include "intro/Glyph.h"

#include "intro/Effects.h"
#include "intro/FloatMath.h"
#include "intro/IntroState.h"
#include "intro/PixelVector.h"
#include "intro/ScrollerTables.h"

#include <array>
#include <cassert>

namespace {
constexpr int cellWidth = glyphSize * blockSize;
constexpr int shadowRows = 15;
constexpr int shadowOffset = shadowRows * introWidth;

// The lean moves a block pixel between 0.8 and 4.54 columns to the right
// (6 sin(18 x 1.5 x 0.005) to 6 sin(49 x 3.5 x 0.005)), so only undisplaced
// columns from -5 to 399 can land on the picture; the bounds leave a margin.
constexpr int firstReachingColumn = -8;
constexpr int lastReachingColumn = introWidth - 1;
// From displaced column 360 on, the stretch lifts every row above the top
// edge: there d <= -floor(1.4 yy), so sy <= trunc(6 + yy - floor(1.4 yy)) <= -1
// for every yy from 18. As the lean only moves right, a cell starting right of
// column 359 never shows.
constexpr int lastShowingCell = 359;

// The vertical wave 6 cos(0.04 xx) depends on the undisplaced column alone:
// computed once for every column that can reach the picture.
class ColumnWave {
public:
    ColumnWave()
    {
        for (int xx = firstReachingColumn; xx <= lastReachingColumn; ++xx) {
            values[static_cast<std::size_t>(xx - firstReachingColumn)] = direct(xx);
        }
    }

    float operator()(int xx) const
    {
        if (xx < firstReachingColumn || xx > lastReachingColumn) {
            return direct(xx);
        }
        return values[static_cast<std::size_t>(xx - firstReachingColumn)];
    }

private:
    static float direct(int xx) { return 6.0f * cosOf(0.04f * static_cast<float>(xx)); }

    std::array<float, lastReachingColumn - firstReachingColumn + 1> values{};
};

const ColumnWave columnWave;

// The stretch, from the displaced column; both divisions truncate toward zero.
int stretchOf(int sx, int yy)
{
    return ((50 - sx / 3) * yy) / 50;
}

// One block pixel with shade weight s: it adds its light and stamps its shadow.
void drawBlockPixel(IntroState& state, int xx, int yy, float s, const TextLean& lean)
{
    const auto [sx, sy] = displacePixel(xx, yy, lean);
    if (sx < 0 || sx >= introWidth || sy < 0 || sy >= introHeight) {
        return;
    }
    // The stretch never exceeds yy, so the shadow row stays far inside the
    // picture; and the text stays out of the rectangle the effects paint whole.
    assert(sy + shadowRows < introHeight);
    assert(!insideEffectRectangle(sx, sy) && !insideEffectRectangle(sx, sy + shadowRows));

    state.frameDamage.markPixel(sx, sy);
    state.frameDamage.markPixel(sx, sy + shadowRows);
    const int element = sy * introWidth + sx;
    // red += s, green += 0.8 s, blue += 0.5 s.
    tovi::FloatPixel& pixel = state.frameBuffer[element];
    storePixel(pixel, loadPixel(pixel) + colourVector(0.5f, 0.8f, 1.0f) * s);

    // Replaces what is there, from its own values, so the order of writes
    // matters: blue = (blue + 0.2) 0.5 s, green = (green + 0.2) 0.8 s,
    // red = (red + 0.2) s, where (red + 0.2) 1 is (red + 0.2) exactly.
    tovi::FloatPixel& shadow = state.frameBuffer[element + shadowOffset];
    storePixel(shadow, (loadPixel(shadow) + colourVector(0.2f, 0.2f, 0.2f)) * colourVector(0.5f, 0.8f, 1.0f) * s);
}
} // namespace

TextLean textLean(float time)
{
    TextLean lean;
    const float breath = cosOf(time) + 2.5f;
    for (int yy = textTop; yy < textTop + textRowCount; ++yy) {
        lean.ofRow[yy - textTop] = 6.0f * sinOf(static_cast<float>(yy) * breath * 0.005f);
    }
    return lean;
}

DisplacedPixel displacePixel(int xx, int yy, const TextLean& lean)
{
    const float row = static_cast<float>(yy);
    const int sx = static_cast<int>(static_cast<float>(xx) + lean.ofRow[yy - textTop]);
    // The wave uses the undisplaced column, the stretch the displaced one.
    const int sy = static_cast<int>(columnWave(xx) + static_cast<float>(stretchOf(sx, yy)) + row);
    return {sx, sy};
}

DisplacedPixel displacePixel(int xx, int yy, float time)
{
    return displacePixel(xx, yy, textLean(time));
}

int glyphIndex(char character)
{
    if (character >= 'a' && character <= 'z') {
        return character - 'a';
    }
    if (character >= '0' && character <= '9') {
        return character - 22;
    }
    switch (character) {
    case '?':
        return 36;
    case '.':
        return 37;
    case ' ':
        return 38;
    default:
        return noGlyph;
    }
}

int drawGlyph(IntroState& state, char character, int x, const TextLean& lean)
{
    const int g = glyphIndex(character);
    // A cell none of whose columns can reach the picture draws nothing.
    if (g == noGlyph || x > lastShowingCell || x + cellWidth - 1 < firstReachingColumn) {
        return x + cellWidth;
    }
    for (int fr = 0; fr < glyphSize; ++fr) {
        const int Y = textTop + blockSize * fr;
        for (int i = 0; i < glyphSize; ++i) {
            if (fontBitmap[fr][glyphSize * g + i] == 0) {
                continue;
            }
            const int X = x + blockSize * i;
            for (int sr = 0; sr < blockSize; ++sr) {
                for (int sc = 0; sc < blockSize; ++sc) {
                    drawBlockPixel(state, X + sc, Y + sr, glyphShade[blockSize * sr + sc], lean);
                }
            }
        }
    }
    return x + cellWidth;
}

int drawGlyph(IntroState& state, char character, int x)
{
    return drawGlyph(state, character, x, textLean(state.introTime));
}
