#pragma once

struct IntroState;

// Font glyph of a character code, or noGlyph when the font has none (capitals,
// the comma and every other code outside the font).
constexpr int noGlyph = -1;
int glyphIndex(char character);

// The text's undisplaced rows: font row fr, sub-row sr is row 18 + 4 fr + sr.
constexpr int textTop = 18;
constexpr int textRowCount = 32;

// The sideways lean of each undisplaced text row, 6 sin(yy (cos(time) + 2.5)
// 0.005). It breathes with the time alone, so a frame computes it once for all
// its characters.
struct TextLean {
    float ofRow[textRowCount]; // element yy - textTop
};
TextLean textLean(float time);

// Where the lean, the wave and the stretch move the block pixel drawn at
// undisplaced column xx and text row yy. Both values are truncated toward
// zero and may lie off the picture.
struct DisplacedPixel {
    int sx;
    int sy;
};
DisplacedPixel displacePixel(int xx, int yy, const TextLean& lean);
// The same, leaning for the given time.
DisplacedPixel displacePixel(int xx, int yy, float time);

// Draws one character whose 32-pixel cell starts at column x (which may lie
// anywhere, also off the picture) into state's frameBuffer, with its shadow,
// leaning as given, and marks what it wrote in state's frameDamage. Returns
// the x of the next character, x + 32, also when nothing was drawn.
int drawGlyph(IntroState& state, char character, int x, const TextLean& lean);
// The same, leaning for state's introTime.
int drawGlyph(IntroState& state, char character, int x);
