#!/usr/bin/env bash
# Installs the Debian packages ClockOut builds and runs with; does nothing when all are present.
# `deps.sh fuzz` adds what the fuzz targets need (clang and its sanitizer and libFuzzer runtimes);
# `deps.sh deb` what `make deb` needs (debhelper, lintian).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-nanum
  libgmp-dev libsqlite3-dev sqlite3
  libtomlplusplus-dev libcli11-dev libfmt-dev libfontconfig-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libgl1-mesa-dri xvfb xauth xdotool
  appstream desktop-file-utils groff-base sox
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = deb ]; then
  PACKAGES+=(dpkg-dev debhelper fakeroot lintian)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps.sh: installing missing packages: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: apt-get is not available on this system." >&2
  echo "deps.sh: install these packages (or their equivalents) by hand, then run make again:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "deps.sh: not root and sudo is missing; as root run:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
