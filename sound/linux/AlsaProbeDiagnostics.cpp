#include "sound/linux/AlsaProbeDiagnostics.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace sound {
namespace {

// ALSA calls its handler without any context of ours, from whichever thread
// met the error (SDL's device watcher included), so the active holder's
// lines live here, behind a lock.
std::mutex heldLock;
bool holding = false;
std::string heldLines;

// The line ALSA's own handler writes: "ALSA lib FILE:LINE:(FUNCTION) TEXT[: ERROR]".
void hold(const char* file, int line, const char* function, int err, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    char prefix[256];
    std::snprintf(prefix, sizeof prefix, "ALSA lib %s:%i:(%s) ", file, line, function);
    std::string entry = std::string(prefix) + text;
    if (err != 0) {
        entry += ": ";
        entry += snd_strerror(err);
    }
    entry += '\n';

    const std::lock_guard<std::mutex> guard(heldLock);
    if (holding)
        heldLines += entry;
}

} // namespace

AlsaProbeDiagnostics::AlsaProbeDiagnostics()
{
    const std::lock_guard<std::mutex> guard(heldLock);
    if (holding)
        return;
    holding = true;
    active = true;
    heldLines.clear();
    snd_lib_error_set_handler(&hold);
}

AlsaProbeDiagnostics::~AlsaProbeDiagnostics()
{
    if (!active)
        return;
    // Null puts ALSA's own handler back.
    snd_lib_error_set_handler(nullptr);
    const std::lock_guard<std::mutex> guard(heldLock);
    holding = false;
    heldLines.clear();
}

std::string AlsaProbeDiagnostics::held() const
{
    if (!active)
        return {};
    const std::lock_guard<std::mutex> guard(heldLock);
    return heldLines;
}

void AlsaProbeDiagnostics::writeHeld() const
{
    const std::string lines = held();
    std::fwrite(lines.data(), 1, lines.size(), stderr);
}

bool AlsaProbeDiagnostics::machineHasSoundCard()
{
    int card = -1;
    return snd_card_next(&card) == 0 && card >= 0;
}

} // namespace sound
