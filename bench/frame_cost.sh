#!/usr/bin/env bash
# The window's frame cost as a player meets it, against a minimal SDL2 program (bench/min_window.c)
# measured at the same time: each runs on a virtual display of its own (Xvfb), at the same window
# size, and the CPU both take over the same BENCH_SECONDS (default 10) is read from /proc. Every
# case is run BENCH_REPS times (default 3), with the two programs' displays and start order
# swapped between runs; the table gives the median and the spread (lowest to highest) of the
# game's CPU share of a core, the baseline's, their ratio, both frame rates and the game's time
# from start to the first frame over the baseline's.
#
#   bench/frame_cost.sh [BUILD_DIR]      (make bench runs it; BENCH_CASES="fight-450 pass" picks cases)
#
# The saves are made by headless bot play first: half a minute (an early fight) and a day (a late one).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$ROOT/build}" && pwd)"
SECS="${BENCH_SECONDS:-10}"
REPS="${BENCH_REPS:-3}"
SETTLE="${BENCH_SETTLE:-3}"
GAME="$BUILD_DIR/clockout"

for tool in Xvfb xdotool cc pkg-config sqlite3; do
  command -v "$tool" >/dev/null || { echo "frame_cost: '$tool' is needed (scripts/deps.sh installs it)" >&2; exit 1; }
done
[ -x "$GAME" ] || { echo "frame_cost: $GAME is not built (make build)" >&2; exit 1; }
unset WAYLAND_DISPLAY

WORK="$(mktemp -d /tmp/clockout-frame-cost.XXXXXX)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/min_window" "$ROOT/bench/min_window.c" $(pkg-config --cflags --libs sdl2)
cc -O2 -shared -fPIC -o "$WORK/first_frame.so" "$ROOT/bench/frame_cost/first_frame.c" -ldl

TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Starts an Xvfb on a display number it picks itself; sets DISP and XPID.
start_display() {
  local f="$WORK/display.$RANDOM"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$f" 2>/dev/null &
  XPID=$!
  PIDS+=("$XPID")
  for _ in $(seq 100); do [ -s "$f" ] && break; sleep 0.05; done
  DISP=":$(head -n1 "$f")"
}

window_of() {  # pid display
  local w=""
  for _ in $(seq 200); do
    w=$(DISPLAY=$2 xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}

# ---- saves, and where the buttons are (world units, from a dump of the scene) ----
mkdir -p "$WORK/state"
# Played a while ago, so that the day's spins and the dice have come back; a moment's run on
# today's clock then takes the earnings while away, so no panel covers the fight at the start.
for save in early:30 late:86400; do
  XDG_STATE_HOME="$WORK/state" "$GAME" --headless --bot --seconds "${save#*:}" --seed 1 --save-dir "$WORK/${save%%:*}" \
    --start-time "2026-01-01 09:00:00" >/dev/null
  XDG_STATE_HOME="$WORK/state" "$GAME" --headless --seconds 2 --save-dir "$WORK/${save%%:*}" >/dev/null
done
# The batch case draws 35 cards: enough gems for a few batches.
cp -r "$WORK/late" "$WORK/rich"
sqlite3 "$WORK/rich/save.db" "UPDATE prefs SET value = 100000 WHERE key = 'DiaCount_ClockOut'"
cp -r "$WORK/late" "$WORK/probe"
XDG_STATE_HOME="$WORK/state" "$GAME" --headless --seconds 1 --save-dir "$WORK/probe" --dump "$WORK/dump.json" >/dev/null

# click DISPLAY WINDOW W H NAME: presses the named object's centre through the letterbox.
click() {
  local pos
  pos=$(grep -o "\"name\": \"$5\", [^]]*\]" "$WORK/dump.json" | head -n1 | sed 's/.*"position": \[\([^,]*\), *\([^,]*\),.*/\1 \2/')
  [ -n "$pos" ] || { echo "frame_cost: no object $5 in the scene" >&2; return 0; }
  read -r px py < <(awk -v w="$3" -v h="$4" -v p="$pos" 'BEGIN {
    split(p, a, " "); s = w / 720 < h / 1280 ? w / 720 : h / 1280
    cw = int(720 * s + 0.5); ch = int(1280 * s + 0.5); ox = int((w - cw) / 2); oy = int((h - ch) / 2)
    printf "%d %d\n", ox + (a[1] * 100 + 360) * cw / 720, oy + (640 - a[2] * 100) * ch / 1280 }')
  # Pressed for a few frames, as a finger would.
  DISPLAY=$1 xdotool mousemove --window "$2" "$px" "$py" mousedown 1 sleep 0.1 mouseup 1 2>/dev/null || true
}

# What the player does before and during the measurement: ACTION DISPLAY WINDOW W H PHASE(start|tick)
act() {
  local a=$1 d=$2 win=$3 w=$4 h=$5 phase=$6
  case "$a:$phase" in
    pass:start) click "$d" "$win" "$w" "$h" LevelPassButton ;;
    batch:start) click "$d" "$win" "$w" "$h" BottomPickButton; sleep 0.5; click "$d" "$win" "$w" "$h" Pick35Button_WP ;;
    batch:tick) click "$d" "$win" "$w" "$h" PickAgain35Button ;;
    dice:start) click "$d" "$win" "$w" "$h" DiceCounter; sleep 0.5; click "$d" "$win" "$w" "$h" DiceRollButton ;;
    dice:tick) click "$d" "$win" "$w" "$h" DiceRollButton ;;
    roulette:start) click "$d" "$win" "$w" "$h" RouletteButton ;;
    # A prize the bot left waiting is collected first; then the spin.
    roulette:measure) for _ in 1 2; do click "$d" "$win" "$w" "$h" RouleSpinButton; sleep 0.6; done ;;
    unfocused:start)
      DISPLAY=$d xdotool windowfocus "$(DISPLAY=$d xwininfo -root | awk '/Window id/ {print $4}')" 2>/dev/null || true ;;
    minimised:start) DISPLAY=$d xdotool windowunmap --sync "$win" ;;
  esac
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
spread() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s-%s", lo, hi}'; }

# case NAME SCREEN WINDOW(WxH|default) SAVE ACTION SECONDS
run_case() {
  local name=$1 screen=$2 size=$3 save=$4 action=$5 secs=$6
  : >"$WORK/$name.g"; : >"$WORK/$name.m"; : >"$WORK/$name.r"; : >"$WORK/$name.f"; : >"$WORK/$name.t"; : >"$WORK/$name.b"
  for rep in $(seq "$REPS"); do
    local dg dm gx mx
    start_display "$screen"; local d1=$DISP x1=$XPID
    start_display "$screen"; local d2=$DISP x2=$XPID
    if [ $((rep % 2)) -eq 1 ]; then dg=$d1 dm=$d2; else dg=$d2 dm=$d1; fi
    rm -rf "$WORK/run" "$WORK/runstate"; cp -r "$WORK/$save" "$WORK/run"; mkdir -p "$WORK/runstate"
    local args=(--save-dir "$WORK/run" --lang en)
    [ "$size" != default ] && args+=(--window "$size")
    local total=$((SETTLE + secs + 60))
    start_game() {
      rm -f "$WORK/game.first"
      GT0=$(date +%s.%N)
      DISPLAY=$dg XDG_STATE_HOME="$WORK/runstate" CO_STATS_FAST=1 SDL_AUDIODRIVER=dummy \
        LD_PRELOAD="$WORK/first_frame.so" FIRST_FRAME_FILE="$WORK/game.first" \
        "$GAME" "${args[@]}" >"$WORK/game.out" 2>&1 &
      GPID=$!; PIDS+=("$GPID")
      GWIN=$(window_of "$GPID" "$dg")
      [ -n "$GWIN" ] || { echo "frame_cost: the game's window did not show" >&2; cat "$WORK/game.out" >&2; exit 1; }
      sleep 1
      eval "$(DISPLAY=$dg xdotool getwindowgeometry --shell "$GWIN" | grep -E '^(WIDTH|HEIGHT)=')"
      GW=$WIDTH GH=$HEIGHT
    }
    start_min() {
      rm -f "$WORK/min.first"
      MT0=$(date +%s.%N)
      DISPLAY=$dm LD_PRELOAD="$WORK/first_frame.so" FIRST_FRAME_FILE="$WORK/min.first" \
        "$WORK/min_window" "$total" "$1" "$2" >"$WORK/min.out" 2>&1 &
      MPID=$!; PIDS+=("$MPID")
      window_of "$MPID" "$dm" >/dev/null
    }
    if [ $((rep % 2)) -eq 1 ]; then
      start_game; start_min "$GW" "$GH"
    else
      # The baseline first, at the size the game will take.
      if [ "$size" = default ]; then start_game; GW0=$GW GH0=$GH; kill "$GPID"; wait "$GPID" 2>/dev/null || true
      else GW0=${size%x*} GH0=${size#*x}; fi
      rm -rf "$WORK/run"; cp -r "$WORK/$save" "$WORK/run"
      start_min "$GW0" "$GH0"; start_game
    fi
    DISPLAY=$dg xdotool windowfocus --sync "$GWIN" 2>/dev/null || true
    sleep 2  # the scene's first moments take no input
    act "$action" "$dg" "$GWIN" "$GW" "$GH" start
    sleep "$SETTLE"
    act "$action" "$dg" "$GWIN" "$GW" "$GH" measure
    local g0 m0 g1 m1
    g0=$(cpu_ticks "$GPID"); m0=$(cpu_ticks "$MPID")
    local end=$((SECONDS + secs))
    if [ "$action" = dice ] || [ "$action" = batch ]; then
      while [ $SECONDS -lt $end ]; do sleep 1.6; act "$action" "$dg" "$GWIN" "$GW" "$GH" tick; done
    else
      sleep "$secs"
    fi
    g1=$(cpu_ticks "$GPID"); m1=$(cpu_ticks "$MPID")
    if ! kill -0 "$GPID" 2>/dev/null || ! kill -0 "$MPID" 2>/dev/null; then
      echo "frame_cost: $name run $rep: a program ended before its time; the run is left out" >&2
      kill "$GPID" "$MPID" "$x1" "$x2" 2>/dev/null || true; wait "$GPID" "$MPID" "$x1" "$x2" 2>/dev/null || true
      continue
    fi
    # BENCH_SHOTS=DIR keeps a picture of each case's game display as it was measured.
    [ -n "${BENCH_SHOTS:-}" ] && mkdir -p "$BENCH_SHOTS" && import -display "$dg" -window root "$BENCH_SHOTS/$name-$rep.png" 2>/dev/null || true
    local gc mc
    gc=$(awk -v d=$((g1 - g0)) -v t="$TICKS" -v s="$secs" 'BEGIN {printf "%.1f", 100 * d / t / s}')
    mc=$(awk -v d=$((m1 - m0)) -v t="$TICKS" -v s="$secs" 'BEGIN {printf "%.1f", 100 * d / t / s}')
    echo "$gc" >>"$WORK/$name.g"; echo "$mc" >>"$WORK/$name.m"
    awk -v a="$gc" -v b="$mc" 'BEGIN {printf "%.2f\n", (b > 0 ? a / b : 99)}' >>"$WORK/$name.r"
    grep -o 'frames: [0-9.]* a second' "$WORK/runstate/clockout/clockout.log" 2>/dev/null | tail -n1 | awk '{print $2}' >>"$WORK/$name.f" || true
    awk '/^fps/ {f = $2} END {if (f != "") print f}' "$WORK/min.out" >>"$WORK/$name.b"
    SIZE_SEEN="${GW}x${GH}"
    # Start to first presented frame, game over baseline.
    awk -v g0="$GT0" -v m0="$MT0" -v g="$(cat "$WORK/game.first" 2>/dev/null)" -v m="$(cat "$WORK/min.first" 2>/dev/null)" \
      'BEGIN {printf "%.2f\n", (m > m0 && g > g0 ? (g - g0) / (m - m0) : 0)}' >>"$WORK/$name.t"
    kill "$GPID" "$MPID" 2>/dev/null || true; wait "$GPID" "$MPID" 2>/dev/null || true
    kill "$x1" "$x2" 2>/dev/null || true; wait "$x1" "$x2" 2>/dev/null || true
  done
  printf '%-25s %-10s %-16s %-16s %-16s %-6s %-9s %s\n' "$name" "$SIZE_SEEN" \
    "$(median <"$WORK/$name.g") ($(spread <"$WORK/$name.g"))" "$(median <"$WORK/$name.m") ($(spread <"$WORK/$name.m"))" \
    "$(median <"$WORK/$name.r") ($(spread <"$WORK/$name.r"))" "$( [ -s "$WORK/$name.f" ] && median <"$WORK/$name.f" || echo -)" \
    "$( [ -s "$WORK/$name.b" ] && median <"$WORK/$name.b" || echo -)" "$(median <"$WORK/$name.t")"
  median <"$WORK/$name.r" >"$WORK/$name.median"
}

CASES=(
  # name                 screen          window     save   action     seconds
  "fight-early-450        1280x1024x24    450x800    early  fight      $SECS"
  "fight-late-450        1280x1024x24    450x800    late   fight      $SECS"
  "dice-rolling-450      1280x1024x24    450x800    late   dice       $SECS"
  "roulette-spinning-450 1280x1024x24    450x800    early  roulette   4"
  "batch-35-450          1280x1024x24    450x800    rich   batch      $SECS"
  "level-pass-450        1280x1024x24    450x800    late   pass       $SECS"
  "fight-early-default   1280x1024x24    default    early  fight      $SECS"
  "fight-late-default    1280x1024x24    default    late   fight      $SECS"
  "dice-rolling-default  1280x1024x24    default    late   dice       $SECS"
  "roulette-spinning-default 1280x1024x24 default   early  roulette   4"
  "batch-35-default      1280x1024x24    default    rich   batch      $SECS"
  "level-pass-default    1280x1024x24    default    late   pass       $SECS"
  "fight-early-1080      1080x1920x24    1080x1920  early  fight      $SECS"
  "fight-late-1080       1080x1920x24    1080x1920  late   fight      $SECS"
  "dice-rolling-1080     1080x1920x24    1080x1920  late   dice       $SECS"
  "roulette-spinning-1080 1080x1920x24   1080x1920  early  roulette   4"
  "batch-35-1080         1080x1920x24    1080x1920  rich   batch      $SECS"
  "level-pass-1080       1080x1920x24    1080x1920  late   pass       $SECS"
  "fight-720             1280x1400x24    720x1280   early  fight      $SECS"
  "unfocused-450         1280x1024x24    450x800    early  unfocused  $SECS"
  "minimised-450         1280x1024x24    450x800    early  minimised  $SECS"
)

echo "frame cost: $REPS runs a case, ${SECS} s each, game and baseline at once on displays of their own"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores; baseline renderer: see below"
printf '\n%-25s %-10s %-16s %-16s %-16s %-6s %-9s %s\n' case window "game CPU %" "baseline CPU %" ratio fps "base fps" "1st frame ratio"
for c in "${CASES[@]}"; do
  read -r name screen size save action secs <<<"$c"
  if [ -n "${BENCH_CASES:-}" ] && [[ " $BENCH_CASES " != *" $name "* ]]; then continue; fi
  run_case "$name" "$screen" "$size" "$save" "$action" "$secs"
done
echo
echo "baseline: $(head -n1 "$WORK/min.out" 2>/dev/null)"
missed=0
for f in "$WORK"/*.median; do
  n=$(basename "$f" .median)
  case "$n" in minimised-*) continue ;; esac
  awk -v r="$(cat "$f")" 'BEGIN {exit !(r > 1.5)}' && { echo "goal missed (ratio > 1.5): $n"; missed=1; }
done
[ "$missed" -eq 0 ] && echo "every case within 1.5x the baseline"
exit 0
