// The examples' command line: "[--frames N]" to end by itself after N frames,
// or "--help". Kept apart from the display code so that each example shows
// only what it is about.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace example {

constexpr long maxFrames = 10000000;

// The outcome of reading the command line: run (frames 0: until closed), or
// end at once with exitStatus.
struct FrameCountArgument {
    bool run = true;
    int exitStatus = 0;
    long frames = 0;
};

// A whole number from 1 to maxFrames, written as plain digits; 0 for anything
// else ("5abc", "1e3", "-2", "+3", " 4", "99999999999").
inline long frameCountOf(const std::string& text)
{
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const long count = std::stol(text);
    return count <= maxFrames ? count : 0;
}

// Reads argv. --help is answered wherever it stands: the usage on standard
// output, status 0. Anything else that is not one well-formed --frames gives
// one line on standard error and status 2.
inline FrameCountArgument readFrameCountArgument(int argc, char** argv, const char* name, const char* what)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s [--frames N]\n%s\n"
                        "  --frames N  end by itself after N frames (1 to %ld, 50 a second);\n"
                        "              without it, run until Escape or the close button\n"
                        "  --help      show this text\n",
                        name, what, maxFrames);
            return {false, 0, 0};
        }
    }
    FrameCountArgument result;
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", name, why.c_str());
        return FrameCountArgument{false, 2, 0};
    };
    const std::string option = "--frames";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string value;
        if (argument == option && i + 1 < argc) {
            value = argv[++i];
        } else if (argument.compare(0, option.size() + 1, option + "=") == 0) {
            value = argument.substr(option.size() + 1);
        } else if (argument == option) {
            return refuse("--frames needs a value (see --help)");
        } else {
            return refuse("unknown argument \"" + argument + "\" (see --help)");
        }
        if (result.frames != 0) {
            return refuse("--frames given twice");
        }
        result.frames = frameCountOf(value);
        if (result.frames == 0) {
            return refuse("--frames takes a whole number from 1 to " + std::to_string(maxFrames) + ", not \"" +
                          value + "\"");
        }
    }
    return result;
}

} // namespace example
