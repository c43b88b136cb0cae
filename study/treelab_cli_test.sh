#!/usr/bin/env bash
# treelab and scripts/study run as a user runs them: what they refuse, what they do when their
# output cannot be written, how an unfinished run is told apart from a finished one, and how the
# study's processes are stopped. Each CASE is a CTest test of its own (study/CMakeLists.txt).
# Usage: treelab_cli_test.sh CASE TREELAB WORK SOURCE [COUNTS]
#   TREELAB the built treelab, WORK a directory of its own for the case, SOURCE the project's root,
#   COUNTS the counting build (treelab-counts), for the case that needs it
set -uo pipefail
case="$1" treelab="$2" work="$3" source="$4" counts="${5:-}"
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {  # WHAT: one failed check
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
# Runs a command, keeping its status in `status` and its output in $work/stdout and $work/stderr.
status=0
capture() {
    "$@" > "$work/stdout" 2> "$work/stderr"
    status=$?
}
expect() {  # WHAT STATUS MESSAGE-PATTERN: the last command's status and standard error
    local what="$1" wanted="$2" pattern="$3"
    [ "$status" = "$wanted" ] || fail "$what: status $status, not $wanted ($(head -c 300 "$work/stderr"))"
    [ -z "$pattern" ] || grep -Eq -- "$pattern" "$work/stderr" || fail "$what: no \"$pattern\" in: $(head -c 300 "$work/stderr")"
    if [ "$wanted" != 0 ] && grep -q "every cell agreed" "$work/stdout"; then
        fail "$what: claims success on its standard output"
    fi
}
# A small finished run of the full build, as the merge takes it: family 12 (one workload), the
# two sizes of --quick, one round.
makeRun() {  # DIR
    "$treelab" --quick --families 12 --rounds 1 --no-sweep --out "$1" > /dev/null 2>&1 ||
        { echo "could not make a run in $1" >&2; exit 1; }
}

case "$case" in
refused)
    # Command lines that select no cell, or hold a number that is none or out of range: refused
    # with a message and status 2, nothing run.
    while IFS='|' read -r arguments pattern; do
        eval "set -- $arguments"
        capture "$treelab" --check --no-sweep "$@"
        expect "treelab $arguments" 2 "$pattern"
    done <<'EOF'
--families 99|there is no family 99
--families 0|--families takes a whole number from 1
--families 4294967297|--families takes a whole number from 1 to 2147483647, not "4294967297"
--families 1,|--families takes numbers separated by commas
--families ''|--families takes
--families 1,x|--families takes a whole number
--largest 5|select no cell
--smallest 100000 --largest 1000|--smallest 100000 is past --largest 1000
--families 9 --smallest 100000|select no cell
--workloads ';;'|--workloads names no workload
--workloads 'no such workload'|no cell of the families run is named in --workloads
--rounds 2147483648|--rounds takes a whole number from 1 to 2147483647
--rounds 0|--rounds takes a whole number from 1
--rounds abc|--rounds takes a whole number
--rounds ' 3'|--rounds takes a whole number
--rounds 3x|--rounds takes a whole number
--process 2147483648|--process takes a whole number from 0 to 2147483647
--process -1|--process takes a whole number
--trace-length 99999999999999999999|--trace-length takes a whole number
--smallest 1e3|--smallest takes a whole number
--no-such-option|Usage: treelab
--rounds|Usage: treelab
EOF
    capture "$treelab" --instructions 4294967297 "uniform hits" 1000 AVLTree
    expect "treelab --instructions 4294967297" 2 "FAMILY takes a whole number"
    ;;
full-output)
    # Standard output that cannot be written: a message and status 1, not a success.
    while IFS='|' read -r arguments; do
        eval "set -- $arguments"
        "$treelab" "$@" > /dev/full 2> "$work/stderr"
        status=$?
        : > "$work/stdout"
        expect "treelab $arguments >/dev/full" 1 "could not write the standard output"
    done <<'EOF'
--check --families 12 --no-sweep
--list-kinds
--list-families
EOF
    ;;
full-tables)
    # A table that cannot be written (a full disk, here /dev/full): a message naming it, status
    # 1, no finished mark and no claim that the run succeeded.
    for name in rounds.tsv counts.tsv sweep.tsv memory.tsv; do
        dir="$work/run-$name"
        mkdir -p "$dir"
        ln -s /dev/full "$dir/$name"
        capture "$treelab" --quick --families 12 --rounds 1 --out "$dir"
        expect "$name on a full disk" 1 "could not write $dir/$name"
        [ ! -e "$dir/finished" ] || fail "$name on a full disk: the run is marked finished"
    done
    # A page trace that cannot be kept.
    dir="$work/traces"
    mkdir -p "$dir"
    ln -s /dev/full "$dir/xz.pages"
    ln -s /dev/full "$dir/xz.pages.partial"
    capture "$treelab" --check --families 10 --no-sweep --traces "$dir" --trace-length 1000
    expect "a page trace on a full disk" 1 "could not write $dir/xz.pages"
    ;;
full-merge)
    # A merged table that cannot be written: a message naming it and status 1.
    makeRun "$work/run"
    for name in tables.md ratios.tsv ablation.tsv; do
        out="$work/out-$name"
        mkdir -p "$out"
        ln -s /dev/full "$out/$name"
        capture "$treelab" --merge "$out" "$work/run"
        expect "--merge with $name on a full disk" 1 "could not write $out/$name"
    done
    ;;
merge)
    # A finished run merges; one that is not finished, or whose tables are cut or garbled, is
    # refused with a message and status 1.
    makeRun "$work/run"
    [ -f "$work/run/finished" ] || fail "a finished run has no finished mark"
    capture "$treelab" --merge "$work" "$work/run"
    expect "--merge of a finished run" 0 ""
    grep -q "### churn of hot keys, n = 10000" "$work/tables.md" ||
        fail "--merge of a finished run: its tables lack the cell of n = 10000"
    while IFS='|' read -r what edit pattern; do
        rm -rf "$work/edited"
        cp -r "$work/run" "$work/edited"
        (cd "$work/edited" && eval "$edit")
        capture "$treelab" --merge "$work" "$work/edited"
        expect "--merge of a run with $what" 1 "$pattern"
    done <<'EOF'
no finished mark|rm finished|holds no finished run
its last row cut within a field|head -c -3 rounds.tsv > cut && mv cut rounds.tsv|rounds.tsv, line [0-9]+: the file ends within it
its last row without its end|truncate -s -1 counts.tsv|counts.tsv, line [0-9]+: the file ends within it
its last row cut after a field|sed -i '$ s/\t[^\t]*$//' counts.tsv && truncate -s -1 counts.tsv|counts.tsv, line [0-9]+: the file ends within it
a row short of fields|sed -i '3 s/\t[^\t]*$//' rounds.tsv|rounds.tsv, line 3: 8 fields, not 9
a garbled time|sed -i '2 s/\t0\.\([0-9]*\)\t/\t0.\1x\t/' rounds.tsv|rounds.tsv, line 2: seconds ".*" is not a number
a garbled size|sed -i '2 s/\t1000\t/\t1e3\t/' counts.tsv|counts.tsv, line 2: n "1e3" is not a number
a garbled count|sed -i '2 s/\t-\t/\t-.\t/' counts.tsv|counts.tsv, line 2: stopped_after "-." is not a number
another header|sed -i '1 s/seconds/time/' rounds.tsv|its header is not that of rounds.tsv
no rounds.tsv|rm rounds.tsv|cannot read .*rounds.tsv
EOF
    ;;
stopped-run)
    # A run stopped by SIGTERM midway leaves no finished mark (not even one left from before in
    # its directory), and the merge refuses what it left.
    dir="$work/run"
    mkdir -p "$dir"
    echo "an earlier run's mark" > "$dir/finished"
    "$treelab" --quick --families 1,2,3,4,5,6,7 --rounds 100 --no-sweep --out "$dir" \
        > /dev/null 2>&1 &
    pid=$!
    # Until it has written its first rows (it flushes after each size), then stop it.
    while kill -0 "$pid" 2>/dev/null &&
        { [ ! -f "$dir/rounds.tsv" ] || [ "$(wc -l < "$dir/rounds.tsv")" -lt 2 ]; }; do
        sleep 0.1
    done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "the run was not stopped by SIGTERM midway (status $status)"
    [ ! -e "$dir/finished" ] || fail "a run stopped midway is marked finished"
    capture "$treelab" --merge "$work" "$dir"
    expect "--merge of a run stopped midway" 1 "holds no finished run"
    ;;
study-arguments)
    # scripts/study checks its command line before it installs or builds anything: stand-ins for
    # the tools it would call first say so if they are reached.
    mkdir -p "$work/bin"
    for tool in cmake apt-get sudo dpkg-query; do
        printf '#!/bin/sh\necho "reached %s" >&2\nexit 99\n' "$tool" > "$work/bin/$tool"
        chmod +x "$work/bin/$tool"
    done
    while IFS='|' read -r arguments pattern; do
        eval "set -- $arguments"
        PATH="$work/bin:$PATH" capture "$source/scripts/study" "$@"
        expect "scripts/study $arguments" 2 "$pattern"
        grep -q "reached" "$work/stderr" && fail "scripts/study $arguments: went on past its arguments"
        grep -q "Usage: scripts/study" "$work/stderr" || fail "scripts/study $arguments: no usage"
    done <<'EOF'
--rounds|--rounds needs a value
--processes|--processes needs a value
--processes 0|--processes takes a whole number from 1 to 9999, not "0"
--processes abc|--processes takes a whole number
--rounds -1|--rounds takes a whole number
--rounds 1.5|--rounds takes a whole number
--rounds ''|--rounds takes a whole number
--quick --bogus|unknown argument "--bogus"
EOF
    ;;
study-processes)
    # The way scripts/study starts and stops its processes: a script that sources it, started
    # with SIGINT at its default (as from a terminal) and then sent SIGINT or SIGTERM, or whose
    # step fails, exits with 130, 143 or 1, and every process it started, with the processes
    # they started, is gone; none that it started ignored SIGINT.
    cat > "$work/study.bash" <<EOF
set -euo pipefail
source "$source/study/studyProcesses.bash"
stopOnSignals study
start sleep 300
echo \$started > "$work/child"
start bash -c 'sleep 300 & echo \$! > "$work/grandchild"; wait'
echo \$started >> "$work/child"
# (It fails, when asked, once the others are all there.)
start bash -c 'until [ -s "\$2" ]; do sleep 0.1; done; [ "\$1" != fail ] || exit 1; sleep 300' \
    _ "\${1:-}" "$work/grandchild"
finish \$started
finish "\$(head -n 1 "$work/child")"
EOF
    ignoresInterrupt() {  # PID: whether it ignores SIGINT (bit 2 of its SigIgn mask)
        local mask
        mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
        [ -n "$mask" ] && (( (16#$mask & 2) != 0 ))
    }
    gone() {  # PID: whether it is gone, within a few seconds
        local i
        for i in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
        return 1
    }
    while IFS='|' read -r how argument wanted; do
        rm -f "$work/child" "$work/grandchild"
        setsid env --default-signal=INT bash "$work/study.bash" $argument 2> "$work/stderr" &
        script=$!
        for i in $(seq 100); do
            [ -s "$work/grandchild" ] && [ "$(wc -l < "$work/child")" = 2 ] && break
            sleep 0.1
        done
        mapfile -t pids < <(cat "$work/child" "$work/grandchild")
        [ "${#pids[@]}" = 3 ] || fail "$how: the script did not start its processes"
        # (The script's own processes: a grandchild started with & by a child's shell ignores it as
        # any such process does, and is ended with its process group.)
        for pid in "${pids[@]:0:2}"; do
            ! ignoresInterrupt "$pid" || fail "$how: process $pid ignores SIGINT"
        done
        [ "$how" = fails ] || kill "-$how" "$script"
        wait "$script"
        status=$?
        [ "$status" = "$wanted" ] || fail "$how: the script's status is $status, not $wanted"
        for pid in "${pids[@]}"; do gone "$pid" || fail "$how: process $pid still runs"; done
        for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    done <<'EOF'
INT||130
TERM||143
fails|fail|1
EOF
    ;;
traces)
    # The study's cells written as traces, whole, and run again as cells; a place that cannot be
    # written to and a trace that cannot be a cell are refused with a message.
    capture "$treelab" --write-trace "$work/traces" --check --families 1,9
    expect "--write-trace" 0 ""
    grep -q "left out: family 9, shared 0.2" "$work/stdout" || fail "family 9 is not said to be left out"
    written=$(ls "$work/traces" | tr '\n' ' ')
    [ "$written" = "1-uniform-hits-1000.trace 1-uniform-misses-1000.trace " ] ||
        fail "--write-trace wrote: $written"
    [ "$(sed -n 3p "$work/traces/1-uniform-hits-1000.trace" | cut -c1-7)" = "insert " ] ||
        fail "the trace does not begin with the build's insertions"
    grep -qx timed "$work/traces/1-uniform-hits-1000.trace" || fail "the trace has no timed line"
    capture "$treelab" --check --trace-cell "$work/traces/1-uniform-hits-1000.trace" \
        --trace-cell "$work/traces/1-uniform-misses-1000.trace"
    expect "--trace-cell" 0 "family 15, 1-uniform-misses-1000, n = 1000"
    grep -q "every cell agreed" "$work/stdout" || fail "--trace-cell did not say the cells agreed"
    capture "$treelab" --write-trace /dev/full/traces --check --families 1
    expect "--write-trace to a place that cannot be made" 1 "cannot create /dev/full/traces"
    printf 'twinscan-trace 1 int\ninsert 1 1 new\nlower 0 1 1\nend 2\n' > "$work/bounds.trace"
    capture "$treelab" --check --trace-cell "$work/bounds.trace"
    expect "--trace-cell of a trace with a bound" 2 "bounds.trace:3: .lower.: the study's maps have no bounds"
    ;;
compare-loads)
    # Two merged runs set side by side: a pick that moves to another map differs, a tie that
    # names the other run's pick is compatible, and a ratio's shift, overlap and verdict against
    # AVLTree are those of the two runs' rows.
    for p in 0 1; do
        "$treelab" --quick --families 12 --rounds 1 --process "$p" --no-sweep --out "$work/run-$p" \
            > /dev/null 2>&1 || { echo "could not make run $p" >&2; exit 1; }
    done
    for load in quiet loaded; do
        mkdir -p "$work/$load"
        "$treelab" --merge "$work/$load" "$work"/run-* > /dev/null || fail "--merge for $load"
    done
    # The decision row of each run set by hand: the quiet run names `alpha` ahead of all and
    # `gamma` ahead in this library; the loaded run a tie of `beta` with `alpha` (compatible) and
    # `delta` ahead (different).
    setPicks() {  # RUN FASTEST-OF-ALL FASTEST-OF-THIS-LIBRARY
        awk -F' [|] ' -v OFS=' | ' -v all="$2" -v own="$3" '/^## / { d = $0 == "## Decision table" }
            d && /^\| 12 \| / { $4 = all; $5 = own } { print }' "$work/$1/tables.md" > "$work/edited" &&
            mv "$work/edited" "$work/$1/tables.md"
    }
    setPicks quiet '`alpha` 0.50x; against `beta`: 0.90x [0.85, 0.95], ahead' \
        '`gamma` 0.60x; against `beta`: 0.90x [0.85, 0.95], ahead'
    setPicks loaded '`beta` 0.50x; against `alpha`: 0.99x [0.97, 1.01] (narrow), a tie with `alpha`' \
        '`delta` 0.60x; against `gamma`: 0.90x [0.85, 0.95], ahead'
    setRatio() {  # RUN MAP RATIO LOW HIGH: that map's row at n = 10000 in RUN's ratios.tsv
        awk -F'\t' -v OFS='\t' -v map="$2" -v r="$3" -v lo="$4" -v hi="$5" '
            NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i }
            NR > 1 && $c["map"] == map && $c["n"] == 10000 { $c["ratio"] = r; $c["low"] = lo; $c["high"] = hi }
            { print }' "$work/$1/ratios.tsv" > "$work/edited" && mv "$work/edited" "$work/$1/ratios.tsv"
    }
    setRatio quiet SplayTree 2.0 1.8 2.2
    setRatio loaded SplayTree 0.5 0.4 0.6
    capture "$source/scripts/compareLoads" "$work/quiet" "$work/loaded" "$work/load"
    expect "scripts/compareLoads" 0 ""
    grep -q "0 the same, 1 compatible (one a tie naming the other's pick), 1 differ" \
        "$work/load/summary.md" || fail "the verdicts' tally: $(grep 'decision table' "$work/load/summary.md")"
    row=$(awk -F'\t' '$4 == "SplayTree" && $3 == 10000 { print $11, $12, $13, $14 }' "$work/load/ratios.tsv")
    [ "$row" = "0.2500 no loss win" ] || fail "SplayTree's row: \"$row\", not \"0.2500 no loss win\""
    grep -Eq '^\| 10000 \| [0-9]+ \| .* \| [0-9]+ \([0-9]+%\) \| [1-9][0-9]* \|' "$work/load/summary.md" ||
        fail "no changed verdict counted at n = 10000: $(grep '^| 10000' "$work/load/summary.md")"
    capture "$source/scripts/compareLoads" "$work/quiet" "$work/missing"
    expect "scripts/compareLoads with a run missing" 1 "missing/ratios.tsv is missing"
    ;;
splay-sweep-counts)
    # The reduced-splaying sweep in the counting build: every rule counted once for each way of
    # counting the text, with rotations that fall as a rule splays less often, and the merge sets
    # the counts beside the times.
    capture "$counts" --quick --largest 10000 --splay-sweep --process 0 --out "$work/counted"
    expect "treelab-counts --splay-sweep" 0 ""
    verdict=$(awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
        $c["build"] == "splay-sweep" {
            rows++
            if ($c["comparisons_per_call"] <= 0) bad = bad " " $c["map"] " compares nothing;"
            w = $c["workload"]
            workloads[w] = 1
            rot[w, $c["map"]] = $c["rotations_per_call"] + 0
        }
        END {
            if (rows != 40) bad = bad " " rows " rows, not 20 maps for each of two countings;"
            for (w in workloads) {
                if (!(rot[w, "IntermittentSplayTree(2)"] > rot[w, "IntermittentSplayTree(64)"])) bad = bad " intermittent (" w ");"
                if (!(rot[w, "RandomizedSplayTree(1/2)"] > rot[w, "RandomizedSplayTree(1/64)"])) bad = bad " randomized (" w ");"
                if (!(rot[w, "ConditionalSplayTree(4)"] > rot[w, "ConditionalSplayTree(64)"])) bad = bad " conditional (" w ");"
                if (!(rot[w, "BottomUpSplayTree"] >= rot[w, "IntermittentSplayTree(2)"])) bad = bad " bottom-up (" w ");"
            }
            print bad == "" ? "ok" : bad
        }' "$work/counted/counts.tsv")
    [ "$verdict" = ok ] || fail "the sweep's counts:$verdict"
    capture "$treelab" --quick --largest 10000 --splay-sweep --rounds 1 --process 0 --out "$work/timed"
    expect "treelab --splay-sweep" 0 ""
    makeRun "$work/family"
    capture "$treelab" --merge "$work" "$work/family" "$work/timed" "$work/counted"
    expect "--merge of the sweep's times and counts" 0 ""
    # | map | ns | three ratios | comparisons | rotations | link writes | height |, each way of
    # counting with its own counts: twinscan's three searches of a word seen before compare
    # more than one search does.
    intermittent=$(sed -n '/^## The reduced-splaying rules swept/,$p' "$work/tables.md" |
        grep -F '| IntermittentSplayTree(2) |')
    awk -F' [|] ' '{ if (!($6 > 0 && $7 > 0 && $8 > 0 && $9 > 0)) exit 1; c[NR] = $6 }
        END { exit !(NR == 2 && c[1] > c[2]) }' <<< "$intermittent" ||
        fail "the sweep's table lacks each counting's own counts: $intermittent"
    ;;
*)
    echo "no case $case" >&2
    exit 2
    ;;
esac
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "passed: $case"
