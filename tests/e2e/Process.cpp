/*
 * Starts a child with fork and execvp, sending its standard output (and standard error when Kept)
 * into non-blocking pipes that the parent reads into strings. drain empties whatever the pipes
 * hold. running reaps the child with a non-blocking waitpid, records its status once and drains a
 * last time. wait polls running every 20 ms until there is a status or the time is up. stop sends
 * SIGTERM, then SIGKILL, waiting up to 2 s after each, and the destructor stops the child before
 * closing the pipes.
 */
#include "tests/e2e/Process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

Process::Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                 const std::string& directory, StandardError standardError)
{
    int fds[2];
    if (pipe(fds) != 0) {
        // pid stays -1 here, so running() is false and later calls never signal anything.
        return;
    }
    int errorFds[2] = {-1, -1};
    if (standardError == StandardError::Kept && pipe(errorFds) != 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (errorFds[1] >= 0) {
            dup2(errorFds[1], STDERR_FILENO);
            close(errorFds[0]);
            close(errorFds[1]);
        }
        // A child that reads input gets end of file at once.
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
        }
        for (const auto& [name, value] : environment) {
            // These changes happen after fork, so only the child's environment changes;
            // {"WAYLAND_DISPLAY", ""} removes that variable.
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            // 126 for a bad directory and 127 for a failed execvp, so wait reports which step
            // failed.
            _exit(126);
        }
        std::vector<char*> args;
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file.
    close(fds[1]);
    outputPipe = fds[0];
    // Non-blocking, so drain returns when the pipe is empty instead of waiting on a live child.
    fcntl(outputPipe, F_SETFL, O_NONBLOCK);
    if (errorFds[1] >= 0) {
        close(errorFds[1]);
        errorPipe = errorFds[0];
        fcntl(errorPipe, F_SETFL, O_NONBLOCK);
    }
}

Process::~Process()
{
    stop();
    if (outputPipe >= 0) {
        close(outputPipe);
    }
    if (errorPipe >= 0) {
        close(errorPipe);
    }
}

void Process::drain()
{
    const auto readAll = [](int pipe, std::string& into) {
        if (pipe < 0) {
            return;
        }
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(pipe, buffer, sizeof buffer);
            // 0 means end of file; -1 also covers "nothing yet" on a non-blocking pipe. Either
            // ends this round.
            if (got <= 0) {
                break;
            }
            into.append(buffer, static_cast<std::size_t>(got));
        }
    };
    readAll(outputPipe, captured);
    readAll(errorPipe, capturedErrors);
}

bool Process::running()
{
    // status is set only once, so a reaped pid is never waited on again.
    if (pid <= 0 || status) {
        return false;
    }
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        // A child killed by SIGTERM (15) reports 128 + 15 = 143.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        drain();
        return false;
    }
    return true;
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Draining while waiting keeps a child that writes more than a pipe holds from blocking.
    while (running()) {
        drain();
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

std::string Process::output()
{
    drain();
    return captured;
}

std::string Process::errors()
{
    drain();
    return capturedErrors;
}

void Process::stop()
{
    // Politely first, so that a server removes its lock and socket.
    if (running()) {
        kill(pid, SIGTERM);
        wait(std::chrono::milliseconds(2000));
    }
    if (running()) {
        kill(pid, SIGKILL);
        wait(std::chrono::milliseconds(2000));
    }
}

void Process::signal(int number)
{
    if (running()) {
        kill(pid, number);
    }
}

std::string run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                int* code)
{
    Process process(argv, environment);
    const std::optional<int> status = process.wait(std::chrono::milliseconds(10000));
    if (code != nullptr) {
        *code = status.value_or(-1);
    }
    return process.output();
}

std::string asanOptionsWithoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return options != nullptr && *options != '\0' ? std::string(options) + ":detect_leaks=0" : "detect_leaks=0";
}

} // namespace e2e
