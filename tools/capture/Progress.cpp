/*
 * Prints capture progress from update calls, holding back all output until quietSeconds have
 * passed since construction. After that it either redraws one terminal line at most every
 * redrawSeconds or writes a line each time a new quarter is reached. finish prints a closing line
 * with the elapsed time only if something was already shown.
 */
#include "tools/capture/Progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string minutesAndSeconds(double seconds)
{
    // Negative values count as zero; 125.4 s rounds to 125 and prints 2:05.
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Progress::Progress(std::ostream& out, bool terminal, int total, Clock clock)
    : out(out), terminal(terminal), total(std::max(total, 1)), clock(std::move(clock)), started(this->clock())
{
}

void Progress::update(int done)
{
    lastDone = done;
    const double now = clock();
    if (now - started < quietSeconds) {
        return;
    }
    if (terminal) {
        if (!shown || now - lastShown >= redrawSeconds) {
            show(done, now, false);
        }
        return;
    }
    // total is at least 1 from the constructor; with total 1000 and done 260, 4 * 260 / 1000 is 1,
    // so the first-quarter line prints once, and done == total is left to finish.
    const int quarters = static_cast<int>(4LL * done / total);
    if (quarters > quartersShown && done < total) {
        quartersShown = quarters;
        show(done, now, false);
    }
}

void Progress::finish()
{
    if (shown) {
        show(lastDone, clock(), true);
    }
}

void Progress::abandon()
{
    if (terminal && shown) {
        out << '\n';
        out.flush();
    }
}

void Progress::show(int done, double now, bool last)
{
    // The floor keeps the rate finite when show runs at the start time.
    const double elapsed = std::max(now - started, 1e-9);
    const double rate = done / elapsed;
    const int percent = static_cast<int>(100LL * done / total);
    char counts[96];
    std::snprintf(counts, sizeof counts, "frame %d of %d (%d%%), %.0f fps, ", done, total, percent, rate);
    const std::string tail = last ? "took " + minutesAndSeconds(elapsed)
                                  : minutesAndSeconds(rate > 0 ? (total - done) / rate : 0.0) + " left";
    if (terminal) {
        // Back to the line's start, and clear what a longer line left there.
        out << "\rintro_capture: " << counts << tail << "\x1b[K";
        if (last) {
            out << '\n';
        }
    } else {
        out << "intro_capture: " << counts << tail << '\n';
    }
    out.flush();
    shown = true;
    lastShown = now;
}
