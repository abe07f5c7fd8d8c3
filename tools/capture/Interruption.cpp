#include "tools/capture/Interruption.h"

#include <cstddef>

namespace {

// A signal handler can reach nothing but a global; this one is written only
// by the handler and read only through Interruption.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void catchSignal(int number) { caughtSignal = number; }

} // namespace

Interruption::Interruption()
{
    caughtSignal = 0;
    for (std::size_t n = 0; n < watched.size(); ++n) {
        sigaction(watched[n], nullptr, &previous[n]);
        if (previous[n].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction catching = {};
        catching.sa_handler = catchSignal;
        catching.sa_flags = SA_RESTART; // the frame being written is finished first
        sigemptyset(&catching.sa_mask);
        sigaction(watched[n], &catching, nullptr);
    }
}

Interruption::~Interruption()
{
    for (std::size_t n = 0; n < watched.size(); ++n) {
        sigaction(watched[n], &previous[n], nullptr);
    }
}

bool Interruption::requested() const { return caughtSignal != 0; }

int Interruption::exitStatus() const { return 128 + caughtSignal; }
