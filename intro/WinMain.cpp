#include "intro/Intro.h"
#include "intro/IntroState.h"

#include <windows.h>

#ifndef TOVI_OUTPUT_MODE
#error "Build with TOVI_OUTPUT_MODE set to tovi::OutputWindowed or tovi::OutputFullscreen"
#endif

namespace {
// The program's one picture, zero before WinMain runs.
constinit IntroState introState;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return introMain(TOVI_OUTPUT_MODE, introState);
}
