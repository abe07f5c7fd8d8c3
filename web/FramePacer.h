#pragma once

// Turns the browser's animation callbacks, which come at the display's rate
// (60, 120, 144 Hz or whatever it is), into the intro's fixed pace of one step
// every 20 ms. Pure arithmetic on the callback times, so that it can be tested
// anywhere.
class FramePacer {
public:
    static constexpr double stepMilliseconds = 20.0;
    // After a stall (a hidden tab, a busy machine) the intro goes on from
    // where it stopped instead of racing through what it missed.
    static constexpr int maxStepsPerCallback = 10;

    // How many steps to run in the callback at time `now` (milliseconds). The
    // first callback runs one step at once: the first frame shows without a wait.
    int stepsDue(double now);

    // Forget the past: the next callback counts as the first.
    void restart() { started = false; }

private:
    bool started = false;
    double last = 0.0;
    double owed = 0.0;
};
