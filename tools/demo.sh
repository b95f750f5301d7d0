#!/usr/bin/env bash
# Demo: starts the stand-in draw server on 127.0.0.1 (a free port) and the
# program pointed at it, so the start-up update runs against a real HTTP
# server. Stops the server when the program ends.
#
# The server serves the shipped real history (data/draws-6of90.csv, up to
# 2026-05-23) plus INVENTED demo draws for every Tuesday, Thursday, Friday and
# Saturday after it up to yesterday (identification "DEMO-yyyymmdd"; the same
# numbers on every run). They are not real draws. To keep them out of the
# program's own history, the demo uses its own program folder, build/demo/
# (created from the shipped history at the first run and kept afterwards).
#
# Usage: bash tools/demo.sh [program arguments]
# Environment: QUINTARO_BUILD (build folder, default "build"),
#              QUINTARO_DEMO_HOME (program folder, default "$QUINTARO_BUILD/demo"),
#              QUINTARO_REGISTRY (settings, default "$QUINTARO_DEMO_HOME/Quintaro.reg").
set -euo pipefail
cd "$(dirname "$0")/.."

build="${QUINTARO_BUILD:-build}"
home="${QUINTARO_DEMO_HOME:-$build/demo}"
server="$build/tools/quintaro_drawserver"
program="$build/quintaro"
for f in "$server" "$program" "$build/tools/clickrun/clickrun"; do
  if [ ! -x "$f" ]; then
    echo "demo: $f is missing; build first: cmake -S . -B $build -G Ninja && cmake --build $build -j2" >&2
    exit 1
  fi
done

# The demo's program folder: the language files and the sound of the build,
# and the shipped history as its start (the program copies it in when the
# draw file is missing).
mkdir -p "$home/starter"
cp -R "$build/land" "$home/"
cp "$build/starter/quintaro.dat" "$home/starter/"
for f in "$build"/*.wav "$build"/*.jpg; do
  [ -e "$f" ] && cp "$f" "$home/"
done
# An empty draw file left by an older demo run gives way to the shipped history.
if [ -f "$home/quintaro.dat" ] && [ ! -s "$home/quintaro.dat" ]; then rm -f "$home/quintaro.dat"; fi

# Its own settings, with Clickrun's "Path" at the stand-in Clickrun, which
# records what "Tipp abgeben" hands over in $home/clickrun-record.txt; and a
# sample click script in the demo's "Script" folder.
export QUINTARO_REGISTRY="${QUINTARO_REGISTRY:-$home/Quintaro.reg}"
export CLICKRUN_RECORD="$home/clickrun-record.txt"
"$build/tools/clickrun/clickrun" --register "$QUINTARO_REGISTRY"
mkdir -p "$home/Script"
[ -e "$home/Script/beispiel.kks" ] || cp tools/clickrun/beispiel.kks "$home/Script/"

yesterday="$(date -d yesterday +%Y%m%d)"
log="$(mktemp)"
"$server" --port 0 --csv data/draws-6of90.csv --demo-until "$yesterday" >"$log" &
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -f "$log"
}
trap stop_server EXIT

port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")"
  [ -n "$port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "demo: the stand-in server did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "demo: the stand-in server did not report its port" >&2
  exit 1
fi
echo "demo: stand-in draw server on http://127.0.0.1:$port (real history + invented demo draws up to $yesterday)"
echo "demo: program folder $home"

QUINTARO_SERVER="http://127.0.0.1:$port" QUINTARO_HOME="$home" "$program" "$@"
