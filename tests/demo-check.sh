#!/usr/bin/env bash
# The README's first command on a fresh clone: tools/demo.sh starts the program
# in a new demo folder against the stand-in server. Its history must be the
# shipped one plus what the start-up update fetched, never an empty file.
#
# Usage: bash tests/demo-check.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shipped=$(( $(stat -c %s "$build/starter/quintaro.dat") / 24 ))

run_demo() {
  QUINTARO_BUILD="$build" QUINTARO_DEMO_HOME="$work/demo" QUINTARO_QUIT_AFTER_START=1 \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" timeout 120 bash tools/demo.sh >/dev/null
}
run_demo
draws=$(( $(stat -c %s "$work/demo/quintaro.dat") / 24 ))
echo "demo history: $draws draws (shipped: $shipped)"
[ "$draws" -gt "$shipped" ] || { echo "demo-check: the demo did not start from the shipped history and update it" >&2; exit 1; }

# An empty draw file left by an older demo gives way to the shipped history.
: >"$work/demo/quintaro.dat"
run_demo
[ "$(stat -c %s "$work/demo/quintaro.dat")" -gt 0 ] || { echo "demo-check: an empty demo history stayed empty" >&2; exit 1; }
echo "demo-check: passed"
