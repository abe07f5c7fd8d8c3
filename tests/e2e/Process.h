#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Where a child's standard error goes: to the test's own, or kept for the
// test to read (a child that writes much must then be read while it runs).
enum class StandardError { Shared, Kept };

// A child process this test started; killed (by its own id) if still running
// when the object goes.
class Process {
public:
    // argv[0] is a path. Variables in `environment` are set (empty value:
    // removed) on top of this process's environment. Standard output is kept.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
            const std::string& directory = "", StandardError standardError = StandardError::Shared);
    ~Process();

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }
    bool running();
    // The exit status, or none if the process still runs after `timeout`.
    // A process ended by a signal reports 128 + the signal.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // What it wrote to standard output so far (read after it ended).
    std::string output();
    // What it wrote to standard error so far, when that was kept.
    std::string errors();
    void stop();
    // Sends the signal and returns at once.
    void signal(int number);

private:
    void drain();

    pid_t pid = -1;
    int outputPipe = -1;
    int errorPipe = -1;
    std::optional<int> status;
    std::string captured;
    std::string capturedErrors;
};

// Runs a command to its end and returns its standard output; status in *code.
std::string run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                int* code = nullptr);

// This process's ASAN_OPTIONS with the leak check at exit turned off, for a
// program whose system libraries (SDL's, on a desktop) keep memory of their
// own until it ends.
std::string asanOptionsWithoutLeakCheck();

} // namespace e2e
