#pragma once

#include <string>

namespace sound {

// Holds back what ALSA writes on standard error while the audio device is
// probed. On a machine without a sound card, opening the default device fails
// in eight "ALSA lib ..." lines that a user reads as faults, though the
// library then plays silently as it should. Outside the probe ALSA's own
// handler stays in place, so later errors still show.
//
// ALSA's handler is process-wide and takes no context, so one holder at a
// time is active; a second one made meanwhile holds nothing of its own.
class AlsaProbeDiagnostics {
public:
    AlsaProbeDiagnostics();
    ~AlsaProbeDiagnostics();
    AlsaProbeDiagnostics(const AlsaProbeDiagnostics&) = delete;
    AlsaProbeDiagnostics& operator=(const AlsaProbeDiagnostics&) = delete;

    // The lines held so far, each as ALSA would have written it.
    std::string held() const;

    // Writes the held lines to standard error: for a probe that opened no
    // device on a machine that has a sound card, where they tell why.
    void writeHeld() const;

    // Whether ALSA sees at least one sound card.
    static bool machineHasSoundCard();

private:
    bool active = false;
};

} // namespace sound
