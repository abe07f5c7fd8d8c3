#include "web/FramePacer.h"

int FramePacer::stepsDue(double now)
{
    if (!started) {
        started = true;
        last = now;
        owed = 0.0;
        return 1;
    }
    // A clock that went back (it should not) counts as no time.
    if (now > last) {
        owed += now - last;
    }
    last = now;
    int steps = 0;
    while (owed >= stepMilliseconds && steps < maxStepsPerCallback) {
        owed -= stepMilliseconds;
        ++steps;
    }
    if (owed >= stepMilliseconds) {
        owed = 0.0;
    }
    return steps;
}
