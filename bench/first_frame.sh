#!/usr/bin/env bash
# Time from start to the first presented frame of two builds of the game, taken in turns on one
# virtual display (RUNS each, default 5), each on a copy of one save whose story pages were read:
# the median and the spread (lowest to highest) of each, in seconds.
#
#   bench/first_frame.sh GAME BASELINE      e.g. /usr/games/clockout build/clockout
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUNS="${RUNS:-5}"
[ $# -eq 2 ] || { echo "usage: $0 GAME BASELINE" >&2; exit 2; }

if [ -z "${FIRST_FRAME_INNER:-}" ]; then
  exec env -u WAYLAND_DISPLAY FIRST_FRAME_INNER=1 xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi

WORK="$(mktemp -d /tmp/clockout-first-frame.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cc -O2 -shared -fPIC -o "$WORK/first_frame.so" "$ROOT/bench/frame_cost/first_frame.c" -ldl
export XDG_STATE_HOME="$WORK/state" SDL_AUDIODRIVER=dummy
"$1" --headless --bot --seconds 30 --seed 1 --save-dir "$WORK/save" >/dev/null

# Seconds from the start of $1 to its first frame; the game is closed right after.
first_frame() {
  rm -rf "$WORK/run" && cp -r "$WORK/save" "$WORK/run"
  local ff="$WORK/first" t0 pid
  rm -f "$ff"
  t0=$(date +%s.%N)
  LD_PRELOAD="$WORK/first_frame.so" FIRST_FRAME_FILE="$ff" "$1" --save-dir "$WORK/run" --window 450x800 \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 400); do [ -s "$ff" ] && break; sleep 0.025; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$ff" ] || { echo "first_frame: $1 showed no frame within 10 s" >&2; exit 1; }
  awk -v a="$t0" '{printf "%.3f\n", $1 - a}' "$ff"
}

: >"$WORK/a"
: >"$WORK/b"
for _ in $(seq "$RUNS"); do
  first_frame "$1" >>"$WORK/a"
  first_frame "$2" >>"$WORK/b"
done
stats() { sort -n "$1" | awk '{v[NR] = $1} END {printf "median %.3f s, spread %.3f to %.3f s (%d runs)", v[int((NR + 1) / 2)], v[1], v[NR], NR}'; }
echo "first frame of $1: $(stats "$WORK/a")"
echo "first frame of $2: $(stats "$WORK/b")"
