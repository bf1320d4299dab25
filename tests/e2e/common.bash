# Shared by the end-to-end tests (sourced, not run: CTest runs only the *.sh files).
# Usage in a test: source "$(dirname "$0")/common.bash" "$1"
# It gives: $CRIB (the binary), $WORK (a private directory), tm (tmux on a private socket),
# start_pane, pane_text, pane_colours, wait_for, wait_gone, wait_file, fail, need_fast_clock,
# and it cleans up the tmux server and the directory however the test ends.

CRIB=$(realpath "${1:?usage: bash NAME.sh path/to/crib}")
[ -x "$CRIB" ] || { echo "no binary at $1"; exit 1; }
export CRIB_SOUND=off

WORK=$(mktemp -d "${TMPDIR:-/tmp}/crib-e2e.XXXXXX")
SOCKET_BASE="crib-e2e-$$-$RANDOM"
SOCKET=$SOCKET_BASE
SOCKETS=()
FAST_CLOCK_PIDS=()
cleanup() {
    local sock
    if command -v tmux >/dev/null 2>&1; then
        for sock in "${SOCKETS[@]}"; do tmux -L "$sock" kill-server 2>/dev/null; done
    fi
    # libfaketime keeps its clock in shared memory named after the process, which a process
    # ended by a signal leaves behind: what this test's crib processes left goes too.
    local pid
    for pid in "${FAST_CLOCK_PIDS[@]}"; do
        rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

# need_fast_clock: FAKETIME_LIB and FAKETIME_SPEC for a clock fixed at a start and running 40
# times too fast, which speeds up the game's pauses; FAST_CLOCK is the two as environment
# settings for run_script. The library is preloaded rather than run through the faketime
# wrapper, which would stay behind as crib's parent: a Ctrl-C would end it before crib had
# restored the terminal. Call fast_clock_started once crib runs in the pane.
need_fast_clock() {
    FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 2>/dev/null | head -1)
    [ -n "$FAKETIME_LIB" ] || { echo "libfaketime is not installed: skipped"; exit 77; }
    FAKETIME_SPEC='@2026-12-22 10:20:30 x40'
    FAST_CLOCK="LD_PRELOAD='$FAKETIME_LIB' FAKETIME='$FAKETIME_SPEC'"
}

fast_clock_started() { FAST_CLOCK_PIDS+=("$(crib_pid)"); }

need_tmux() {
    command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
}

fail() {
    echo "FAIL: $*"
    if [ -n "${PANE_STARTED:-}" ]; then
        echo "--- the pane:"
        pane_text
        echo "---"
    fi
    exit 1
}

# tmux on this test's own server, UTF-8 whatever the locale.
tm() { tmux -u -L "$SOCKET" "$@"; }

# start_pane COLSxROWS COMMAND: a detached session of that size running COMMAND in sh.
start_pane() {
    local size=$1
    shift
    # A server of its own for each pane: a server just killed may still be shutting down on
    # its socket, and a new session there would go with it.
    SOCKET="$SOCKET_BASE-${#SOCKETS[@]}"
    SOCKETS+=("$SOCKET")
    tm -f /dev/null new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" "$*"
    tm set-option -g remain-on-exit on
    PANE_STARTED=1
}

pane_text() { tm capture-pane -p -t e2e; }
pane_colours() { tm capture-pane -p -e -t e2e; }
pane_info() { tm display-message -p -t e2e "$1"; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT (fixed string).
wait_for() {
    local limit=$((SECONDS + ${2:-10}))
    until pane_text | grep -qF -- "$1"; do
        [ "$SECONDS" -lt "$limit" ] || fail "the pane never showed: $1"
        sleep 0.1
    done
}

# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
    local limit=$((SECONDS + ${2:-10}))
    while pane_text | grep -qF -- "$1"; do
        [ "$SECONDS" -lt "$limit" ] || fail "the pane still shows: $1"
        sleep 0.1
    done
}

# wait_still [SECONDS]: until the screen has stayed the same for a second (the game waits
# for a key), then prints it.
wait_still() {
    local limit=$((SECONDS + ${1:-30})) last now
    last=$(pane_text)
    while :; do
        sleep 1
        now=$(pane_text)
        [ "$now" = "$last" ] && break
        [ "$SECONDS" -lt "$limit" ] || return 1
        last=$now
    done
    printf '%s\n' "$now"
}

# wait_file PATH [SECONDS]: until PATH exists and is not empty.
wait_file() {
    local limit=$((SECONDS + ${2:-10}))
    until [ -s "$1" ]; do
        [ "$SECONDS" -lt "$limit" ] || fail "no $1 after ${2:-10} s"
        sleep 0.1
    done
}

# The process id of crib running under the pane's shell.
crib_pid() {
    local shell_pid
    shell_pid=$(pane_info '#{pane_pid}')
    ps -o pid= -o comm= --ppid "$shell_pid" | awk '$2 == "crib" { print $1 }'
}

# A script for the pane: the terminal settings before and after crib, and crib's status.
# run_script NAME ENV...: writes $WORK/NAME.sh, which leaves before, after and status in $WORK.
run_script() {
    local name=$1
    shift
    {
        echo "trap : INT QUIT  # Ctrl-C and Ctrl-\\ are for crib; the script goes on to record what crib left"
        echo "ulimit -c 0"
        echo "cd '$WORK'"
        echo "stty -g > before"
        echo "env $* '$CRIB' 2> stderr"
        echo "echo \$? > status"
        echo "stty -g > after"
        echo "sleep 600"
    } > "$WORK/$name.sh"
    echo "sh '$WORK/$name.sh'"
}
