#!/usr/bin/env bash
# Builds the Debian package from a copy of the tree in OUT/src (so the build leaves nothing in the
# tree and the package lands in OUT, not beside the clone), then checks it with lintian: an error
# fails, the warnings are printed.
#
#   scripts/deb.sh OUT [JOBS]      (make deb runs it)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(mkdir -p "$1" && cd "$1" && pwd)"
JOBS="${2:-$(nproc)}"

rm -rf "$OUT/src" "$OUT"/clockout*_*
mkdir -p "$OUT/src"
# The files of the tree that git keeps or would keep (new ones too), none of the build folders.
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$OUT/src" 2>/dev/null ||
  tar -C "$ROOT" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$OUT/src" -xf -)

(cd "$OUT/src" && dpkg-buildpackage -b -us -uc -j"$JOBS")

lintian --fail-on error --display-info "$OUT"/clockout_*.changes | tee "$OUT/lintian.txt"
echo "deb: $(cd "$OUT" && ls clockout*.deb)"
echo "deb: installed size $(dpkg-deb -f "$OUT"/clockout_*.deb Installed-Size) KiB; lintian's report in $OUT/lintian.txt"
