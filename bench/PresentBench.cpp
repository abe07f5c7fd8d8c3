// The cost of presenting one frame through the Direct3D display on the SDL2
// host, on a virtual X server of its own (Xvfb), at client sizes 400 x 300,
// 800 x 600 (2x zoom), fullscreen 1920 x 1080 and fullscreen 3840 x 2160,
// beside a memcpy of a client-sized XRGB8888 buffer. For each size it prints
// (present - present at 400 x 300) / that memcpy: what presenting costs on
// top of the 1x frame, in units of writing the client area once. Goal: at
// most 3.
//
// Both of the host's ways are measured: the window surface (our stretch,
// handed to the X server) and SDL's accelerated renderer (here OpenGL on the
// software rasteriser, as under any Xvfb). Times are the process's CPU time
// (every thread, the rasteriser's included) and wall time, which also holds
// the X server's work of taking the picture.
//
// Each screen size runs in a child process with its own Xvfb, since a
// program's display connection is made once. Without Xvfb it skips with a
// message. On a busy machine, --benchmark_repetitions=5 makes it steadier.
#include "display/Display.h"
#include "display/PixelTypes.h"
#include "sdl2/SdlHost.h"
#include "tests/e2e/XServer.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int frameWidth = 400;
constexpr int frameHeight = 300;
constexpr UINT_PTR zoomTwice = 3;  // the display window's "2x Zoom" command

struct Screen {
    int width;
    int height;
};

struct Case {
    const char* name;
    int clientWidth;
    int clientHeight;
    bool fullscreen;
    int zoom;
};

std::vector<Case> casesFor(Screen screen)
{
    std::vector<Case> cases{{"400x300", 400, 300, false, 1}};
    if (screen.width == 1920) {
        cases.push_back({"800x600_zoom2", 800, 600, false, 2});
    }
    cases.push_back({screen.width == 1920 ? "fullscreen_1920x1080" : "fullscreen_3840x2160", screen.width,
                     screen.height, true, 1});
    return cases;
}

const char* pathName(sdlhost::Presentation p)
{
    return p == sdlhost::Presentation::WindowSurface ? "surface" : "renderer";
}

sdlhost::SdlHost& sdlHost()
{
    return static_cast<sdlhost::SdlHost&>(desktop::linkedHost());
}

// A frame like the intro's: colours in range and some beyond it.
std::vector<tovi::FloatPixel> makeFrame()
{
    std::vector<tovi::FloatPixel> frame(frameWidth * frameHeight);
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            frame[y * frameWidth + x] = tovi::FloatPixel{0.0f, float(x % 97) / 80.0f, float(y % 89) / 80.0f,
                                                         float((x + y) % 101) / 90.0f - 0.1f};
        }
    }
    return frame;
}

void present(benchmark::State& state, Case c, sdlhost::Presentation path)
{
    sdlHost().choosePresentation(path);
    const std::vector<tovi::FloatPixel> frame = makeFrame();
    tovi::Display display("tovi", frameWidth, frameHeight, c.fullscreen ? tovi::OutputFullscreen : tovi::OutputWindowed,
                          tovi::ModeFloat);
    if (!display.isOpen()) {
        state.SkipWithError("the display did not open");
        return;
    }
    display.update(frame.data());
    const std::vector<HWND> windows = desktop::Desktop::instance().windows();
    if (windows.size() != 1) {
        state.SkipWithError("no one window");
        return;
    }
    if (c.zoom == 2) {
        PostMessageA(windows.front(), WM_SYSCOMMAND, zoomTwice, 0);
        display.update(frame.data());
    }
    RECT client{};
    GetClientRect(windows.front(), &client);
    // The fullscreen popup's border takes a pixel on each side.
    const int inset = c.fullscreen ? 2 : 0;
    if (client.right != c.clientWidth - inset || client.bottom != c.clientHeight - inset) {
        state.SkipWithError("the client area has another size than wanted");
        return;
    }
    if (sdlHost().presentationOf(windows.front()) != path) {
        state.SkipWithError("the host could not present this way here");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(display.update(frame.data()));
    }
}

void copyClient(benchmark::State& state, Case c)
{
    const std::size_t bytes = static_cast<std::size_t>(c.clientWidth) * static_cast<std::size_t>(c.clientHeight) * 4;
    std::vector<unsigned char> source(bytes, 0x5A);
    std::vector<unsigned char> destination(bytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

// Keeps the console output and each run's fastest process-CPU and wall time
// per iteration.
class Reporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double cpu = 0.0;
        double wall = 0.0;
    };
    std::map<std::string, Times> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations <= 0 || run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const double n = static_cast<double>(run.iterations);
            Times t{run.cpu_accumulated_time / n, run.real_accumulated_time / n};
            auto [it, fresh] = times.emplace(run.run_name.function_name, t);
            if (!fresh) {
                it->second.cpu = std::min(it->second.cpu, t.cpu);
                it->second.wall = std::min(it->second.wall, t.wall);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

int runScreen(Screen screen, int argc, char** argv)
{
    const sdlhost::Presentation paths[] = {sdlhost::Presentation::WindowSurface, sdlhost::Presentation::Renderer};
    const std::vector<Case> cases = casesFor(screen);
    for (const Case& c : cases) {
        for (sdlhost::Presentation path : paths) {
            benchmark::RegisterBenchmark((std::string("present/") + pathName(path) + "/" + c.name).c_str(), present, c,
                                         path)
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime()
                ->MinTime(0.5);
        }
        benchmark::RegisterBenchmark((std::string("memcpy_client/") + c.name).c_str(), copyClient, c)
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nscreen %dx%d: (present - present at 400x300) / memcpy of the client area, goal <= 3\n",
                screen.width, screen.height);
    std::printf("%-9s %-22s %12s %12s %12s %10s %10s\n", "path", "client", "present us", "memcpy us", "extra us",
                "ratio cpu", "ratio wall");
    for (sdlhost::Presentation path : paths) {
        const auto base = reporter.times.find(std::string("present/") + pathName(path) + "/400x300");
        for (const Case& c : cases) {
            const auto p = reporter.times.find(std::string("present/") + pathName(path) + "/" + c.name);
            const auto m = reporter.times.find(std::string("memcpy_client/") + c.name);
            if (base == reporter.times.end() || p == reporter.times.end() || m == reporter.times.end()) {
                continue;  // filtered out or skipped
            }
            const double extraCpu = p->second.cpu - base->second.cpu;
            const double extraWall = p->second.wall - base->second.wall;
            std::printf("%-9s %-22s %12.1f %12.1f %12.1f %10.2f %10.2f%s\n", pathName(path), c.name,
                        p->second.cpu * 1e6, m->second.cpu * 1e6, extraCpu * 1e6, extraCpu / m->second.cpu,
                        extraWall / m->second.wall,
                        path == sdlhost::Presentation::WindowSurface && extraCpu / m->second.cpu > 3.0 ? "  over" : "");
        }
    }
    std::fflush(stdout);
    return 0;
}

int runChild(const std::vector<std::string>& arguments, const std::string& display)
{
    std::vector<std::string> environment;
    // Nothing may steer the child elsewhere than the server under measurement.
    const auto steers = [](const std::string& entry) {
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="}) {
            if (entry.rfind(name, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!steers(*e)) {
            environment.emplace_back(*e);
        }
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "bench_present: could not start %s\n", argv[0]);
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool onPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("bench_present: one frame presented through the Direct3D display on the SDL2 host (window\n"
                        "surface and accelerated renderer) at 400x300, 800x600 (2x zoom), fullscreen 1920x1080 and\n"
                        "fullscreen 3840x2160, each on its own Xvfb, beside a memcpy of the client area; prints\n"
                        "(present - present at 400x300) / memcpy for each size. Google Benchmark's flags pass on.\n\n");
            benchmark::Initialize(&argc, argv);  // prints the library's flags
            return 0;
        }
    }
    // A child measures one screen: bench_present --screen WxH [flags].
    if (argc > 2 && std::strcmp(argv[1], "--screen") == 0) {
        Screen screen{};
        if (std::sscanf(argv[2], "%dx%d", &screen.width, &screen.height) != 2) {
            std::fprintf(stderr, "bench_present: bad screen '%s'\n", argv[2]);
            return 2;
        }
        std::vector<char*> rest{argv[0]};
        rest.insert(rest.end(), argv + 3, argv + argc);
        int restCount = static_cast<int>(rest.size());
        return runScreen(screen, restCount, rest.data());
    }
    if (!onPath("Xvfb")) {
        std::printf("bench_present: skipped, Xvfb is not installed (Debian package xvfb)\n");
        return 0;
    }
    int status = 0;
    for (const Screen screen : {Screen{1920, 1080}, Screen{3840, 2160}}) {
        e2e::XServer server(screen.width, screen.height);
        if (!server.ready()) {
            std::printf("bench_present: skipped %dx%d, Xvfb did not start\n", screen.width, screen.height);
            continue;
        }
        // The child writes straight to our standard output, so its results show as they come.
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        std::vector<std::string> arguments{argv[0], "--screen", size};
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        status = std::max(status, runChild(arguments, server.display()));
    }
    return status;
}
