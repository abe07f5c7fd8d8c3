#pragma once

#include "intro/IntroState.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err; // without the progress lines
    int progressLines = 0;
};

// Progress shows once a run has taken a second, which a busy machine can make
// of any run: it is taken out of what the tests compare.
inline void separateProgress(RunResult& result)
{
    std::istringstream lines(result.err);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("intro_capture: frame ", 0) == 0 && line.find(" fps, ") != std::string::npos) {
            ++result.progressLines;
        } else {
            kept += line + "\n";
        }
    }
    result.err = kept;
}

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs intro_capture in its own process, in a fresh scratch folder.
class CaptureToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::temp_directory_path() /
                  ("intro_capture_test_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // The tool starts from the program's start; so does this process's own run.
        restart(state);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // This process's own run of the picture, to compare with the tool's.
    static constinit inline IntroState state;

    // shellPrefix runs in the same shell just before the tool, to limit it.
    RunResult run(const std::string& arguments, const std::string& shellPrefix = "")
    {
        const fs::path out = scratch / "stdout.txt";
        const fs::path err = scratch / "stderr.txt";
        const std::string command = shellPrefix + "'" + TOVI_CAPTURE_TOOL + "' " + arguments + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile(out);
        result.err = readFile(err);
        separateProgress(result);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // Shell words that wait (up to 20 s) until the process $pid has a file
    // open in folder other than out.txt and err.txt: its output file, named
    // or not, so that it is past its start and into the frames.
    static std::string waitForFileOpenIn(const fs::path& folder)
    {
        return "for i in $(seq 400); do ls -l /proc/$pid/fd 2>/dev/null | grep -F ' " + folder.string() +
               "/' | grep -qv -e '/out[.]txt$' -e '/err[.]txt$' && break; sleep 0.05; done; ";
    }

    // The id of a process that has ended, for the hidden names a killed run
    // leaves; -1 when no process could be started.
    static pid_t endedProcess()
    {
        const pid_t child = fork();
        if (child == 0) {
            _exit(0);
        }
        if (child > 0) {
            waitpid(child, nullptr, 0);
        }
        return child;
    }

    static std::set<std::string> filesIn(const fs::path& folder)
    {
        std::set<std::string> names;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path scratch;
};
