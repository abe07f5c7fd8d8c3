#!/usr/bin/env bash
# Measures whole programs from outside, side by side in the same time window:
# each program on its own Xvfb, started together, run for the same seconds,
# with the frame meter preloaded (frames, frame rate, CPU per frame of the
# whole process, peak memory) and the CPU its X server spent per frame.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bench/measure/measure-programs.sh [--seconds N] [--rounds N] [--groups LIST] [--bin DIR] [--base-bin DIR]
  Runs, each round, on virtual X servers (Xvfb):
    cpu         intro_windowed beside plain_sdl2 (and the --base-bin intro_windowed), 1920x1080 screens
    fullscreen  intro_windowed beside intro_fullscreen (and the --base-bin one),
                on 1920x1080 screens, then on 3840x2160 screens
  and prints one line per program: frames, fps, CPU ms per frame (all threads),
  peak memory, resident memory late in the run, the time from the process's
  start to its first frame, and the X server's CPU ms per frame.
  --seconds N    how long each group runs (default 20)
  --rounds N     how often every group runs (default 3)
  --groups LIST  the groups to run, comma-separated (default cpu,fullscreen)
  --bin DIR      where intro_windowed, intro_fullscreen, plain_sdl2 and
                 libframe_meter.so are (default build/bin)
  --base-bin DIR another build's programs to compare with (optional)
USAGE
}

seconds=20
rounds=3
groups=cpu,fullscreen
bin=build/bin
base=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --groups) groups="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --base-bin) base="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "measure-programs.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
    esac
done
command -v Xvfb >/dev/null || { echo "measure-programs.sh: Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
bin=$(cd "$bin" && pwd)
meter=$(find "$bin/.." -name libframe_meter.so -print -quit)
[[ -n "$meter" ]] || { echo "measure-programs.sh: libframe_meter.so not found near $bin" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# start_server SIZE -> prints "display pid"
start_server() {
    local fifo="$work/fd.$RANDOM"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do [[ -s "$fifo" ]] && break; sleep 0.1; done
    echo ":$(head -n1 "$fifo") $pid"
}

# run_group SIZE LABEL=PROGRAM... : each program on its own server, together.
run_group() {
    local size="$1"; shift
    local out="$work/result"
    : >"$out"
    local programs=() servers=() labels=()
    for entry in "$@"; do
        local label="${entry%%=*}" program="${entry#*=}"
        read -r display server < <(start_server "$size")
        (cd "$(dirname "$program")" && DISPLAY="$display" SDL_AUDIODRIVER=dummy LD_PRELOAD="$meter" \
            FRAME_METER_OUT="$out" FRAME_METER_LABEL="$label" exec "$program" >/dev/null 2>&1) &
        programs+=($!); servers+=("$server"); labels+=("$label")
        pids+=($!)
    done
    sleep 3  # start-up and the meter's first 50 frames
    local before=()
    for s in "${servers[@]}"; do before+=("$(cpu_ticks "$s")"); done
    sleep "$seconds"
    local i=0
    for s in "${servers[@]}"; do
        echo "${labels[$i]} xserver_ticks $(( $(cpu_ticks "$s") - ${before[$i]} ))" >>"$work/xserver"
        i=$((i + 1))
    done
    for p in "${programs[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${programs[@]}"; do wait "$p" 2>/dev/null || true; done
    for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; wait "$s" 2>/dev/null || true; done
    local hz
    hz=$(getconf CLK_TCK)
    while read -r label rest; do
        local ticks fps
        ticks=$(awk -v l="$label" '$1 == l {print $3}' "$work/xserver" | tail -n1)
        fps=$(echo "$rest" | awk '{print $6}')
        printf '  %-22s %s xserver_cpu_ms_per_frame %.3f\n' "$label" "$rest" \
            "$(awk -v t="$ticks" -v hz="$hz" -v s="$seconds" -v f="$fps" 'BEGIN {print t * 1000 / hz / s / f}')"
    done <"$out"
    : >"$work/xserver"
}

for round in $(seq "$rounds"); do
    echo "round $round ($(date -u +%H:%M:%S) UTC, load $(cut -d' ' -f1-3 /proc/loadavg))"
    if [[ ",$groups," == *,cpu,* ]]; then
        echo " cpu, 1920x1080:"
        group=("intro_windowed=$bin/intro_windowed" "plain_sdl2=$bin/plain_sdl2")
        [[ -n "$base" ]] && group+=("base_intro_windowed=$base/intro_windowed")
        run_group 1920x1080 "${group[@]}"
    fi
    [[ ",$groups," == *,fullscreen,* ]] || continue
    for size in 1920x1080 3840x2160; do
        echo " fullscreen, $size:"
        group=("windowed=$bin/intro_windowed" "fullscreen=$bin/intro_fullscreen")
        [[ -n "$base" ]] && group+=("base_fullscreen=$base/intro_fullscreen")
        run_group "$size" "${group[@]}"
    done
done
