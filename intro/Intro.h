#pragma once

#include "display/DisplayModes.h"

struct IntroState;

// Checks the sound library's version, starts it and loads the module. On
// failure prints its line on standard output and ends the process with status 1.
void startMusic();
// Starts the loaded module playing.
void playMusic();
// Frees the module and closes the sound library.
void stopMusic();

// The whole program: music, display, frame loop, shutdown. The picture is
// drawn in state, which starts fresh. Returns the exit status.
int introMain(tovi::OutputMode output, IntroState& state);
