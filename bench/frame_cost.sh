#!/usr/bin/env bash
# The window's frame cost, side by side with a minimal SDL2 program, in one run on one virtual
# display: CPU share of a core over BENCH_SECONDS (default 30) while the game fights in the
# foreground, while it is unfocused and while it is minimised (unmapped), its RSS, and the time
# from start to the first presented frame. The minimal program (bench/min_sdl.c, or
# $MIN_SDL_SRC) is built here and measured the same way, first.
#
#   bench/frame_cost.sh [BUILD_DIR]      (make bench runs it)
#
# Both programs open a 450×800 window, so the ratios compare like with like.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$ROOT/build}" && pwd)"
SECONDS_EACH="${BENCH_SECONDS:-30}"
SETTLE="${BENCH_SETTLE:-3}"
MIN_SRC="${MIN_SDL_SRC:-$ROOT/bench/min_sdl.c}"
GAME="$BUILD_DIR/clockout"

if [ -z "${FRAME_COST_INNER:-}" ]; then
  for tool in xvfb-run xdotool cc; do
    command -v "$tool" >/dev/null || { echo "frame_cost: '$tool' is needed (apt-get install xvfb xdotool gcc)" >&2; exit 1; }
  done
  [ -x "$GAME" ] || { echo "frame_cost: $GAME is not built (make build)" >&2; exit 1; }
  [ -f "$MIN_SRC" ] || { echo "frame_cost: minimal program source $MIN_SRC not found (set MIN_SDL_SRC)" >&2; exit 1; }
  exec env -u WAYLAND_DISPLAY FRAME_COST_INNER=1 xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$BUILD_DIR"
fi

WORK="$(mktemp -d /tmp/clockout-frame-cost.XXXXXX)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/min_sdl" "$MIN_SRC" $(pkg-config --cflags --libs sdl2)
cc -O2 -shared -fPIC -o "$WORK/first_frame.so" "$ROOT/bench/frame_cost/first_frame.c" -ldl

TICKS=$(getconf CLK_TCK)
now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mib() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# Starts a program with the first-frame probe; sets PID and TTFF (seconds).
launch() {
  local tag=$1
  shift
  local ff="$WORK/$tag.first"
  local t0
  t0=$(now)
  LD_PRELOAD="$WORK/first_frame.so" FIRST_FRAME_FILE="$ff" SDL_AUDIODRIVER=dummy "$@" >"$WORK/$tag.out" 2>&1 &
  PID=$!
  PIDS+=("$PID")
  for _ in $(seq 200); do
    [ -s "$ff" ] && break
    kill -0 "$PID" 2>/dev/null || { echo "frame_cost: $tag exited early:" >&2; cat "$WORK/$tag.out" >&2; exit 1; }
    sleep 0.05
  done
  [ -s "$ff" ] || { echo "frame_cost: $tag showed no frame within 10 s" >&2; exit 1; }
  TTFF=$(awk -v a="$t0" '{printf "%.3f", $1 - a}' "$ff")
}

# CPU share of one core (percent) of $1 over SECONDS_EACH.
measure() {
  local a b
  a=$(cpu_ticks "$1")
  sleep "$SECONDS_EACH"
  b=$(cpu_ticks "$1")
  awk -v d=$((b - a)) -v t="$TICKS" -v s="$SECONDS_EACH" 'BEGIN {printf "%.1f", 100 * d / t / s}'
}

window_of() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}

echo "frame cost over ${SECONDS_EACH} s each, 450x800 windows on Xvfb (renderer: software GL or SDL's own)"

# ---- the minimal program ----
launch min "$WORK/min_sdl" $((SECONDS_EACH + SETTLE + 20))
MIN_PID=$PID
MIN_TTFF=$TTFF
sleep "$SETTLE"
MIN_CPU=$(measure "$MIN_PID")
MIN_RSS=$(rss_mib "$MIN_PID")
kill "$MIN_PID" 2>/dev/null || true
wait "$MIN_PID" 2>/dev/null || true

# ---- the game: a new save, its story read by half a minute of headless play, fights on its own ----
mkdir -p "$WORK/save" "$WORK/state"
XDG_STATE_HOME="$WORK/state" "$GAME" --headless --bot --seconds 30 --seed 1 --save-dir "$WORK/save" >/dev/null
launch game env XDG_STATE_HOME="$WORK/state" "$GAME" --save-dir "$WORK/save" --window 450x800 --lang en
GAME_PID=$PID
GAME_TTFF=$TTFF
WIN=$(window_of "$GAME_PID")
[ -n "$WIN" ] || { echo "frame_cost: the game's window was not found" >&2; exit 1; }
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep "$SETTLE"
FG_CPU=$(measure "$GAME_PID")
FG_RSS=$(rss_mib "$GAME_PID")

# Unfocused: the keyboard focus goes to the root window (no window manager on Xvfb).
xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n1)" 2>/dev/null ||
  xdotool windowfocus "$(xwininfo -root 2>/dev/null | awk '/Window id/ {print $4}')" 2>/dev/null || true
sleep 1
UF_CPU=$(measure "$GAME_PID")

# Minimised: without a window manager an unmapped window is what SDL reports as hidden.
xdotool windowunmap --sync "$WIN"
sleep 1
MIN_WIN_CPU=$(measure "$GAME_PID")
xdotool windowmap --sync "$WIN" 2>/dev/null || true
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v != "n/a" && v <= g) ? "ok" : "MISSED" }'; }

FG_RATIO=$(ratio "$FG_CPU" "$MIN_CPU")
UF_RATIO=$(ratio "$UF_CPU" "$MIN_CPU")
TTFF_RATIO=$(ratio "$GAME_TTFF" "$MIN_TTFF")
printf '\n%-34s %8s %8s %10s\n' "" "CPU %" "RSS MiB" "1st frame"
printf '%-34s %8s %8s %9ss\n' "minimal SDL2 program" "$MIN_CPU" "$MIN_RSS" "$MIN_TTFF"
printf '%-34s %8s %8s %9ss\n' "game, fighting in the foreground" "$FG_CPU" "$FG_RSS" "$GAME_TTFF"
printf '%-34s %8s\n' "game, unfocused" "$UF_CPU"
printf '%-34s %8s\n' "game, minimised" "$MIN_WIN_CPU"
echo
printf 'foreground / minimal   %6s   (goal <= 2.5)  %s\n' "$FG_RATIO" "$(verdict "$FG_RATIO" 2.5)"
printf 'unfocused / minimal    %6s   (goal <= 1.5)  %s\n' "$UF_RATIO" "$(verdict "$UF_RATIO" 1.5)"
printf 'minimised CPU          %5s %%   (goal < 1)    %s\n' "$MIN_WIN_CPU" "$(verdict "$MIN_WIN_CPU" 0.99)"
printf 'first frame / minimal  %6s   (goal <= 2)    %s\n' "$TTFF_RATIO" "$(verdict "$TTFF_RATIO" 2)"
printf 'minimal program: %s\n' "$(tail -n1 "$WORK/min.out")"
