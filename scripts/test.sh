#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless): once in the
# normal build and once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any sanitizer report fails the test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen

bash "$top/scripts/build.sh"
(cd "$top/build" && ctest --output-on-failure -j"$(nproc)")

bash "$top/scripts/build.sh" sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions="$top/tests/support/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$top/build-sanitize" && ctest --output-on-failure -j"$(nproc)")
