#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What intro_capture was asked to do: write chosen frames as files (--out),
// or a run of frames as a video with the music (--video).
struct CaptureOptions {
    bool help = false;
    std::vector<int> frames; // ascending, each once, counted from 1; empty for a
                             // video of one pass of the module
    std::filesystem::path outDir;
    bool raw = false;
    bool png = false; // also set when neither format was asked for
    std::filesystem::path video; // empty unless a video is asked for
    bool lossless = false;
    int scale = 1;
    std::filesystem::path module; // empty: the default module
};

constexpr int minVideoScale = 1;
constexpr int maxVideoScale = 8;

// Reads the command line (without the program name). On bad arguments returns
// false and sets error to one line.
bool parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options, std::string& error);

// The --help text.
const char* captureUsage();
