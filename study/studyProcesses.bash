# The processes that scripts/study starts, and how it stops them (sourced; bash).
#
# A process that a script starts in the background ignores SIGINT, so Ctrl-C would not reach it,
# and a script stopped by SIGTERM leaves its background processes running. So each process starts
# in a session (and so a process group) of its own, with SIGINT at its default, and the script
# ends every one that is still running, with whatever it started (a round's child process,
# valgrind under xargs), when it exits for any reason: done, failed, interrupted or terminated.
#
#   stopOnSignals NAME   exit on SIGINT (status 130) and SIGTERM (143), NAME saying so, and end
#                        every process still running on any exit
#   start COMMAND...     starts it in the background; sets `started` to its pid
#   finish PID           waits for it; its status
#   run COMMAND...       start, then finish: as if in the foreground (so that a signal to the
#                        script is handled at once, not when the command ends), its input
#                        /dev/null

children=()
started=0

stopChildren() {
    local pid
    for pid in "${children[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    children=()
}

stopOnSignals() {
    local name="$1"
    trap stopChildren EXIT
    # shellcheck disable=SC2064  # the name is fixed now
    trap "echo '$name: interrupted; its processes stopped' >&2; exit 130" INT
    # shellcheck disable=SC2064
    trap "echo '$name: terminated; its processes stopped' >&2; exit 143" TERM
}

start() {
    setsid env --default-signal=INT "$@" &
    started=$!
    children+=("$started")
}

finish() {
    local pid="$1" status=0 i
    wait "$pid" || status=$?
    for i in "${!children[@]}"; do [ "${children[$i]}" = "$pid" ] && unset 'children[i]'; done
    return "$status"
}

run() {
    start "$@"
    finish "$started"
}
