#!/usr/bin/env bash
# Runs one GUI scenario: the driver under Wine in a fresh working directory, while this
# script serves its requests for screenshots (answering how many colours the picture holds
# where the driver asked) and for real key presses on the X display.
# Usage: scenario.sh DRIVER.exe QuorvRun.exe SCREENS-DIR SCENARIO [ARGUMENTS]
set -uo pipefail

driver=$1 program=$2 screens=$3 scenario=$4 arguments=${5:-}
limit=${SCENARIO_SECONDS:-280}
name=$scenario${arguments:+-${arguments// /-}}

winpath() { printf 'Z:%s' "${1//\//\\}"; }

work=$(mktemp -d /tmp/quorvrun-gui.XXXXXX)
mkdir -p "$work/helper" "$screens"
rm -f "$screens/$name"-*.png
cd "$work" || exit 1
# A results file that refuses every write, which only this side can make.
[ "$scenario" = refused ] && ln -s /dev/full ZiraVEDO.txt

timeout -k 5 "$limit" wine "$driver" "$scenario" "$(winpath "$program")" \
  "$(winpath "$work/helper")" "$arguments" &
driver_pid=$!

# The colours of a screenshot in the area the driver named ("left top width height" in
# screen coordinates, which are those of the picture: the Wine desktop fills the display
# from its top left corner); nothing when it named none.
colours() {
  local shot=$1 x y w h
  read -r x y w h <<< "$(tr -d '\r' < "$2")"
  [[ "$x$y$w$h" =~ ^[0-9]+$ ]] && [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || return 0
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -format %k info: 2>/dev/null
}

serve() {
  local request base kind shot answer
  for request in "$work"/helper/*.req; do
    [ -e "$request" ] || continue
    base=${request%.req}
    kind=${base##*.}
    answer=""
    case "$kind" in
      shot)
        # Wine copies what a program drew to the display a moment later (when the program
        # next waits for messages, or at its next flush while it runs), and a picture taken
        # in between shows the window's frame around its bare background. So the picture is
        # taken again until the named area shows more than that colour, for a few seconds.
        shot="$screens/$name-$(basename "${base%.*}").png"
        for _ in $(seq 15); do
          import -window root "$shot"
          answer=$(colours "$shot" "$request")
          [ "${answer:-2}" -gt 1 ] && break
          sleep 0.2
        done ;;
      key)
        # Held long enough for GetAsyncKeyState to see the key down, not just a tap.
        xdotool mousemove 400 300
        xdotool keydown Escape
        sleep 0.3
        xdotool keyup Escape ;;
    esac
    # The answer appears whole: the driver may read it as soon as the name is there.
    printf '%s\n' "$answer" > "$base.answer"
    rm -f "$request"
    mv "$base.answer" "$base.done"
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
cd / && rm -rf "$work"
exit $status
