#!/usr/bin/env bash
# Runs the Windows programs of a build (64- or 32-bit) under Wine on a virtual
# X screen of 1280 x 1024 that has no 400 x 300 mode: the start-up failures,
# the window, its picture, Escape and the close request, fullscreen and the
# switches to it and back, and the sound an ALSA device writes to a file. A
# second screen of 400 x 300, where the exclusive mode exists, runs the
# fullscreen program too. One fresh Wine prefix under /tmp per screen and run;
# everything it starts it stops again.
set -uo pipefail

usage() {
    echo "usage: tests/windows/wine-tests.sh [BUILD_DIR]   (default build-windows-x64; build-windows-x86 for 32-bit)"
    echo "Needs wine (wine64, and wine32 for a 32-bit build), Xvfb, xdotool, xwininfo (x11-utils), ImageMagick"
    echo "and a C compiler with Xlib."
}
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then usage; exit 0; fi
if [[ "${1:-}" == -* ]]; then echo "wine-tests: unknown option '$1'" >&2; usage >&2; exit 2; fi
if [[ $# -gt 1 ]]; then echo "wine-tests: one build folder at most" >&2; usage >&2; exit 2; fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-windows-x64}" 2>/dev/null && pwd) || { echo "wine-tests: no build directory '${1:-build-windows-x64}'" >&2; exit 2; }
for tool in wine wineserver Xvfb xdotool xwininfo xprop import convert cc x86_64-w64-mingw32-objdump openbox; do
    command -v "$tool" >/dev/null || { echo "wine-tests: $tool not found" >&2; exit 2; }
done
for file in bin/intro_windowed.exe bin/intro_fullscreen.exe bin/fmod.dll bin/rezov_ud_ari.mod \
            variants/version-3.74/fmod.dll variants/init-fails/fmod.dll \
            probe/intro_windowed_d3dlog.exe probe/intro_fullscreen_d3dlog.exe probe/waveout_probe.exe \
            probe/fmod_calls_probe.exe probe/fmod_play_probe.exe host/sound_match \
            test-modules/test-6chn.mod test-modules/test-8chn.mod test-modules/test.s3m test-modules/test.xm; do
    [[ -f "$build/$file" ]] || { echo "wine-tests: $build/$file missing; build the windows preset first" >&2; exit 2; }
done

# The arch of the build decides which Wine runs it: a 32-bit program needs
# wine32 (Debian's i386 architecture) beside wine64.
case "$(x86_64-w64-mingw32-objdump -f "$build/bin/intro_windowed.exe")" in
    *pei-i386*) arch=x86 ;;
    *) arch=x64 ;;
esac

# A screen with exactly one mode, its own size: no 400 x 300 mode, and a
# shape (5:4) that needs bars above and below a 4:3 picture.
screenWidth=1280
screenHeight=1024
work=$(mktemp -d /tmp/tovi-wine.XXXXXX)
xvfbPids=()
prefixes=()
busyPids=()
cleanup() {
    local prefix pid
    for pid in "${busyPids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    for prefix in "${prefixes[@]}"; do WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1; done
    for pid in "${xvfbPids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    [[ -n "${TOVI_KEEP_WINE_WORK:-}" ]] && echo "wine-tests: kept $work" || rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }
note() { echo "note: $*"; }

# No audio device at all (an empty ALSA configuration), unless a case asks
# for the one that writes to a file: the programs must run silent then.
: >"$work/alsa-none.conf"
export ALSA_CONFIG_PATH="$work/alsa-none.conf"

# A screen of our own (Xvfb picks a free number and tells it on fd 3) and a
# Wine prefix made on it; both become the current ones.
start_screen() { # width height name
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp >"$work/xvfb-$3.log" 2>&1 &
    xvfbPids+=($!)
    local number
    read -r -t 10 number <&3 || { echo "wine-tests: Xvfb did not start" >&2; exit 1; }
    exec 3<&-
    export DISPLAY=":$number" WINEPREFIX="$work/prefix-$3" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
    prefixes+=("$WINEPREFIX")
    wineboot -i >"$work/wineboot-$3.log" 2>&1 || { echo "wine-tests: wineboot failed" >&2; exit 1; }
    # A crash shows its backtrace on the program's output instead of a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
}
start_screen "$screenWidth" "$screenHeight" main
echo "wine-tests: $arch build, ${screenWidth}x${screenHeight} screen"
if ! wine "$build/probe/waveout_probe.exe" >/dev/null 2>&1; then
    fail "the $arch build does not start under Wine (a 32-bit one needs wine32)"
    exit 1
fi

cc -O1 -o "$work/send-close" "$here/send-close.c" -lX11 || { echo "wine-tests: cannot build send-close" >&2; exit 1; }
cc -O1 -o "$work/watch-switch" "$here/watch-switch.c" -lX11 || { echo "wine-tests: cannot build watch-switch" >&2; exit 1; }

# Program folders: what each case finds next to the program.
setup() { # folder program dll-dir with-module
    mkdir -p "$work/$1"
    cp "$build/$2" "$work/$1/"
    cp "$build/$3/fmod.dll" "$work/$1/"
    if [[ "$4" == yes ]]; then cp "$build/bin/rezov_ud_ari.mod" "$work/$1/"; fi
}
setup nomodule bin/intro_windowed.exe bin no
setup v374 bin/intro_windowed.exe variants/version-3.74 yes
setup initfails bin/intro_windowed.exe variants/init-fails yes
setup windowed bin/intro_windowed.exe bin yes
setup altf4 bin/intro_windowed.exe bin yes
setup probe probe/intro_windowed_d3dlog.exe bin yes
setup fullscreen probe/intro_fullscreen_d3dlog.exe bin yes
setup toggle probe/intro_windowed_d3dlog.exe bin yes
setup sound bin/intro_windowed.exe bin yes
mkdir -p "$work/nodll" && cp "$build/bin/intro_windowed.exe" "$build/bin/rezov_ud_ari.mod" "$work/nodll/"

runPid=""
start() { # folder program
    (cd "$work/$1" && exec wine "$2" >"$work/$1.out" 2>"$work/$1.err") &
    runPid=$!
}
# Waits for the started program; the status, or 124 after the timeout.
finish() { # seconds
    local waited=0
    while kill -0 "$runPid" 2>/dev/null; do
        if ((waited >= $1 * 10)); then kill "$runPid" 2>/dev/null; wait "$runPid" 2>/dev/null; return 124; fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$runPid"
}
towindow() { xdotool search --onlyvisible --name '^tovi$' 2>/dev/null | head -n 1; }
waitwindow() { # seconds; prints the window id
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        local id
        id=$(towindow)
        if [[ -n "$id" ]]; then echo "$id"; return 0; fi
        kill -0 "$runPid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Start-up failures: one line, status 1, and never a window.
startup_case() { # folder expected-line
    start "$1" intro_windowed.exe
    local seen=""
    while kill -0 "$runPid" 2>/dev/null; do
        [[ -n "$(towindow)" ]] && seen=yes
        sleep 0.05
    done
    finish 1
    local status=$?
    local out
    # The C runtime writes "\n" as CR LF on Windows.
    out=$(tr -d '\r' <"$work/$1.out")
    if [[ "$out" == "$2" && $status -eq 1 && -z "$seen" ]]; then
        pass "$1: \"$2\", status 1, no window"
    else
        fail "$1: got \"$out\" with status $status${seen:+ and a window}; expected \"$2\", status 1, no window"
    fi
}
startup_case nomodule "Error playing file."
startup_case v374 "Error : You are using the wrong DLL version!  You should be using FMOD 3.75"
startup_case initfails "Error in initialize"

# Without fmod.dll the loader refuses the program before WinMain: no output.
start nodll intro_windowed.exe
finish 10
status=$?
if [[ $status -ne 0 && ! -s "$work/nodll.out" ]]; then
    pass "nodll: the loader stops the program (status $status), nothing printed"
else
    fail "nodll: status $status, output \"$(cat "$work/nodll.out")\""
fi

# The six calls, misuse included, as a program sees them.
setup calls probe/fmod_calls_probe.exe bin yes
(cd "$work/calls" && wine fmod_calls_probe.exe >"$work/calls.out" 2>/dev/null)
status=$?
if [[ $status -eq 0 ]]; then
    pass "fmod.dll: $(grep -c '^ok:' "$work/calls.out") checks of the six calls"
else
    fail "fmod.dll calls (status $status):"
    tr -d '\r' <"$work/calls.out" | grep -v '^ok:' | sed 's/^/      /'
fi

# Without an audio device waveOut does not open; fmod.dll then plays
# silently, and every window case below runs that way.
wine "$build/probe/waveout_probe.exe" >"$work/waveout.out" 2>/dev/null
if grep -q 'open: no' "$work/waveout.out"; then
    pass "no audio device: waveOut does not open ($(tr -d '\r' <"$work/waveout.out")), the programs run silent"
else
    fail "without an audio device: $(tr -d '\r' <"$work/waveout.out")"
fi

# The window cases need the Direct3D display in the programs.
imports=$(x86_64-w64-mingw32-objdump -p "$build/bin/intro_windowed.exe")
if [[ "$imports" != *Direct3DCreate9* ]]; then
    note "window cases skipped: these programs do not use Direct3D yet"
    if ((failures > 0)); then echo "wine-tests: $failures failure(s)"; exit 1; fi
    echo "wine-tests: all passed (window cases skipped)"
    exit 0
fi

# Geometry of an X window: x y width height.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Colour statistics of a 400 x 300 shot, printed as "warm cool lit colour":
# warm and cool count lit pixels of the scroller's rows 0 to 99 whose
# channels run red > green > blue and blue > green > red; lit counts the
# bright pixels of the effect rectangle (columns 160 to 359, rows 100 to 259)
# and colour names the palette entry most of them match by channel order:
# 0 blue > red > green, 1 green > red > blue, 2 red > green > blue,
# 3/4 green above red and blue alike, or "none" for any other order.
shotstats() {
    convert "$1" -depth 8 txt:- | awk -F'[(),: ]+' 'NR > 1 {
        x = $1 + 0; y = $2 + 0; r = $3 + 0; g = $4 + 0; b = $5 + 0
        if (y < 100) {
            if (r > 96 && r > g && g > b) warm++
            if (b > 96 && b > g && g > r) cool++
        } else if (x >= 160 && x < 360 && y < 260 && (r > 96 || g > 96 || b > 96)) {
            lit++
            if (b > r && r > g) n["0"]++
            else if (g > r && r > b && r - b > 24) n["1"]++
            else if (r > g && g > b) n["2"]++
            else if (g > r && g > b && r - b <= 24 && b - r <= 24) n["3/4"]++
            else n["none"]++
        }
    } END {
        best = "none"; most = 0
        for (k in n) if (n[k] > most) { most = n[k]; best = k }
        print warm + 0, cool + 0, lit + 0, best
    }'
}

# Shots of the picture through the first cycles, cut from the screen
# (WxH+X+Y) and brought to 400 x 300: the scroller's text is warm in them,
# and with want-panel "yes" the first lit panel seen shows the first palette
# colour.
check_colours() { # name crop want-panel
    local shot warm=0 cool=0 w2 c2 lit colour first=""
    for shot in $(seq 1 40); do
        import -window root "$work/$1-screen.png" 2>/dev/null
        convert "$work/$1-screen.png" -crop "$2" +repage -sample '400x300!' "$work/$1-shot$shot.png"
        read -r w2 c2 lit colour <<<"$(shotstats "$work/$1-shot$shot.png")"
        warm=$((warm + w2)); cool=$((cool + c2))
        if [[ -z "$first" ]] && ((lit > 16000)); then first=$colour; cp "$work/$1-shot$shot.png" "$work/$1-panel.png"; fi
        if ((warm >= 200)) && [[ -n "$first" || "$3" != yes ]]; then break; fi
        sleep 0.1
    done
    if (( warm >= 200 && warm > 4 * cool )); then
        pass "$1: true colours: $warm warm scroller pixels (red > green > blue), $cool cool"
    else
        fail "$1: scroller colours: $warm warm, $cool cool pixels"
        cp "$work/$1-shot1.png" "${TMPDIR:-/tmp}/tovi-wine-$1-shot.png" && note "screenshot kept in ${TMPDIR:-/tmp}/tovi-wine-$1-shot.png"
    fi
    [[ "$3" == yes ]] || return 0
    if [[ "$first" == 0 ]]; then
        pass "$1: the first phase panel shows palette colour 0 (blue > red > green)"
    else
        fail "$1: the first phase panel seen matched palette colour '${first:-no panel}'"
        [[ -f "$work/$1-panel.png" ]] && cp "$work/$1-panel.png" "${TMPDIR:-/tmp}/tovi-wine-$1-panel.png"
    fi
}

# A person clicks into the window before typing. Without a window manager
# that is also what gives the window back its focus after a switch: hiding it
# to restyle it moves the X input focus away.
focus() { # window
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    xdotool windowfocus --sync "$1" 2>/dev/null
}
# Alt held about 0.3 s around Return, as a person types it.
press_alt_enter() { # window
    focus "$1"
    xdotool keydown Alt_L; sleep 0.1; xdotool key Return; sleep 0.2; xdotool keyup Alt_L
}
# The system menu by keyboard; its last item is "Fullscreen" in a centred
# window and "Windowed" in fullscreen.
choose_last_menu_item() { # window
    focus "$1"
    xdotool key alt+space; sleep 0.5; xdotool key Up; sleep 0.2; xdotool key Return
}
# Waits until the window has the layout; prints its id. While Direct3D tries
# its fullscreen devices it may shrink the window to 400 x 300 at (0, 0), so
# the windowed layout is told by its place in the middle of the screen.
wait_layout() { # fullscreen|windowed seconds
    local i id x y w h
    for ((i = 0; i < $2 * 10; i++)); do
        id=$(towindow)
        if [[ -n "$id" ]]; then
            read -r x y w h <<<"$(geometry "$id")"
            if [[ "$1" == fullscreen ]] && ((x <= 0 && y <= 0 && w >= screenWidth - 2 && h >= screenHeight - 2)); then
                echo "$id"; return 0
            fi
            if [[ "$1" == windowed ]] && ((w == 400 && h == 300 && x >= 100 && y >= 100)); then
                echo "$id"; return 0
            fi
        fi
        kill -0 "$runPid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A fullscreen window on this screen shows the 400 x 300 picture in the
# largest centred rectangle of its shape, black around it up to the screen's
# edges (the window has no border there), in true colours. Rounding may move
# the picture's edges by a pixel; the checks keep three pixels away from them.
check_letterbox() { # name window want-panel
    local x y w h fw fh left top margin=3
    read -r x y w h <<<"$(geometry "$2")"
    if ((w * 300 > h * 400)); then fw=$((400 * h / 300)); fh=$h; else fw=$w; fh=$((300 * w / 400)); fi
    left=$((x + (w - fw) / 2)); top=$((y + (h - fh) / 2))
    check_colours "$1" "$((fw - 2 * margin))x$((fh - 2 * margin))+$((left + margin))+$((top + margin))" "$3"
    local bars=() bar brightest=0 value
    ((top - margin > 0)) && bars+=("${w}x$((top - margin))+0+0")
    ((top + fh + margin < h)) && bars+=("${w}x$((h - top - fh - margin))+0+$((top + fh + margin))")
    ((left - margin > 0)) && bars+=("$((left - margin))x${h}+0+0")
    ((left + fw + margin < w)) && bars+=("$((w - left - fw - margin))x${h}+$((left + fw + margin))+0")
    for bar in "${bars[@]}"; do
        value=$(convert "$work/$1-screen.png" -crop "$bar" +repage -format '%[max]' info:)
        value=${value%.*}
        ((value > brightest)) && brightest=$value
    done
    if ((${#bars[@]} > 0 && brightest == 0)); then
        pass "$1: picture ${fw}x${fh} at ($left, $top), black bars around it"
    else
        fail "$1: bars around the ${fw}x${fh} picture: ${#bars[@]} found, brightest value $brightest"
    fi
}

# How many pixels of the screen (or of the part WxH+X+Y of it) differ
# between two shots taken that many seconds apart; compare's own words when
# it cannot tell.
pixels_changed() { # name seconds [crop]
    local crop=()
    [[ -n "${3:-}" ]] && crop=(-crop "$3")
    import -window root "${crop[@]}" "$work/$1-a.png" 2>/dev/null; sleep "$2"
    import -window root "${crop[@]}" "$work/$1-b.png" 2>/dev/null
    compare -metric AE "$work/$1-a.png" "$work/$1-b.png" null: 2>&1
}

# The picture moves on: two shots of the screen half a second apart differ,
# as the scroller moves every frame.
check_moving() { # name
    local changed
    changed=$(pixels_changed "$1" 0.5)
    if [[ "${changed%% *}" -gt 0 ]]; then
        pass "$1: the picture moves on ($changed pixels changed in half a second)"
    else
        fail "$1: the picture stands still (pixels changed in half a second: $changed)"
    fi
}

windowed_case() { # folder program how-to-close
    start "$1" "$2"
    local id
    if ! id=$(waitwindow 15); then
        finish 5
        fail "$1: no window \"tovi\" appeared (status $?, output \"$(cat "$work/$1.out")\")"
        return
    fi
    read -r x y w h <<<"$(geometry "$id")"
    if [[ "$w" == 400 && "$h" == 300 ]]; then pass "$1: window \"tovi\" with a 400 x 300 client area"; else fail "$1: client area ${w}x${h}"; fi
    note "$1: client area at ($x, $y) on the ${screenWidth}x${screenHeight} screen"
    # The outer window is centred; the caption makes the client sit a little lower.
    local dx=$(( (x + w / 2) - screenWidth / 2 )) dy=$(( (y + h / 2) - screenHeight / 2 ))
    if (( dx >= -2 && dx <= 2 && dy >= -2 && dy <= 30 )); then pass "$1: centred on the screen"; else fail "$1: not centred (client centre off by $dx, $dy)"; fi
    if [[ "$1" == windowed ]]; then
        check_colours "$1" "400x300+$x+$y" yes
    fi
    case "$3" in
        escape) xdotool windowfocus --sync "$id" 2>/dev/null; xdotool key Escape ;;
        close) "$work/send-close" "$id" ;;
        altf4) xdotool windowfocus --sync "$id" 2>/dev/null; xdotool key alt+F4 ;;
    esac
    finish 10
    local status=$?
    if [[ $status -eq 0 ]]; then pass "$1: $3 ends it with status 0"; else fail "$1: after $3 status $status"; fi
}
windowed_case windowed intro_windowed.exe escape
windowed_case probe intro_windowed_d3dlog.exe close
windowed_case altf4 intro_windowed.exe altf4
if [[ -s "$work/probe/d3d9-log.txt" ]]; then
    note "intro_windowed: $(wc -l <"$work/probe/d3d9-log.txt") CreateDevice call(s):"
    sed 's/^/note:   /' "$work/probe/d3d9-log.txt"
fi

# The devices a program asked for, from its d3d9-log.txt: how many exclusive
# (fullscreen) ones were refused, and how many windowed ones were made at
# another size than the display's: the letterbox's, of the screen-covering
# window's client size.
device_counts() { # log
    local refused=0 letterbox=0
    if [[ -f "$1" ]]; then
        refused=$(grep -c 'windowed=0 .*result=0x8' "$1" || true)
        letterbox=$(grep 'windowed=1 swap=discard .*result=0x00000000' "$1" | grep -vc 'size=400x300')
    fi
    echo "$refused $letterbox"
}
# Waits until the program has made that many letterbox devices: the window
# covers the screen before the refused devices are asked for, and Wine may
# shrink it while they are, until the letterbox puts it back.
wait_letterbox_devices() { # log count seconds
    local i refused made
    for ((i = 0; i < $3 * 10; i++)); do
        read -r refused made <<<"$(device_counts "$1")"
        ((made >= $2)) && return 0
        kill -0 "$runPid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Fullscreen on a screen without a 400 x 300 mode: the adapter's mode list
# says so, no exclusive device is asked for, and the screen-covering window
# shows the picture letterboxed.
start fullscreen intro_fullscreen_d3dlog.exe
wait_letterbox_devices "$work/fullscreen/d3d9-log.txt" 1 40
if id=$(wait_layout fullscreen 40); then
    pass "fullscreen: the window covers the ${screenWidth}x${screenHeight} screen"
    check_letterbox fullscreen "$id" yes
    check_moving fullscreen
    focus "$id"; xdotool key Escape
    finish 10
    status=$?
    if [[ $status -eq 0 ]]; then pass "fullscreen: Escape ends it with status 0"; else fail "fullscreen: after Escape status $status"; fi
else
    finish 5
    fail "fullscreen: no screen-covering window (status $?, output \"$(tr -d '\r' <"$work/fullscreen.out")\")"
fi
read -r refused letterbox <<<"$(device_counts "$work/fullscreen/d3d9-log.txt")"
if ((refused == 0 && letterbox == 1)); then
    pass "fullscreen: no exclusive device asked for (no such mode listed), only the letterbox device"
else
    fail "fullscreen: $refused exclusive devices refused, $letterbox letterbox device(s):"
    sed 's/^/      /' "$work/fullscreen/d3d9-log.txt" 2>/dev/null
fi

# The windowed program goes to fullscreen and back, by Alt+Enter and by the
# system menu, and keeps running.
toggle_case() {
    start toggle intro_windowed_d3dlog.exe
    local id step how layout label switches=0
    if ! id=$(wait_layout windowed 15); then
        finish 5
        fail "toggle: no window \"tovi\" appeared (status $?)"
        return
    fi
    for step in "alt_enter fullscreen" "alt_enter windowed" "menu fullscreen" "menu windowed"; do
        read -r how layout <<<"$step"
        if [[ "$how" == alt_enter ]]; then
            label="Alt+Enter"
            press_alt_enter "$id"
        else
            label="the menu's \"${layout^}\""
            choose_last_menu_item "$id"
        fi
        if [[ "$layout" == fullscreen ]]; then
            switches=$((switches + 1))
            wait_letterbox_devices "$work/toggle/d3d9-log.txt" "$switches" 40
        fi
        if ! id=$(wait_layout "$layout" 40); then
            finish 1
            fail "toggle: $label did not give the $layout layout (still running: $(kill -0 "$runPid" 2>/dev/null && echo yes || echo no))"
            return
        fi
        pass "toggle: $label gives the $layout layout"
        if [[ "$layout" == fullscreen ]]; then
            check_letterbox "toggle-$how" "$id" no
            check_moving "toggle-$how"
        fi
    done
    focus "$id"; xdotool key Escape
    finish 10
    local status=$?
    if [[ $status -eq 0 ]]; then pass "toggle: still running, Escape ends it with status 0"; else fail "toggle: after Escape status $status"; fi
    local refused letterbox
    read -r refused letterbox <<<"$(device_counts "$work/toggle/d3d9-log.txt")"
    if ((refused == 0 && letterbox == 2)); then
        pass "toggle: each switch to fullscreen makes only the letterbox device"
    else
        fail "toggle: $refused exclusive devices refused, $letterbox letterbox device(s)"
    fi
}
toggle_case

# Alt+Enter typed quickly: Alt is up again before a program that is a frame
# behind handles Enter. Wine reports Alt's state of the moment, so only the
# key message itself still tells that Alt was held.
press_alt_enter_quickly() {
    xdotool key alt+Return
}

# A screen without a window manager, the keyboard only: the window is given
# the X input focus, as a window manager would give it, but never clicked.
# Round trips by Alt+Enter, typed quickly and at a person's pace, then
# Escape. Hiding the window to restyle it moves the X input focus away, and
# nothing gives it back here: a program that lost its focus to that news
# after showing the window again ignores every key from then on.
bare_keyboard_case() {
    setup bare bin/intro_windowed.exe bin yes
    start bare intro_windowed.exe
    local id step how layout
    if ! id=$(wait_layout windowed 15); then
        finish 5
        fail "keyboard only: no window \"tovi\" appeared (status $?)"
        return
    fi
    for step in "quickly fullscreen" "paced windowed" "paced fullscreen" "quickly windowed"; do
        read -r how layout <<<"$step"
        xdotool windowfocus --sync "$id" 2>/dev/null
        if [[ "$how" == quickly ]]; then press_alt_enter_quickly; else
            xdotool keydown Alt_L; sleep 0.1; xdotool key Return; sleep 0.2; xdotool keyup Alt_L
        fi
        if ! id=$(wait_layout "$layout" 20); then
            finish 1
            fail "keyboard only: Alt+Enter typed $how did not give the $layout layout (still running: $(kill -0 "$runPid" 2>/dev/null && echo yes || echo no))"
            return
        fi
    done
    pass "keyboard only: four switches by Alt+Enter, typed quickly and at a person's pace"
    xdotool windowfocus --sync "$id" 2>/dev/null; xdotool key Escape
    finish 10
    local status=$?
    if [[ $status -eq 0 ]]; then pass "keyboard only: Escape ends it with status 0"; else fail "keyboard only: after Escape status $status"; fi
}
bare_keyboard_case

# Round trips on a busy machine: two processes that keep the processors busy
# run beside the program, under a window manager (on a bare screen Wine
# waits seconds for a hidden window to be withdrawn). Each switch is timed
# from the key press to the first moving picture in the new layout, read
# straight from the screen; a switch that never comes, comes later than a
# second after the press, or shows a picture that stays black or still,
# fails.
busy_round_trips_case() {
    local manager hog
    openbox >"$work/openbox.log" 2>&1 &
    manager=$!
    # A window mapped before the manager runs would not be given the focus.
    local i
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    for hog in 1 2; do
        (while :; do :; done) &
        busyPids+=($!)
    done
    setup busy bin/intro_windowed.exe bin yes
    start busy intro_windowed.exe
    local id round how layout press result late=() missed=0 times=""
    if id=$(wait_layout windowed 30); then
        # The user clicks into the window once, and lets it run a moment.
        focus "$id"
        sleep 1
        for round in $(seq 1 10); do
            for layout in fullscreen windowed; do
                # Every other press is quick.
                if ((round % 2)); then
                    how=quickly
                    press_alt_enter_quickly; press=$(date +%s%3N)
                else
                    how=paced
                    xdotool keydown Alt_L; sleep 0.1; xdotool key Return; press=$(date +%s%3N)
                    sleep 0.2; xdotool keyup Alt_L
                fi
                if result=$("$work/watch-switch" "$id" "$layout" "$press" 20000); then
                    times+=" $result"
                    ((result > 1000)) && late+=("$layout ${result} ms ($how)")
                else
                    missed=$((missed + 1))
                    times+=" -"
                    fail "busy machine: round $round, Alt+Enter typed $how: no moving $layout picture within 20 s of the press: $result"
                    break 2
                fi
                sleep 0.3
            done
        done
        # Back in its window it is an ordinary one again, not kept above
        # the others as a fullscreen window is.
        id=$(towindow)
        if [[ -n "$id" ]] && xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
            fail "busy machine: back in its window, it is still kept above the others"
        fi
        xdotool key Escape
    else
        missed=1
        fail "busy machine: no window \"tovi\" appeared"
    fi
    finish 20
    local status=$?
    for hog in "${busyPids[@]}"; do kill "$hog" 2>/dev/null && wait "$hog" 2>/dev/null; done
    busyPids=()
    kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    ((missed == 0)) && pass "busy machine: 10 round trips by Alt+Enter, each a moving picture in its layout (ms from the press:$times)"
    ((${#late[@]} > 0)) && fail "busy machine: ${#late[@]} of 20 switches later than a second: ${late[*]}"
    if [[ $status -eq 0 ]]; then pass "busy machine: Escape ends it with status 0"; else fail "busy machine: after Escape status $status"; fi
}
busy_round_trips_case

# Sound: an ALSA device that writes what it plays to a file. waveOut opens on
# it, and what a program played equals, bit for bit, the render of the same
# module by Linux's sound library (host/sound_match).
printf 'pcm.!default {\n    type file\n    slave.pcm "null"\n    file "%s"\n    format "raw"\n}\n' \
    "$work/sound/played.raw" >"$work/alsa-file.conf"
withFileDevice="/usr/share/alsa/alsa.conf:$work/alsa-file.conf"
ALSA_CONFIG_PATH=$withFileDevice wine "$build/probe/waveout_probe.exe" >"$work/waveout-file.out" 2>/dev/null
if grep -q 'open: yes' "$work/waveout-file.out"; then
    pass "ALSA file device: waveOut opens ($(tr -d '\r' <"$work/waveout-file.out"))"
else
    fail "ALSA file device: $(tr -d '\r' <"$work/waveout-file.out")"
fi
sound_matches() { # what module seconds
    local match
    if match=$("$build/host/sound_match" "$work/sound/$2" 32000 "$work/sound/played.raw" "$3"); then
        pass "$1: $match"
    else
        fail "$1: $match"
    fi
}
rm -f "$work/sound/played.raw"
ALSA_CONFIG_PATH=$withFileDevice start sound intro_windowed.exe
if id=$(waitwindow 15); then
    sleep 5
    focus "$id"; xdotool key Escape
fi
finish 10
status=$?
if [[ $status -ne 0 ]]; then fail "sound: the program ended with status $status"; fi
sound_matches "sound of the intro" rezov_ud_ari.mod 2

# Through the six calls alone: the first 10 s of our module, then the test
# modules of every other format our generators write.
cp "$build/probe/fmod_play_probe.exe" "$build"/test-modules/* "$work/sound/"
play_case() { # module seconds-played seconds-compared
    rm -f "$work/sound/played.raw"
    local out
    out=$(cd "$work/sound" && ALSA_CONFIG_PATH=$withFileDevice wine fmod_play_probe.exe "$1" 32000 "$2" 2>/dev/null | tr -d '\r')
    if [[ "$out" != played ]]; then fail "$1 through the six calls: $out"; return; fi
    sound_matches "$1 through the six calls" "$1" "$3"
}
play_case rezov_ud_ari.mod 10.5 10
for module in test-6chn.mod test-8chn.mod test.s3m test.xm; do play_case "$module" 2.5 2; done

# Cut short or damaged, in every format: refused with a null handle, no crash.
for module in rezov_ud_ari.mod test-6chn.mod test-8chn.mod test.s3m test.xm; do
    size=$(stat -c %s "$work/sound/$module")
    head -c $((size - 1)) "$work/sound/$module" >"$work/sound/short-$module"
    head -c $((size / 2)) "$work/sound/$module" >"$work/sound/half-$module"
    # A header that declares sixteen times the patterns or data there are.
    { head -c 36 "$work/sound/$module"; printf '\x40\x40'; tail -c +39 "$work/sound/$module"; } >"$work/sound/damaged-$module"
    for variant in short half; do
        out=$(cd "$work/sound" && wine fmod_play_probe.exe "$variant-$module" 32000 0 2>/dev/null | tr -d '\r')
        if [[ "$out" == refused ]]; then pass "$variant $module refused"; else fail "$variant $module: $out"; fi
    done
    out=$(cd "$work/sound" && wine fmod_play_probe.exe "damaged-$module" 32000 0.2 2>/dev/null | tr -d '\r')
    if [[ "$out" == refused || "$out" == played ]]; then pass "damaged $module: $out, no crash"; else fail "damaged $module: $out"; fi
done

# A screen that has the 400 x 300 mode: Wine's virtual desktop offers it, and
# the fullscreen program gets the exclusive device, goes windowed and back
# with Alt+Enter, keeps drawing and ends on Escape.
# Every program of the prefix runs in that desktop from here on: the last
# cases on this screen.
setup desktop probe/intro_fullscreen_d3dlog.exe bin yes
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v ToviDesktop /d 640x480 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d ToviDesktop /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
desktop_case() {
    start desktop intro_fullscreen_d3dlog.exe
    local i desk="" log="$work/desktop/d3d9-log.txt"
    for ((i = 0; i < 150; i++)); do
        desk=$(xdotool search --onlyvisible --name 'ToviDesktop' 2>/dev/null | head -n 1)
        [[ -n "$desk" && -s "$log" ]] && break
        sleep 0.1
    done
    if [[ -z "$desk" ]] || ! grep -q 'windowed=0 .*result=0x00000000' "$log" 2>/dev/null; then
        finish 1
        fail "400 x 300 mode: no exclusive device in Wine's virtual desktop"
        return
    fi
    pass "400 x 300 mode (Wine's virtual desktop): the exclusive device is made at once"
    local x y w h
    read -r x y w h <<<"$(geometry "$desk")"
    press_alt_enter "$desk"; sleep 3
    press_alt_enter "$desk"; sleep 3
    local changed
    changed=$(pixels_changed desktop 1 "${w}x${h}+$x+$y")
    local devices
    devices=$(grep 'result=0x00000000' "$log" | sed 's/.*windowed=\([01]\).*/\1/' | tr -d '\n')
    if [[ "$devices" == 010 && "${changed%% *}" -gt 0 ]]; then
        pass "400 x 300 mode: Alt+Enter twice: windowed, then exclusive again, and the picture moves on"
    else
        fail "400 x 300 mode: devices made (1 = windowed) '$devices', pixels changed in a second: $changed"
    fi
    focus "$desk"; xdotool key Escape
    finish 10
    local status=$?
    if [[ $status -eq 0 ]]; then pass "400 x 300 mode: Escape ends it with status 0"; else fail "400 x 300 mode: after Escape status $status"; fi
}
desktop_case

# The same on an X screen of 400 x 300 without a virtual desktop. Wine 8's X11
# driver loses the window here: hiding the window to restyle it moves the X
# input focus away; Wine handles that stale FocusOut only after the window is
# shown and active again and its exclusive device exists, takes it for a real
# loss of focus and makes the desktop the foreground window, and Direct3D
# minimizes the deactivated fullscreen window (SW_MINIMIZE) with its device
# lost. Nothing brings it back without a task bar: the picture stays as it
# was and the keys go elsewhere. Wine's own traces of this run tell that
# outcome from any other; a freeze without them, or a crash, is a failure.
# Run with the 64-bit build only: 32-bit Wine 8 offers no 400 x 300 mode on
# this screen at all.
small_screen_case() {
    start_screen 400 300 small
    setup small probe/intro_fullscreen_d3dlog.exe bin yes
    WINEDEBUG=+win,+event start small intro_fullscreen_d3dlog.exe
    local i id="" log="$work/small/d3d9-log.txt"
    for ((i = 0; i < 150; i++)); do
        id=$(towindow)
        [[ -n "$id" && -s "$log" ]] && break
        sleep 0.1
    done
    if [[ -z "$id" ]] || ! grep -q 'windowed=0 .*result=0x00000000' "$log" 2>/dev/null; then
        finish 1
        fail "400 x 300 screen: no exclusive device"
        return
    fi
    press_alt_enter "$id"; sleep 3
    id=$(towindow); [[ -n "$id" ]] && press_alt_enter "$id"; sleep 3
    local changed
    changed=$(pixels_changed small 1)
    id=$(towindow)
    if [[ -n "$id" ]]; then
        focus "$id"; xdotool key Escape
    fi
    finish 10
    local status=$?
    if grep -qa 'Unhandled' "$work/small.out" 2>/dev/null; then
        fail "400 x 300 screen: the program crashed:"
        tr -d '\r' <"$work/small.out" | head -n 20 | sed 's/^/      /'
    elif [[ $status -eq 0 && "${changed%% *}" -gt 0 ]]; then
        pass "400 x 300 screen: Alt+Enter twice, the picture moves on, Escape ends it with status 0"
    elif [[ $status -eq 124 && "${changed%% *}" == 0 ]] && grep -qa 'focus_out lost focus' "$work/small.err" &&
        grep -qa 'show_window hwnd=.*cmd=6,' "$work/small.err"; then
        note "400 x 300 screen: Wine's fault reproduced: after the second Alt+Enter a stale FocusOut deactivated the window and Direct3D minimized it, its device lost (see the comment above)"
    else
        fail "400 x 300 screen: status $status, window ${id:-gone}, pixels changed in a second: $changed"
    fi
}
[[ "$arch" == x64 ]] && small_screen_case

if ((failures > 0)); then echo "wine-tests: $failures failure(s)"; exit 1; fi
echo "wine-tests: all passed"
