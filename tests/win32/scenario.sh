#!/usr/bin/env bash
# Runs one GUI scenario: the driver under Wine in a fresh working directory, while this
# script serves its requests for screenshots and for real key presses on the X display.
# Usage: scenario.sh DRIVER.exe QuorvRun.exe SCREENS-DIR SCENARIO [ARGUMENTS]
source "$(dirname "$0")/../support/test_preamble.sh"
set -o pipefail

driver=$1 program=$2 screens=$3 scenario=$4 arguments=${5:-}
limit=${SCENARIO_SECONDS:-280}
name=$scenario${arguments:+-${arguments// /-}}

winpath() { printf 'Z:%s' "${1//\//\\}"; }

mkdir -p "$work/helper" "$screens"
rm -f "$screens/$name"-*.png
cd "$work" || exit 1
# A results file that refuses every write, which only this side can make.
[ "$scenario" = refused ] && ln -s /dev/full ZiraVEDO.txt

timeout -k 5 "$limit" wine "$driver" "$scenario" "$(winpath "$program")" \
  "$(winpath "$work/helper")" "$arguments" &
driver_pid=$!

serve() {
  local request base kind
  for request in "$work"/helper/*.req; do
    [ -e "$request" ] || continue
    base=${request%.req}
    kind=${base##*.}
    case "$kind" in
      shot) import -window root "$screens/$name-$(basename "${base%.*}").png" ;;
      key)
        # Held long enough for GetAsyncKeyState to see the key down, not just a tap.
        xdotool mousemove 400 300
        xdotool keydown Escape
        sleep 0.3
        xdotool keyup Escape ;;
    esac
    rm -f "$request"
    touch "$base.done"
  done
}

while kill -0 "$driver_pid" 2>/dev/null; do
  serve
  sleep 0.05
done
wait "$driver_pid"
status=$?

if [ $status -ne 0 ]; then
  echo "scenario $name failed with status $status; results file:"
  [ -f ZiraVEDO.txt ] && cat -A ZiraVEDO.txt | head -80
  import -window root "$screens/$name-failure.png" 2>/dev/null
fi
exit $status
