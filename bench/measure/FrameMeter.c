/* Measures a running program from outside its code: loaded with LD_PRELOAD,
 * it counts the main thread's sleeps of 15 to 25 ms (one a frame in the
 * intro and in plain_sdl2) and, from the 50th on, the process's CPU time
 * (all threads) and wall time. At exit it appends one line to the file named
 * by FRAME_METER_OUT:
 *   <label> frames N seconds S fps F cpu_ms_per_frame C max_rss_mb M rss_mb R first_frame_ms T
 * where the label is FRAME_METER_LABEL (default: the program's name), R is
 * what was resident at the last 50th frame (late in the run) and T the time from the process's
 * start to its first frame's sleep, that is to its first frame on the screen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long frames;
static double startCpu, startWall, lastCpu, lastWall, firstFrameMs = -1.0, lastResidentMb = -1.0;

static double now(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Milliseconds since the kernel started this process (to its clock tick). */
static double sinceStartMs(void)
{
    FILE* stat = fopen("/proc/self/stat", "r");
    if (stat == NULL) {
        return -1.0;
    }
    unsigned long long started = 0;
    /* Field 22 is the start time; the name in field 2 may hold spaces. */
    int c;
    while ((c = fgetc(stat)) != EOF && c != ')') {
    }
    const int read = fscanf(stat, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                            &started);
    fclose(stat);
    if (read != 1) {
        return -1.0;
    }
    return (now(CLOCK_BOOTTIME) - (double)started / (double)sysconf(_SC_CLK_TCK)) * 1e3;
}

/* Resident memory now, in MB. */
static double residentMb(void)
{
    FILE* statm = fopen("/proc/self/statm", "r");
    unsigned long size = 0, resident = 0;
    if (statm == NULL) {
        return -1.0;
    }
    const int read = fscanf(statm, "%lu %lu", &size, &resident);
    fclose(statm);
    return read == 2 ? (double)resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : -1.0;
}

static void count(const struct timespec* request)
{
    if (request == NULL || gettid() != getpid()) {
        return;
    }
    const double seconds = (double)request->tv_sec + (double)request->tv_nsec * 1e-9;
    if (seconds < 0.015 || seconds > 0.025) {
        return;
    }
    if (frames == 0) {
        firstFrameMs = sinceStartMs();
    }
    ++frames;
    if (frames % 50 == 0) {
        lastResidentMb = residentMb();
    }
    const double cpu = now(CLOCK_PROCESS_CPUTIME_ID);
    const double wall = now(CLOCK_MONOTONIC);
    if (frames == 50) {
        startCpu = cpu;
        startWall = wall;
    }
    lastCpu = cpu;
    lastWall = wall;
}

int nanosleep(const struct timespec* request, struct timespec* remaining)
{
    static int (*real)(const struct timespec*, struct timespec*);
    if (real == NULL) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    count(request);
    return real(request, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining)
{
    static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
    if (real == NULL) real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
    if (flags == 0) count(request);
    return real(clock, flags, request, remaining);
}

__attribute__((destructor)) static void report(void)
{
    const char* out = getenv("FRAME_METER_OUT");
    if (out == NULL || frames <= 50) {
        return;
    }
    const char* label = getenv("FRAME_METER_LABEL");
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const long measured = frames - 50;
    const double seconds = lastWall - startWall;
    FILE* file = fopen(out, "a");
    if (file == NULL) {
        return;
    }
    fprintf(file,
            "%s frames %ld seconds %.2f fps %.2f cpu_ms_per_frame %.3f max_rss_mb %.1f rss_mb %.1f first_frame_ms %.0f\n",
            label != NULL ? label : program_invocation_short_name, measured, seconds, (double)measured / seconds,
            (lastCpu - startCpu) * 1e3 / (double)measured, (double)usage.ru_maxrss / 1024.0, lastResidentMb, firstFrameMs);
    fclose(file);
}
