#!/usr/bin/env bash
# The interactive program driven through tmux in panes of fixed size: the Test Panel as
# shell/panels builds it, the menu, About, Display Results, a run with its Running Log and
# results, a run of 19 sizes on 80 x 24 (whole rows under a heading that stays), ESC and
# Ctrl-C, Alt and function keys during a run, the mouse, the key line, the terminals
# refused, the error box, batch mode on a terminal, and a run with --latency.
# Usage: screen_test.sh <QuorvRun> <panel_lines> <directory for the saved screen>
program=$(realpath "$1")
panelLines=$(realpath "$2")
saveDir=$(realpath "$3")
[ -x "$program" ] && [ -x "$panelLines" ] || { echo "FAIL: $program or $panelLines missing" >&2; exit 1; }
source "$(dirname "$0")/../support/test_preamble.sh"
export LC_ALL=C LANG=C
# A private server on a socket inside the scratch directory, gone with it.
T() { tmux -S "$work/tmux" -f /dev/null "$@"; }
cleanupTest() { T kill-server 2>/dev/null; }

# Runs a command as itself after noting its process id in ./pid.
printf '#!/bin/sh\necho $$ > pid\nexec "$@"\n' > "$work/noting-pid"
chmod +x "$work/noting-pid"

# start <name> <width> <height> <arguments...>: the program in its own directory and pane;
# its process id lands in <dir>/pid, its exit status in <dir>/status, the terminal modes
# after it in <dir>/stty.
start() {
    local name=$1 width=$2 height=$3
    shift 3
    mkdir -p "$work/$name"
    T new-session -d -s "$name" -x "$width" -y "$height" \
        sh -c 'cd "$1" && shift && "$@"; echo $? > status; stty -a > stty; sleep 60' \
        sh "$work/$name" "$work/noting-pid" "$program" "$@"
}

capture() { T capture-pane -p -t "$1"; }

# locate <name> <text>: "row column" (0-based) where the text first shows in the pane.
locate() { capture "$1" | awk -v text="$2" 'index($0, text) { print NR - 1, index($0, text) - 1; exit }'; }

# mouse <name> <button code> <column> <row>: one xterm (X10 form) mouse report, 0-based
# position; click presses and releases button 1, wheel <name> up|down <column> <row>.
mouse() {
    T send-keys -t "$1" -l "$(printf "\\033[M\\$(printf %o "$2")\\$(printf %o $(($3 + 33)))\\$(printf %o $(($4 + 33)))")"
}
click() { mouse "$1" 32 "$2" "$3"; mouse "$1" 35 "$2" "$3"; }
wheel() {
    local code=97
    [ "$2" = up ] && code=96
    mouse "$1" "$code" "$3" "$4"
}

# The bottom line while no run is under way.
keyLine="F10 menu   Tab next   Enter choose   Esc cancels a run"

# checkMenuEdges <name>: the Options pop-up's left edge is the screen's first column, with
# no line beside it (a doubled edge shows as two vertical lines side by side), and its top
# edge lies on the dialog's top rule, joining it with a T where its right side meets it.
checkMenuEdges() {
    local rows
    rows=$(region "$1" 2 5 0 2)
    printf '%s\n' "$rows" | grep -q '^.x' && fail "$1: the open menu doubles its left edge:
$(region "$1" 2 5 0 30)"
    [ "$(region "$1" 2 1 0 1)$(region "$1" 6 1 0 1)" = lm ] ||
        fail "$1: the pop-up's left corners are not corners: $(region "$1" 2 5 0 30)"
    region "$1" 2 1 0 30 | grep -q '^lq*wq' || fail "$1: the pop-up does not join the top rule: $(region "$1" 2 1 0 30)"
}

# waitFor <name> <text> [seconds]: until the pane shows the text.
waitFor() {
    local tries=$(( ${3:-20} * 20 ))
    for _ in $(seq 1 "$tries"); do
        capture "$1" | grep -qF -- "$2" && return 0
        T has-session -t "$1" 2>/dev/null || break
        sleep 0.05
    done
    fail "$1: '$2' did not appear"
    capture "$1" >&2
    return 1
}

# waitExit <name> [seconds]: prints the exit status once the program has ended.
waitExit() {
    local tries=$(( ${2:-30} * 20 ))
    for _ in $(seq 1 "$tries"); do
        [ -s "$work/$1/status" ] && { cat "$work/$1/status"; return 0; }
        sleep 0.05
    done
    echo "none"
}

# region <name> <first row> <rows> <first column> <width>: a block of the pane, 0-based,
# trailing blanks removed.
region() {
    capture "$1" | sed -n "$(($2 + 1)),$(($2 + $3))p" | cut -c"$(($4 + 1))-$(($4 + $5))" |
        sed 's/ *$//'
}

expected() { "$panelLines" "$@" | sed 's/ *$//'; }

# The dialog layout: both lists as wide as the screen, between rules; the results list from
# row 4, the notes list (every note wrapped to the width) one row below its end. A Test
# Panel keeps height - 8 - (notes lines) rows for its results and a row for its buttons, a
# Running Log height - 7 - (notes lines): 32 and 33 at 132 x 43, 13 and 13 at 80 x 24.
notesLines() {  # <width> <panel_lines mode> <command words...>
    local width=$1 mode=$2
    shift 2
    expected "$width" 0 "$mode" "$@" | wc -l
}
checkPanel() {  # <name> <width> <height> <panel_lines mode> <command words...>
    local name=$1 width=$2 height=$3 mode=$4
    shift 4
    local notes rows want got
    notes=$(notesLines "$width" "$mode" "$@")
    rows=$((height - 8 - notes))
    [ "$mode" = log ] && rows=$((height - 7 - notes))
    want=$(expected "$width" "$rows" "$mode" "$@")
    got=$( (region "$name" 4 "$rows" 0 "$width"; region "$name" $((rows + 5)) "$notes" 0 "$width") )
    [ "$want" = "$got" ] || fail "$name: lists differ from shell/panels:
--- expected
$want
--- shown
$got"
}

# Numbers of the row lines of a text (size and nine speeds), one row a line.
rowFigures() { tr -d '\r' | grep -aE '^ *[0-9]+ +[0-9]+( +[0-9]+){8} *$' | awk '{ $1 = $1; print }'; }
# The size and the two figures of each latency row.
latencyFigures() { tr -d '\r' | grep -aE '^ *[0-9]+ +[0-9]+\.[0-9]{2} +[0-9]+\.[0-9]{2} +([0-9]+\.[0-9]{2}|n/a) *$' | awk '{ $1 = $1; print }'; }

# --- start-up, menu, About, Display Results, Exit: 80 x 24 -------------------------------
start idle 80 24
if waitFor idle "Batch Command None"; then
    [ "$(region idle 0 1 0 80)" = " Quorvin Memory Test" ] || fail "idle: title bar: $(region idle 0 1 0 80)"
    [ "$(region idle 1 1 0 80)" = "  Options  Help" ] || fail "idle: menu bar: $(region idle 1 1 0 80)"
    capture idle | sed -n 3p | grep -qF " Test Panel" || fail "idle: no Test Panel caption"
    checkPanel idle 80 24 test
    [ "$(region idle 23 1 0 80)" = "$keyLine" ] || fail "idle: key line: $(region idle 23 1 0 80)"
    capture idle > "$saveDir/terminal-idle-80x24.txt"
    T send-keys -t idle F10
    waitFor idle "Display Results..."
    [ "$(region idle 3 3 2 18)" = "$(printf 'Run Tests...\nDisplay Results...\nExit...')" ] ||
        fail "idle: Options pop-up: $(region idle 3 3 2 18)"
    checkMenuEdges idle
    capture idle > "$saveDir/terminal-menu-80x24.txt"
    T send-keys -t idle Right
    waitFor idle "About The Test..."
    capture idle | grep -qF "Display Results..." && fail "idle: Options pop-up still open"
    T send-keys -t idle Enter
    waitFor idle "Results are saved in file ZiraVEDO.txt."
    for line in " About The Program" "Windows Quorvin Memory Test" "Version 3.12" \
        "Command is QuorvRun Auto, KB nn, msecs mm where" "[ OK ]"; do
        capture idle | grep -qF -- "$line" || fail "idle: About box lacks '$line'"
    done
    capture idle | grep -qF "Batch Command" && fail "idle: the Test Panel stayed under About"
    T send-keys -t idle Escape
    sleep 0.3
    capture idle | grep -qF "Version 3.12" || fail "idle: ESC closed the About box"
    T send-keys -t idle Enter
    waitFor idle "Batch Command None" && checkPanel idle 80 24 test
    # Focus on Exit, then Display Results twice through the mnemonics: each new panel
    # starts with the focus in its results list, so Exit is no longer highlighted.
    T send-keys -t idle Tab Tab Tab
    sleep 0.2
    T capture-pane -e -p -t idle | grep -qF $'\033[7m[ Exit ]' || fail "idle: Tab did not reach Exit"
    T send-keys -t idle M-o d
    sleep 0.2
    T send-keys -t idle M-o d
    sleep 0.3
    T capture-pane -e -p -t idle | grep -qF $'\033[7m[ Exit ]' && fail "idle: no new panel on top"
    checkPanel idle 80 24 test
    # A larger terminal: the panel is laid out again for it.
    T resize-window -t idle -x 132 -y 43
    sleep 0.5
    checkPanel idle 132 43 test
    [ "$(region idle 42 1 0 132)" = "$keyLine" ] || fail "idle: key line at 132 x 43: $(region idle 42 1 0 132)"
    capture idle > "$saveDir/terminal-idle-132x43.txt"
    T send-keys -t idle F10
    waitFor idle "Display Results..."
    checkMenuEdges idle
    capture idle > "$saveDir/terminal-menu-132x43.txt"
    T send-keys -t idle Escape
    sleep 0.2
    # Waiting for a key, the program sleeps in its read.
    pid=$(cat "$work/idle/pid")
    for _ in 1 2 3 4 5; do
        state=$(awk '{ print $3 }' "/proc/$pid/stat")
        [ "$state" = S ] || fail "idle: the waiting program is in state $state, not sleeping"
        sleep 0.1
    done
    T send-keys -t idle Tab Tab Tab Enter
    [ "$(waitExit idle)" = 0 ] || fail "idle: Exit button: status $(cat "$work/idle/status" 2>/dev/null)"
fi

# --- a run from the menu with its Running Log, then the results: 132 x 43 -----------------
start run 132 43 KB 2048 msecs 40
if waitFor run "Batch Command KB 2048 MSECS 40"; then
    checkPanel run 132 43 test KB 2048 MSECS 40
    T send-keys -t run M-o r
    waitFor run " Tests Running Log"
    waitFor run "Running Tests"
    waitFor run "     4 " 30
    # Alt with a letter, function and cursor keys, in the forms terminals send them (ESC O
    # and ESC [ with parameters among them), are read whole and dropped: none cancels.
    T send-keys -t run M-o
    sleep 0.1
    T send-keys -t run M-h
    sleep 0.1
    T send-keys -t run M-x
    sleep 0.1
    T send-keys -t run F1 F5 F10 F12 Up PgDn
    T send-keys -t run -l $'\eOP'
    T send-keys -t run -l $'\e[15;5~'
    T send-keys -t run -l $'\e[1;3A'
    T send-keys -t run -l $'\e\e[B'
    [ "$(region run 42 1 0 132 | sed 's/^ *//')" = "Running Tests" ] || fail "run: bottom line during the run: $(region run 42 1 0 132)"
    want=$(expected 132 33 log KB 2048 MSECS 40 | head -6)
    [ "$want" = "$(region run 4 6 0 132)" ] || fail "run: Running Log heading differs"
    early=$(region run 4 33 0 132 | rowFigures | wc -l)
    waitFor run "    64 " 60
    later=$(region run 4 33 0 132 | rowFigures | wc -l)
    [ "$later" -gt "$early" ] || fail "run: the Running Log did not grow ($early, then $later)"
    waitFor run " Original 2MB" 120
    capture run | sed -n 3p | grep -qF " Test Panel" || fail "run: no Test Panel after the run"
    capture run | grep -qF "Display Results..." && fail "run: a key typed during the run opened the menu"
    capture run > "$saveDir/terminal-test-panel-after-run.txt"
    [ "$(expected 132 32 log KB 2048 MSECS 40 | head -6)" = "$(region run 4 6 0 132)" ] ||
        fail "run: Test Panel heading differs"
    file="$work/run/ZiraVEDO.txt"
    [ "$(region run 4 32 0 132 | rowFigures)" = "$(rowFigures < "$file")" ] ||
        fail "run: rows on the screen differ from the file"
    fileRatio=$(grep -a "Original to 2MB" "$file" | tr -d '\r' | awk '{ print $4, $5, $6, $7 }')
    shownRatio=$(region run 4 32 0 132 | grep "Original 2MB" | awk '{ print $3, $4, $5, $6 }')
    [ -n "$fileRatio" ] && [ "$fileRatio" = "$shownRatio" ] ||
        fail "run: ratio line differs: file [$fileRatio] screen [$shownRatio]"
    [ "$(region run 42 1 0 132)" = "$keyLine" ] || fail "run: bottom line after the run: $(region run 42 1 0 132)"
    T send-keys -t run End
    waitFor run "Maximum MFLOPS"
    fileMips=$(tr -d '\r' < "$file" | sed -n '/MemKB/,/Maximum MFLOPS/p' | grep -E '^ +[0-9]+ ' |
        awk '{ $1 = $1; print }')
    shownMips=$(region run 4 32 0 132 | sed -n '/MemKB/,$p' | grep -E '^ +[0-9]+ ' |
        awk '{ $1 = $1; print }')
    [ -n "$fileMips" ] && [ "$fileMips" = "$shownMips" ] || fail "run: MIPS table differs"
    [ "$(tr -d '\r' < "$file" | grep 'Maximum MFLOPS')" = "$(region run 4 32 0 132 | grep 'Maximum MFLOPS')" ] ||
        fail "run: MFLOPS line differs"
    T send-keys -t run M-o e
    [ "$(waitExit run)" = 0 ] || fail "run: Exit from the menu: status $(cat "$work/run/status" 2>/dev/null)"
    # Once the screen is gone, where the results are.
    T capture-pane -p -J -t run | grep -qxF "The results are in $work/run/ZiraVEDO.txt" ||
        fail "run: no word of where the results are after leaving the screen: $(capture run)"
    grep -q 'End of test' "$file" || fail "run: the results file has no end line"
fi

# --- a run of 19 sizes on 80 x 24: the Running Log and the Test Panel show every row of
# nine figures whole, without sideways scrolling, below a heading that stays in view; the
# notes are wrapped to the width -----------------------------------------------------------
start full 80 24 KB 1048576 msecs 1
if waitFor full "Batch Command KB 1048576 MSECS 1"; then
    T send-keys -t full M-o r
    # The Running Log while its 19th row is under way (the list is rows 4 to 16 of the pane).
    seen=""
    for _ in $(seq 1 2400); do
        screen=$(capture full)
        if printf '%s\n' "$screen" | sed -n 3p | grep -qF " Tests Running Log" &&
            printf '%s\n' "$screen" | sed -n 5,17p | grep -q '^1048576 '; then
            seen=$screen
            break
        fi
        sleep 0.05
    done
    [ -n "$seen" ] || fail "full: the Running Log never showed the row of 1048576 KB"
    printf '%s\n' "$seen" > "$saveDir/terminal-running-log-80x24.txt"
    heading=$(expected 80 13 log KB 1048576 MSECS 1 | head -7)
    [ "$(printf '%s\n' "$heading" | sed -n 5p | cut -c1-6)" = KBytes ] ||
        fail "full: the expected heading is not the heading block: $heading"
    shownHeading=$(printf '%s\n' "$seen" | sed -n 5,11p | sed 's/ *$//')
    [ "$shownHeading" = "$heading" ] || fail "full: after 18 rows the Running Log's heading is not at its top:
$seen"
    logRows=$(printf '%s\n' "$seen" | sed -n 12,17p | rowFigures)
    notes=$(printf '%s\n' "$seen" | sed -n 19,22p | sed 's/ *$//')
    [ "$(printf '%s\n' "$notes" | sed -n 2,3p)" = "$(printf '%s\n' \
        "Flashing disk light suggest insufficient RAM and paging activity to/from RAM and" "disk.")" ] ||
        fail "full: the Running Log's second note is not wrapped to the width: $notes"
    printf '%s\n' "$seen" | sed -n 18p | grep -q '>' && fail "full: the Running Log scrolls sideways at 80 columns"
    waitFor full " Original 2MB" 120
    file="$work/full/ZiraVEDO.txt"
    fileRows=$(rowFigures < "$file")
    [ "$(printf '%s\n' "$fileRows" | grep -c .)" -eq 19 ] || fail "full: the file holds [$fileRows]"
    # Five finished rows under the heading and the 19th under way below them (or finished
    # too), each with all nine figures as the file has them.
    [ "$(printf '%s\n' "$logRows" | grep -c .)" -ge 5 ] &&
        [ -z "$(printf '%s\n' "$logRows" | grep -vxF -f <(printf '%s\n' "$fileRows"))" ] ||
        fail "full: the Running Log's rows [$logRows] are not whole rows of the file"
    # The Test Panel: the first rows, then the end of the list, under the same heading.
    T send-keys -t full Home Down Down Down Down Down Down
    sleep 0.3
    capture full > "$saveDir/terminal-test-panel-80x24.txt"
    [ "$(region full 4 7 0 80)" = "$heading" ] || fail "full: the Test Panel's heading is not at its top: $(capture full)"
    [ "$(region full 11 6 0 80 | rowFigures)" = "$(printf '%s\n' "$fileRows" | head -6)" ] ||
        fail "full: the Test Panel's first rows are not the file's, whole: $(capture full)"
    region full 17 1 0 80 | grep -q '>' && fail "full: the Test Panel scrolls sideways at 80 columns"
    T send-keys -t full End
    waitFor full "Maximum MFLOPS"
    capture full > "$saveDir/terminal-test-panel-end-80x24.txt"
    [ "$(region full 4 7 0 80)" = "$heading" ] || fail "full: at the end of the list the heading is gone: $(capture full)"
    [ "$(region full 16 1 0 80)" = "$(tr -d '\r' < "$file" | grep 'Maximum MFLOPS')" ] ||
        fail "full: the last line in view is not the MFLOPS line: $(capture full)"
    T send-keys -t full M-o e
    [ "$(waitExit full)" = 0 ] || fail "full: Exit: status $(cat "$work/full/status" 2>/dev/null)"
fi

# --- a run with --threads: the Running Log, then the Test Panel, show the thread section
# under a heading with its count, with the figures of the file: 132 x 43 -----------------
start threads 132 43 KB 64 msecs 5 --threads 2
if waitFor threads "Batch Command KB 64 MSECS 5"; then
    T send-keys -t threads M-o r
    waitFor threads " 2 Threads at once: MB/s of all threads together, KBytes of all their arrays" 60
    capture threads | sed -n 3p | grep -qF " Tests Running Log" || fail "threads: the heading is not in the Running Log"
    waitFor threads " Test Panel" 120
    for _ in $(seq 100); do capture threads | sed -n 3p | grep -qF " Test Panel" && break; sleep 0.1; done
    T send-keys -t threads End
    waitFor threads " Largest spread of the threads' times, slowest / fastest:"
    file="$work/threads/ZiraVEDO.txt"
    fileRows=$(tr -d '\r' < "$file" | sed -n '/2 Threads at once/,$p' |
        grep -aE '^ *[0-9]+( +[0-9]+){9} +[0-9.]+ *$' | awk '{ NF = NF - 1; print }')
    shownRows=$(region threads 4 32 0 132 | sed -n '/ 2 Threads at once/,$p' | rowFigures)
    [ -n "$fileRows" ] && [ "$fileRows" = "$shownRows" ] ||
        fail "threads: thread rows differ: file [$fileRows] screen [$shownRows]"
    fileSpread=$(tr -d '\r' < "$file" | grep "Largest spread")
    [ "$fileSpread" = "$(region threads 4 32 0 132 | grep 'Largest spread')" ] ||
        fail "threads: spread line differs from the file's [$fileSpread]"
    capture threads > "$saveDir/terminal-test-panel-after-threads.txt"
    T send-keys -t threads M-o e
    [ "$(waitExit threads)" = 0 ] || fail "threads: status $(cat "$work/threads/status" 2>/dev/null)"
fi

# --- the mouse: menu titles and items, the About box's button, list lines, the wheel and
# the Run Tests button: 80 x 24 ---------------------------------------------------------
start mouse 80 24 KB 2048 msecs 20
if waitFor mouse "Batch Command KB 2048 MSECS 20"; then
    click mouse 11 1
    waitFor mouse "About The Test..."
    click mouse 12 3
    waitFor mouse "Results are saved in file ZiraVEDO.txt."
    read -r row column <<< "$(locate mouse "[ OK ]")"
    click mouse $((column + 2)) "$row"
    waitFor mouse "Batch Command KB 2048"
    capture mouse | grep -qF "Version 3.12" && fail "mouse: a click on OK left the About box open"
    read -r row column <<< "$(locate mouse "RAM size from GlobalMemoryStatus")"
    click mouse 10 "$row"
    sleep 0.3
    T capture-pane -e -p -t mouse | tr -d '\016\017' | grep -qF $'\033[7mRAM size from GlobalMemoryStatus' ||
        fail "mouse: a click on the second notes line did not select it"
    read -r row column <<< "$(locate mouse "[ Run Tests ]")"
    click mouse $((column + 4)) "$row"
    waitFor mouse " Tests Running Log"
    waitFor mouse "$keyLine" 120
    capture mouse | sed -n 3p | grep -qF " Test Panel" || fail "mouse: no Test Panel after the run"
    grep -q 'End of test' "$work/mouse/ZiraVEDO.txt" || fail "mouse: the run from the button did not complete"
    # The results list: wheel down moves the rows below the heading up by three, wheel up
    # back; the heading (rows 4 to 10, its first line wrapped) stays.
    heading=$(region mouse 4 7 0 80)
    before=$(region mouse 11 6 0 80)
    wheel mouse down 20 8
    sleep 0.3
    after=$(region mouse 11 6 0 80)
    [ "$(printf '%s\n' "$before" | sed -n 4,6p)" = "$(printf '%s\n' "$after" | sed -n 1,3p)" ] ||
        fail "mouse: wheel down did not scroll the list by three lines:
$before
--- after
$after"
    [ "$(region mouse 4 7 0 80)" = "$heading" ] || fail "mouse: the wheel moved the heading"
    wheel mouse up 20 8
    sleep 0.3
    [ "$(region mouse 11 6 0 80)" = "$before" ] || fail "mouse: wheel up did not scroll back"
    # A click below the heading selects the line shown there.
    click mouse 10 13
    sleep 0.3
    selected=$(T capture-pane -e -p -t mouse | sed -n 14p)
    case "$selected" in *$'\033[7m'*) ;; *) fail "mouse: a click on a results line did not select it: $selected" ;; esac
    click mouse 3 1
    waitFor mouse "Display Results..."
    click mouse 4 5
    [ "$(waitExit mouse)" = 0 ] || fail "mouse: Exit from a menu click: status $(cat "$work/mouse/status" 2>/dev/null)"
fi

# --- a terminal that cannot move its cursor is refused like one curses does not know -----
for term in dumb no-such-terminal; do
    mkdir -p "$work/$term"
    T new-session -d -s "$term" -x 80 -y 24 \
        sh -c 'cd "$1" && TERM=$2 "$3"; echo $? > status; sleep 60' sh "$work/$term" "$term" "$program"
    [ "$(waitExit "$term")" = 2 ] || fail "TERM=$term: status $(cat "$work/$term/status" 2>/dev/null), expected 2"
    capture "$term" | grep -qF "QuorvRun: this terminal cannot be used." ||
        fail "TERM=$term: no refusal: $(capture "$term")"
    capture "$term" | grep -qF "QuorvRun Auto [KB nn] [msecs mm]" || fail "TERM=$term: no batch hint"
done

# --- ESC during a run started with the Run Tests button: 80 x 24 --------------------------
start escape 80 24 KB 2048 msecs 100
if waitFor escape "Batch Command KB 2048"; then
    T send-keys -t escape Tab Tab Enter
    waitFor escape "     8 " 60
    # The row under way shows its speeds not measured yet blank, none as a measured 0.
    zeros=$(region escape 4 13 0 80 | grep -E '^ +[0-9]+ ' | awk '{ for (i = 2; i <= NF; ++i) if ($i == "0") print }')
    [ -z "$zeros" ] || fail "escape: speeds not measured yet show as 0: $(region escape 4 13 0 80)"
    T send-keys -t escape Escape
    [ "$(waitExit escape)" = 2 ] || fail "escape: status $(cat "$work/escape/status" 2>/dev/null), expected 2"
    kept=$(rowFigures < "$work/escape/ZiraVEDO.txt" | wc -l)
    T capture-pane -p -J -t escape | grep -qxF "Cancelled: $kept of 10 rows are in $work/escape/ZiraVEDO.txt" ||
        fail "escape: no word of the cancel after leaving the screen: $(capture escape)"
    tail -c 6 "$work/escape/ZiraVEDO.txt" | od -An -c | tr -d ' ' | grep -qx '\\r\\n\\r\\n\\r\\n' ||
        fail "escape: no cancel mark at the end of the file"
    grep -q 'End of test' "$work/escape/ZiraVEDO.txt" && fail "escape: the file has an end line"
fi

# --- Ctrl-C during a run cancels it like ESC ----------------------------------------------
start ctrlc 80 24 KB 2048 msecs 100
if waitFor ctrlc "Batch Command KB 2048"; then
    T send-keys -t ctrlc M-o r
    waitFor ctrlc "     4 " 60
    T send-keys -t ctrlc C-c
    [ "$(waitExit ctrlc)" = 2 ] || fail "ctrlc: status $(cat "$work/ctrlc/status" 2>/dev/null), expected 2"
    grep -q 'End of test' "$work/ctrlc/ZiraVEDO.txt" && fail "ctrlc: the run was not cancelled"
fi

# --- SIGTERM while waiting for a key ends the program -------------------------------------
start term 80 24
if waitFor term "Batch Command None"; then
    kill -TERM "$(cat "$work/term/pid")"
    [ "$(waitExit term)" = 0 ] || fail "term: status $(cat "$work/term/status" 2>/dev/null)"
fi

# --- Ctrl-C while waiting for a key ends the program --------------------------------------
start interrupt 80 24
if waitFor interrupt "Batch Command None"; then
    T send-keys -t interrupt C-c
    [ "$(waitExit interrupt)" = 0 ] || fail "interrupt: status $(cat "$work/interrupt/status" 2>/dev/null)"
    grep -qE '(^| )icanon' "$work/interrupt/stty" && grep -qE '(^| )echo( |$)' "$work/interrupt/stty" ||
        fail "interrupt: terminal not restored: $(cat "$work/interrupt/stty")"
fi

# --- the error box: the results file cannot be opened -------------------------------------
mkdir -p "$work/failure/ZiraVEDO.txt"
start failure 80 24 KB 16 msecs 5
if waitFor failure "Batch Command KB 16"; then
    T send-keys -t failure M-o r
    waitFor failure "ERROR WILL EXIT"
    capture failure | grep -qF "Cannot open results file" || fail "failure: no message in the box"
    sleep 0.3
    [ -s "$work/failure/status" ] && fail "failure: the program did not wait for a key"
    T send-keys -t failure Enter
    [ "$(waitExit failure)" = 1 ] || fail "failure: status $(cat "$work/failure/status" 2>/dev/null), expected 1"
fi

# --- the error box: the results file refuses writes ----------------------------------------
mkdir -p "$work/refused" && ln -s /dev/full "$work/refused/ZiraVEDO.txt"
start refused 80 24 KB 16 msecs 5
if waitFor refused "Batch Command KB 16"; then
    T send-keys -t refused M-o r
    waitFor refused "ERROR WILL EXIT"
    capture refused | grep -qF "Cannot write results file" || fail "refused: no message in the box"
    T send-keys -t refused Enter
    [ "$(waitExit refused)" = 1 ] || fail "refused: status $(cat "$work/refused/status" 2>/dev/null), expected 1"
fi

# --- the error box after a run started by a click: the click's release leaves it up, a
# click on its button ends the program ------------------------------------------------
mkdir -p "$work/failclick/ZiraVEDO.txt"
start failclick 80 24 KB 16 msecs 5
if waitFor failclick "Batch Command KB 16"; then
    read -r row column <<< "$(locate failclick "[ Run Tests ]")"
    click failclick $((column + 2)) "$row"
    waitFor failclick "ERROR WILL EXIT"
    sleep 0.3
    [ -s "$work/failclick/status" ] && fail "failclick: the error box went at the click's release"
    read -r row column <<< "$(locate failclick "[ OK ]")"
    click failclick $((column + 1)) "$row"
    [ "$(waitExit failclick)" = 1 ] ||
        fail "failclick: status $(cat "$work/failclick/status" 2>/dev/null), expected 1"
    # The box went with the screen: the failure and its reason stay on the terminal.
    after=$(T capture-pane -p -J -t failclick)
    grep -qxF "Cannot open results file" <<< "$after" &&
        grep -qxF "$work/failclick/ZiraVEDO.txt: Is a directory" <<< "$after" ||
        fail "failclick: no word of the failure after leaving the screen: $after"
fi

# --- a run with --latency: its rows in the Running Log, then below the results: 132 x 43 --
start latency 132 43 --latency KB 64 msecs 40
if waitFor latency "Batch Command KB 64 MSECS 40"; then
    T send-keys -t latency M-o r
    waitFor latency " Tests Running Log"
    # The first picture with the latency headings must still be the Running Log.
    shownInLog=0
    for _ in $(seq 1 1200); do
        screen=$(capture latency)
        if printf '%s\n' "$screen" | grep -qF "ns/load ns/load"; then
            printf '%s\n' "$screen" | sed -n 3p | grep -qF " Tests Running Log" && shownInLog=1
            break
        fi
        sleep 0.05
    done
    [ "$shownInLog" = 1 ] || fail "latency: the latency rows did not show in the Running Log"
    waitFor latency "Maximum MFLOPS" 120
    capture latency | sed -n 3p | grep -qF " Test Panel" || fail "latency: no Test Panel after the run"
    T send-keys -t latency End
    sleep 0.3
    capture latency > "$saveDir/terminal-test-panel-latency.txt"
    file="$work/latency/ZiraVEDO.txt"
    fileLatency=$(sed -n '/Memory Latency Test/,$p' "$file" | latencyFigures)
    shownLatency=$(region latency 4 32 0 132 | sed -n '/Memory Latency Test/,$p' | latencyFigures)
    [ "$(printf '%s\n' "$fileLatency" | wc -l)" -eq 5 ] || fail "latency: file rows [$fileLatency]"
    [ -n "$shownLatency" ] && [ "$fileLatency" = "$shownLatency" ] ||
        fail "latency: rows on the screen [$shownLatency] differ from the file [$fileLatency]"
    T send-keys -t latency M-o e
    [ "$(waitExit latency)" = 0 ] || fail "latency: Exit: status $(cat "$work/latency/status" 2>/dev/null)"
fi

# --- batch mode on a terminal with --latency: the latency rows printed after the bandwidth ones
start batchlatency 100 40 Auto KB 16 --latency msecs 20
if [ "$(waitExit batchlatency 60)" = 0 ]; then
    file="$work/batchlatency/ZiraVEDO.txt"
    shown=$(capture batchlatency | sed -n '/Memory Latency Test/,$p' | latencyFigures)
    [ -n "$shown" ] && [ "$shown" = "$(sed -n '/Memory Latency Test/,$p' "$file" | latencyFigures)" ] ||
        fail "batch latency: rows on the terminal [$shown] differ from the file"
    [ "$(capture batchlatency | grep -n 'Memory Latency Test' | cut -d: -f1)" -gt \
      "$(capture batchlatency | grep -n '^ *16 ' | head -1 | cut -d: -f1)" ] ||
        fail "batch latency: the latency rows are not below the bandwidth rows"
else
    fail "batch latency: status $(cat "$work/batchlatency/status" 2>/dev/null), expected 0"
fi

# --- batch mode on a terminal wide enough for a row: rows in place, ESC cancels, terminal restored --------------
start batch 100 24 Auto KB 2048 msecs 100
if waitFor batch "     8 " 60; then
    capture batch | grep -qF " Memory Speed Test Version 3.12" || fail "batch: no heading"
    # The Running Log's notes, once, above the heading: how far the run goes, how to stop it.
    for note in "Maximum RAM size to be tested 2048 KB" \
        "Press ESC to cancel and exit program. It might take some time."; do
        [ "$(capture batch | grep -cxF -- "$note")" = 1 ] || fail "batch: the note '$note' is not shown once"
    done
    noteRow=$(locate batch "Press ESC to cancel")
    headingRow=$(locate batch " Memory Speed Test Version 3.12")
    [ -n "$noteRow" ] && [ "${noteRow% *}" -lt "${headingRow% *}" ] || fail "batch: the notes are not above the heading"
    T send-keys -t batch Escape
    [ "$(waitExit batch)" = 2 ] || fail "batch: status $(cat "$work/batch/status" 2>/dev/null), expected 2"
    grep -qE '(^| )icanon' "$work/batch/stty" && grep -qE '(^| )echo( |$)' "$work/batch/stty" ||
        fail "batch: terminal not restored: $(cat "$work/batch/stty")"
    shown=$(capture batch | rowFigures)
    [ "$shown" = "$(rowFigures < "$work/batch/ZiraVEDO.txt")" ] ||
        fail "batch: rows on the terminal differ from the file"
    T capture-pane -p -J -t batch | grep -qxF "Cancelled: $(printf '%s\n' "$shown" | grep -c .) of 10 rows are in $work/batch/ZiraVEDO.txt" ||
        fail "batch: no word of the cancel: $(capture batch)"
fi

# --- batch mode on an 80 x 24 terminal: every figure of every row, within the width -------
start batch80 80 24 Auto KB 2048 msecs 10
if [ "$(waitExit batch80 120)" = 0 ]; then
    capture batch80 > "$saveDir/terminal-batch-80x24.txt"
    shown=$(capture batch80 | rowFigures)
    [ "$(printf '%s\n' "$shown" | grep -c .)" -eq 10 ] && [ "$shown" = "$(rowFigures < "$work/batch80/ZiraVEDO.txt")" ] ||
        fail "batch80: the rows shown are not the file's ten rows with nine figures each:
$(capture batch80)"
    long=$(T capture-pane -p -J -t batch80 | grep -E '^ +[0-9]+ +[0-9]+' | awk 'length($0) >= 80')
    [ -z "$long" ] || fail "batch80: rows wrapped: $long"
else
    fail "batch80: status $(cat "$work/batch80/status" 2>/dev/null)"
fi

# --- batch mode on an 80 x 24 terminal: the row under way leaves what is not measured blank --
start pending 80 24 Auto KB 2048 msecs 150
if waitFor pending "     4 " 60; then
    partial=0
    for _ in $(seq 1 12); do
        rows=$(capture pending | grep -E '^ +[0-9]+ +[0-9]+')
        zeros=$(printf '%s\n' "$rows" | awk '{ for (i = 2; i <= NF; ++i) if ($i == "0") print }')
        [ -z "$zeros" ] || { fail "pending: speeds not measured yet show as 0: $rows"; break; }
        printf '%s\n' "$rows" | awk 'NF > 1 && NF < 10 { found = 1 } END { exit !found }' && partial=1
        sleep 0.15
    done
    [ "$partial" = 1 ] || fail "pending: no row under way was seen with its figures so far"
    T send-keys -t pending Escape
    [ "$(waitExit pending)" = 2 ] || fail "pending: status $(cat "$work/pending/status" 2>/dev/null), expected 2"
fi

# --- batch mode on a terminal: Alt and function keys do not cancel -----------------------
start batchkeys 100 24 Auto KB 2048 msecs 40
if waitFor batchkeys "     4 " 60; then
    T send-keys -t batchkeys M-x
    sleep 0.1
    T send-keys -t batchkeys M-o
    sleep 0.1
    T send-keys -t batchkeys M-h F1 F10 Up PgDn
    T send-keys -t batchkeys -l $'\e[15;5~'
    [ "$(waitExit batchkeys 120)" = 0 ] ||
        fail "batchkeys: status $(cat "$work/batchkeys/status" 2>/dev/null), expected 0"
    grep -q 'End of test' "$work/batchkeys/ZiraVEDO.txt" || fail "batchkeys: the run did not complete"
fi

# --- batch mode on a terminal narrower than a row: a row goes on to a second line at a
# whole figure, indented under the first speed; none is cut, and plain text wraps whole ------
start narrow 60 40 Auto KB 2048 msecs 10
if [ "$(waitExit narrow 120)" = 0 ]; then
    # Joined, a line the terminal wrapped would come back whole and longer than the pane.
    long=$(T capture-pane -p -J -t narrow | grep -E '^ +[0-9]+ +[0-9]+' | awk 'length($0) >= 60')
    [ -z "$long" ] || fail "narrow: rows wrapped: $long"
    T capture-pane -p -J -t narrow | grep -qF "by Orvek Stellamere     0.010 seconds minimum per test" ||
        fail "narrow: the heading's first line is not shown whole"
    # A line indented past the size column goes on with the row above it.
    shown=$(capture narrow | awk '/^        / { row = row $0; next } /^ +[0-9]+ +[0-9]+/ { if (row != "") print row; row = $0 } END { if (row != "") print row }' |
        rowFigures)
    fileRows=$(rowFigures < "$work/narrow/ZiraVEDO.txt")
    [ -n "$fileRows" ] && [ "$shown" = "$fileRows" ] ||
        fail "narrow: rows shown [$shown], in the file [$fileRows]"
else
    fail "narrow: status $(cat "$work/narrow/status" 2>/dev/null)"
fi

# --- batch mode stopped with Ctrl-Z and continued: the shell gets its modes meanwhile (left
# without echo and with reads that never wait, the shell would read an end of file and quit)
mkdir -p "$work/suspend"
# dash, unlike bash, leaves the terminal as a stopped job left it.
T new-session -d -s suspend -x 100 -y 24 env PS1='$ ' sh -i
T send-keys -t suspend "cd '$work/suspend' && '$work/noting-pid' '$program' Auto KB 2048 msecs 100" Enter
if waitFor suspend "     4 " 60; then
    T send-keys -t suspend C-z
    waitFor suspend "Stop"
    T send-keys -t suspend "stty -a > stty; fg" Enter
    waitFor suspend "fg"
    sleep 0.5
    T send-keys -t suspend Escape
    pid=$(cat "$work/suspend/pid")
    for _ in $(seq 1 200); do
        [ -d "/proc/$pid" ] || break
        sleep 0.05
    done
    T send-keys -t suspend 'echo $? > status' Enter
    [ "$(waitExit suspend)" = 2 ] ||
        fail "suspend: ESC after fg: status $(cat "$work/suspend/status" 2>/dev/null), expected 2"
    grep -qE '(^| )icanon' "$work/suspend/stty" && grep -qE '(^| )echo( |$)' "$work/suspend/stty" ||
        fail "suspend: the stopped program kept the terminal's modes: $(cat "$work/suspend/stty")"
fi

finish "screen: all checks passed"
