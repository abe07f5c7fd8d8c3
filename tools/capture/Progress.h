#pragma once

#include <functional>
#include <ostream>

// Progress of a long capture on standard error: frames done of total, frames
// per second and time left. Silent for the first second, so that short runs
// print nothing. On a terminal one line that rewrites itself a few times a
// second; otherwise a plain line at each quarter of the run and one at its end.
class Progress {
public:
    using Clock = std::function<double()>; // seconds, from any start

    Progress(std::ostream& out, bool terminal, int total, Clock clock);

    void update(int done);
    // The last state, when anything was shown; call once the run is complete.
    void finish();
    // Ends a rewritten line, so that an error can follow on its own line.
    void abandon();

    static constexpr double quietSeconds = 1.0;
    static constexpr double redrawSeconds = 0.25;

private:
    void show(int done, double now, bool last);

    std::ostream& out;
    bool terminal;
    int total;
    Clock clock;
    double started;
    double lastShown = 0.0;
    int quartersShown = 0;
    int lastDone = 0;
    bool shown = false;
};

// Seconds of the steady clock.
double steadySeconds();
