#pragma once

#include <array>
#include <csignal>

// Ctrl+C (SIGINT) and termination requests (SIGTERM, SIGHUP) turned into a
// request the capture loops look at between frames, so that they stop,
// remove their temporary file and end with the usual 128 + signal status,
// instead of dying with the file half written. While one exists the signals
// are caught; a signal the process was started ignoring stays ignored.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    bool requested() const;
    // 128 + the signal's number, once requested.
    int exitStatus() const;

private:
    static constexpr std::array<int, 3> watched{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, watched.size()> previous{};
};
