/*
 * Builds each chosen frame's output path under the chosen folder, recognises a bare file name as
 * one of those outputs, and checks every output for a refusal before any frame runs; all three
 * read the same options, so they agree on the names.
 */
#include "tools/capture/FrameTargets.h"

#include "tools/common/OutputTarget.h"

#include <algorithm>
#include <string_view>

namespace {

const std::string_view prefix = "frame_";

} // namespace

std::filesystem::path FrameTargets::file(int frame, const char* extension) const
{
    return options.outDir / (std::string(prefix) + std::to_string(frame) + extension);
}

bool FrameTargets::includes(const std::string& name) const
{
    const std::size_t dot = name.find('.');
    if (name.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos || dot == prefix.size()) {
        return false;
    }
    const std::string number = name.substr(prefix.size(), dot - prefix.size());
    // A leading zero is rejected so "frame_07.png" never matches frame 7, since file writes
    // numbers without one; at most nine digits keeps stoi within int.
    if (number.size() > 9 || number[0] == '0' || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string_view extension(name.c_str() + dot);
    const bool format = (options.png && extension == ".png") || (options.raw && extension == ".f32");
    // binary_search needs options.frames sorted ascending.
    return format && std::binary_search(options.frames.begin(), options.frames.end(), std::stoi(number));
}

std::string FrameTargets::firstRefusal() const
{
    for (const int frame : options.frames) {
        std::string refusal = options.png ? outputTargetRefusal(png(frame)) : std::string();
        if (refusal.empty() && options.raw) {
            refusal = outputTargetRefusal(raw(frame));
        }
        if (!refusal.empty()) {
            return refusal;
        }
    }
    return {};
}
