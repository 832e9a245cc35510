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
# Ninja runs a target's automoc again only when a header it already knew
# changed: a header added since the last build would be missed. Forgetting the
# stamps makes automoc look at every header once more (it still only runs moc
# where something changed).
[ -d "$dir" ] && find "$dir" -path '*_autogen/timestamp' -delete
cmake --build "$dir" -j"$(nproc)"
