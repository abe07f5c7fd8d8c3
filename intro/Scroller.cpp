/*
 * Chooses each frame's greeting line and start column from frameCount, then draws its characters
 * in a row, each cell starting where the last ended.
 */
#include "intro/Scroller.h"

#include "intro/Glyph.h"
#include "intro/IntroState.h"
#include "intro/ScrollerTables.h"

namespace {
constexpr int framesPerLine = 395;
constexpr int pixelsPerFrame = 8;
}

ScrollerStep advanceScroller(IntroState& state)
{
    const int r = state.frameCount % framesPerLine;
    if (r == 0) {
        ++state.lineCount;
    }
    // Frame 1 starts at 392; frame 395 moves to the next line at 400.
    return {state.lineCount % scrollerLineCount, introWidth - pixelsPerFrame * r};
}

void drawScroller(IntroState& state)
{
    const ScrollerStep step = advanceScroller(state);
    // The lean is the same for every character of the frame.
    const TextLean lean = textLean(state.introTime);
    int x = step.startX;
    for (int c = 0; c < scrollerLineLength; ++c) {
        x = drawGlyph(state, scrollerLines[step.line][c], x, lean);
    }
}
