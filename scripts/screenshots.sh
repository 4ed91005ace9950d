#!/usr/bin/env bash
# The software centre's screenshots, drawn by the game's own off-screen renderer (--screenshot)
# on a save of ten minutes of bot play: the fight in English, the gacha in Korean, the options in
# English. Writes docs/screenshots/ (or OUT); `make screenshots` runs it.
#
#   scripts/screenshots.sh [BUILD_DIR [OUT]]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME="${1:-$ROOT/build}/clockout"
OUT="${2:-$ROOT/docs/screenshots}"
WORK="$(mktemp -d /tmp/clockout-screenshots.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data"
START="2026-12-23 18:05:00"
run() { "$GAME" --save-dir "$WORK/save" --seed 1 --start-time "$START" "$@" >/dev/null; }

mkdir -p "$OUT"
run --headless --bot --seconds 600
run --lang en --seconds 6 --screenshot "$OUT/fight-en.png"
printf '3 click BottomPickButton\n' >"$WORK/pick.txt"
run --lang ko --seconds 4 --input "$WORK/pick.txt" --screenshot "$OUT/pick-ko.png"
printf '3 click OptionButton\n' >"$WORK/options.txt"
run --lang en --seconds 4 --input "$WORK/options.txt" --screenshot "$OUT/options-en.png"
echo "screenshots: $(ls "$OUT")"
