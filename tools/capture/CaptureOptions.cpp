/*
 * Turns the command line into a CaptureOptions for one of two modes: frame files (--frames with
 * --out, written as PNG and/or raw) or a video (--video with at most one --frames range,
 * --lossless, --scale and --module). parseCaptureOptions first answers --help wherever it stands.
 * It then walks the arguments once, setting flags and taking each valued option at most once
 * through optionValue. Only after the whole line is read does it check which options go together;
 * video mode hands the last checks to checkVideo. Each failure leaves one line in error and
 * returns false, with options possibly part filled.
 */
#include "tools/capture/CaptureOptions.h"

#include "tools/capture/FrameList.h"
#include "tools/capture/VideoFormat.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

// The value of "--name VALUE" or "--name=VALUE" at position index, which is
// moved past what was used; nothing when argument is another option.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& index,
                                       const std::string& name, std::string& error)
{
    // The joined form is tried first: "--frames=1-5" gives "1-5", and "--frames=" gives an empty
    // value that each caller later refuses with its own message.
    const std::string& argument = arguments[index];
    if (argument.size() > name.size() && argument.compare(0, name.size() + 1, name + "=") == 0) {
        return argument.substr(name.size() + 1);
    }
    // A different argument gives nothing and leaves error empty, so the caller goes on to the next
    // name.
    if (argument != name) {
        return std::nullopt;
    }
    // A name as the last argument is the one case that sets error; the caller stops on it.
    if (index + 1 >= arguments.size()) {
        error = name + " needs a value";
        return std::nullopt;
    }
    // index now points at the value, so the caller's ++index skips it. The value is taken as is:
    // "--out --png" makes "--png" the folder.
    ++index;
    return arguments[index];
}

bool parseScale(const std::string& text, int& scale, std::string& error)
{
    // Exactly one digit, so "08", "+3" and " 3" are refused even where the number would fit; "0"
    // fails the lower bound and "9" the upper one.
    const bool oneDigit = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
    if (!oneDigit || text[0] - '0' < minVideoScale || text[0] - '0' > maxVideoScale) {
        error = "--scale takes a whole number from " + std::to_string(minVideoScale) + " to " +
                std::to_string(maxVideoScale) + ", not \"" + text + "\"";
        return false;
    }
    scale = text[0] - '0';
    return true;
}

// A video is one stretch of the intro: its frame list is a single range.
bool checkVideo(CaptureOptions& options, const std::optional<std::string>& frameList, bool outGiven,
                std::string& error)
{
    // The order of these checks decides which message a user sees when several things are wrong.
    if (options.png || options.raw) {
        error = "--video writes a video file; it does not go with --png or --raw";
        return false;
    }
    if (outGiven) {
        error = "--out is the folder for --png and --raw frames; --video names its own file";
        return false;
    }
    if (options.video.empty()) {
        error = "--video needs a file name";
        return false;
    }
    // A single frame such as "5" has no comma and passes, giving a one-frame video.
    if (frameList && frameList->find(',') != std::string::npos) {
        error = "--video takes one range of frames (A-B), not the list \"" + *frameList + "\"";
        return false;
    }
    if (frameList) {
        options.frames = parseFrameList(*frameList, error);
        // parseFrameList gives an empty list only on failure, with error already set, so nothing
        // is added here.
        if (options.frames.empty()) {
            return false;
        }
    }
    // Succeeds only when videoFormatFor finds a format for this name and the lossless choice; the
    // format itself is not kept here.
    return videoFormatFor(options.video, options.lossless, error).has_value();
}

} // namespace

bool parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options, std::string& error)
{
    // Resetting first keeps nothing from an earlier call on the same object.
    options = CaptureOptions{};
    std::optional<std::string> frameList;
    std::optional<std::string> outDir;
    std::optional<std::string> video;
    std::optional<std::string> scale;
    std::optional<std::string> module;
    // A request for help is answered wherever it stands, even beside a
    // mistake: the usage is what a mistake would send the user to read.
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](const std::string& argument) { return argument == "--help" || argument == "-h"; })) {
        // Nothing else is read, so options holds only help.
        options.help = true;
        return true;
    }
    // optionValue may move index onto a value, and this loop's ++index then steps past it.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Flags match only exactly, so "--png=yes" falls through both tables and is reported as
        // unknown; a repeated flag is accepted.
        const std::pair<const char*, bool*> flags[] = {
            {"--raw", &options.raw}, {"--png", &options.png}, {"--lossless", &options.lossless}};
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [&](const auto& entry) { return argument == entry.first; });
        if (flag != std::end(flags)) {
            *flag->second = true;
            continue;
        }
        const std::pair<const char*, std::optional<std::string>*> valued[] = {
            {"--frames", &frameList}, {"--out", &outDir}, {"--video", &video}, {"--scale", &scale},
            {"--module", &module}};
        bool known = false;
        for (const auto& [name, target] : valued) {
            // Cleared before each try, so an error after the call can only mean this name matched
            // with no value after it.
            error.clear();
            std::optional<std::string> value = optionValue(arguments, index, name, error);
            if (!error.empty()) {
                return false;
            }
            if (value) {
                // "--out a --out=b" is refused rather than letting the later one win.
                if (*target) {
                    error = std::string(name) + " given twice";
                    return false;
                }
                *target = std::move(value);
                known = true;
                break;
            }
        }
        // Anything in neither table stops here, including a stray value such as "5".
        if (!known) {
            error = "unknown argument \"" + argument + "\" (see --help)";
            return false;
        }
    }

    // The video-only settings are checked after every argument is read, so their place on the line
    // does not matter. --scale and --module are checked before checkVideo, so a bad scale is
    // reported ahead of a clash with --png.
    if (video) {
        options.video = *video;
        // Without --scale, options.scale keeps its default of 1.
        if (scale && !parseScale(*scale, options.scale, error)) {
            return false;
        }
        if (module) {
            if (module->empty()) {
                error = "--module needs a file name";
                return false;
            }
            options.module = *module;
        }
        // Only whether --out was given matters here, so even "--out=" counts as a clash.
        return checkVideo(options, frameList, outDir.has_value(), error);
    }
    // In frame-file mode these are refused whatever their values.
    if (options.lossless || scale || module) {
        error = "--lossless, --scale and --module go with --video";
        return false;
    }
    // Frames are checked before the folder, so a line missing both reports the frames.
    if (!frameList) {
        error = "no frames given (--frames LIST)";
        return false;
    }
    options.frames = parseFrameList(*frameList, error);
    if (options.frames.empty()) {
        return false;
    }
    // "--out=" counts as missing.
    if (!outDir || outDir->empty()) {
        error = "no output folder given (--out DIR) nor a video (--video FILE)";
        return false;
    }
    options.outDir = *outDir;
    // Asking for neither format gives PNG only; --raw alone writes raw frames only.
    if (!options.raw && !options.png) {
        options.png = true;
    }
    return true;
}

// The "1 to 8" in this text repeats minVideoScale and maxVideoScale by hand, so the text must
// change along with those constants.
const char* captureUsage()
{
    return "usage: intro_capture --frames LIST --out DIR [--png] [--raw]\n"
           "       intro_capture --video FILE [--frames A-B] [--lossless] [--scale N] [--module FILE]\n"
           "Runs the intro's frames headless (no window, sound or sleep) from the first\n"
           "frame and writes the chosen ones as pictures, or as a video with the music.\n"
           "  --frames LIST  frame numbers and ranges, counted from 1: 1,25,44,100-110\n"
           "                 (at most 10000000); for --video one range A-B\n"
           "  --out DIR      folder for the pictures; created when missing\n"
           "  --png          DIR/frame_N.png: 400 x 300, 8-bit RGB (the default)\n"
           "  --raw          DIR/frame_N.f32: the whole frame buffer, 120000 pixels of\n"
           "                 4 little-endian floats (unused, blue, green, red), top row first\n"
           "  --video FILE   a video at 50 frames per second with the module's sound in\n"
           "                 step (48 kHz stereo), the sound starting with frame 1; without\n"
           "                 --frames it lasts one pass of the module. The extension picks\n"
           "                 the container: .mkv or .mp4 (H.264 + AAC), .webm (VP9 + Opus)\n"
           "  --lossless     .mkv only: FFV1 RGB + 24-bit FLAC; every frame equals its PNG\n"
           "  --scale N      enlarge each frame N times (1 to 8) by repeating pixels\n"
           "  --module FILE  the music (default: rezov_ud_ari.mod in the working folder,\n"
           "                 else the one beside intro_capture)\n"
           "  --help         show this text (also beside other arguments)\n"
           "Prints one line per written file: frame N png|raw PATH, or video N frames PATH.\n"
           "Long runs show their progress on standard error.\n"
           "Files get their name only when complete, replacing a regular file; a\n"
           "symbolic link, a folder or a device at that name is refused.\n"
           "Bad arguments, a refused name or an unwritable place: one line on standard\n"
           "error, status 2, before the first frame.\n"
           "A failure while writing: one line, status 1, nothing left behind.\n"
           "Ctrl+C stops it between frames: status 130, the unfinished file removed.\n";
}
