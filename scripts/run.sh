#!/usr/bin/env bash
# Installs what is missing, builds, and starts lumaro on a base folder
# (default ~/Lumaro). The shipped installation data is copied into the base
# folder's data/ only where a file is missing: a user's files are never replaced.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-$HOME/Lumaro}
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
mkdir -p "$base/data"
for src in "$top"/resources/data/*; do
  dst="$base/data/$(basename "$src")"
  [ -e "$dst" ] || cp "$src" "$dst"
done
cd "$base"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$top/build/workbench/lumaro"
fi
exec "$top/build/workbench/lumaro"
