#!/usr/bin/env bash
# Configures and builds Lumaro into build/ (or, with "sanitize", into
# build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
extra=()
if [ "${1:-}" = sanitize ]; then
  dir="$top/build-sanitize"
  extra=(-DLUMARO_SANITIZE=ON -DLUMARO_BUILD_BENCH=OFF)
fi
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
