# Shared by the end-to-end tests (sourced, not run: CTest runs only the *.sh files).
# Usage in a test: source "$(dirname "$0")/lib.bash" "$1"
#
# It gives: $CRIB (the binary), $WORK (a private directory, also the test's HOME), tm (tmux on
# the test's own server), start_pane, pane_text, pane_colours, pane_info, wait_for, wait_gone,
# wait_still, wait_file, crib_pid, run_script, launch, fail, skip, need, need_tmux,
# need_fast_clock; and it ends every process the test started however the test ends.
#
# Nothing here depends on the user's login shell or on tmux's default shell: a pane's game is
# found by the mark its pane carries (CRIB_E2E_PANE), whatever shells stand between them.
#
# Every process a test starts carries CRIB_E2E_OWNER (one value per run of a test) in its
# environment, the tmux servers and what runs in their panes included; cleanup.bash ends them
# all by that mark. It runs when the test exits, on SIGINT and SIGTERM, and, from a watchdog
# outside the test's process tree, when the test is killed outright: CTest ends a test that
# runs out of time with SIGKILL to the script and every process below it, which leaves no trap
# to run and the tmux servers (which leave for a session of their own) still running.
# Under CTest, CRIB_E2E_SUITE names a folder where the runs leave their records (the work
# folders and libfaketime's clocks they made), for the check at the end of the suite
# (suite.bash).

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CRIB=$(realpath "${1:?usage: bash NAME.sh path/to/crib}")
[ -x "$CRIB" ] || { echo "no binary at $1"; exit 1; }

# The locale of the test's own tools: columns are counted, and the screen is read, in UTF-8
# whatever the caller's locale (a login shell may have none). A test that wants the game in
# another locale gives the game its own.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE TMUX
export CRIB_SOUND=off
# The game's screen needs a terminal that moves the cursor (it refuses TERM unset or "dumb"):
# a caller at a plain terminal still runs the tests of the screen.
if [ "${TERM:-dumb}" = dumb ]; then export TERM=xterm; fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/crib-e2e.XXXXXX")
# Nothing the game or a tool writes may reach the real home.
mkdir -p "$WORK/home" "$WORK/tmux"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share \
    XDG_STATE_HOME=$WORK/home/.local/state XDG_CACHE_HOME=$WORK/home/.cache

export CRIB_E2E_OWNER="$$.$(date +%s%N)"
E2E_RECORDS=$WORK
if [ -n "${CRIB_E2E_SUITE:-}" ]; then
    mkdir -p "$CRIB_E2E_SUITE"
    E2E_RECORDS=$CRIB_E2E_SUITE
    echo "$CRIB_E2E_OWNER $WORK" >> "$E2E_RECORDS/work-dirs"
fi

# The watchdog: a session of its own (a Ctrl-C at the terminal does not reach it), no parent
# in the test's tree, its output away from CTest's pipes. It waits for the test to be gone.
(
    exec setsid env -u CRIB_E2E_OWNER bash -c \
        'tail --pid="$1" -f /dev/null; shift; exec bash "$@"' watchdog "$$" \
        "$E2E_DIR/cleanup.bash" "$CRIB_E2E_OWNER" "$WORK" "$E2E_RECORDS" \
        < /dev/null > /dev/null 2>&1 &
    echo $! > "$WORK/watchdog"
)

e2e_cleanup() {
    env -u CRIB_E2E_OWNER bash "$E2E_DIR/cleanup.bash" "$CRIB_E2E_OWNER" "$WORK" "$E2E_RECORDS" "$$"
    # The watchdog leads its own process group: it goes with its tail.
    [ -n "${E2E_WATCHDOG:-}" ] && kill -- "-$E2E_WATCHDOG" 2>/dev/null
    return 0
}
E2E_WATCHDOG=$(cat "$WORK/watchdog")
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
    echo "FAIL: $*"
    if [ -n "${PANE_STARTED:-}" ]; then
        echo "--- the pane:"
        pane_text
        echo "---"
    fi
    exit 1
}

# skip REASON: the test cannot run here (exit 77, which CTest counts as skipped). Under
# CI=true that is a failure: a package missing from CI must never pass for a green run.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $* (under CI=true a test that cannot run fails)"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

# need COMMAND PACKAGE: skips the test unless COMMAND is installed (Debian's PACKAGE has it).
need() {
    command -v "$1" > /dev/null 2>&1 || skip "$1 is not installed (Debian: $2)"
}

need_tmux() { need tmux tmux; }

# need_fast_clock: FAKETIME_LIB and FAKETIME_SPEC for a clock fixed at a start and running 40
# times too fast, which speeds up the game's pauses; FAST_CLOCK is them as environment
# settings for run_script. The library is preloaded rather than run through the faketime
# wrapper, which would stay behind as crib's parent: a Ctrl-C would end it before crib had
# restored the terminal. Left to itself the library makes a semaphore and a shared memory in
# /dev/shm named after each process that loads it, and leaves them there; here every process
# of the test shares one pair the test makes (FAKETIME_SHARED), named after the test's mark,
# recorded, and removed by cleanup.bash.
need_fast_clock() {
    FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 2> /dev/null | head -1)
    [ -n "$FAKETIME_LIB" ] || skip "libfaketime is not installed (Debian: faketime)"
    need python3 python3
    FAKETIME_SPEC='@2026-12-22 10:20:30 x40'
    local name="crib-e2e-$CRIB_E2E_OWNER"
    echo "$CRIB_E2E_OWNER /dev/shm/sem.$name-sem /dev/shm/$name-shm" >> "$E2E_RECORDS/clocks"
    python3 "$E2E_DIR/shared_clock.py" "$name" || fail "libfaketime's shared clock cannot be made"
    export FAKETIME_SHARED="/$name-sem /$name-shm"
    FAST_CLOCK="LD_PRELOAD='$FAKETIME_LIB' FAKETIME='$FAKETIME_SPEC' FAKETIME_SHARED='$FAKETIME_SHARED'"
}

# launch COMMAND...: runs COMMAND (crib, perhaps behind env) in the same process.
# Every game a test starts is a new game with a state folder of its own, so that no game
# resumes another's journal; a test of the saved game sets E2E_SHARED_STATE=1 to keep one.
fresh_state() {
    [ -n "${E2E_SHARED_STATE:-}" ] ||
        export XDG_STATE_HOME=$(mkdir -p "$WORK/home/.local" && mktemp -d "$WORK/home/.local/state-XXXXXX")
}

launch() {
    fresh_state
    "$@"
}

# tmux on this test's own server, UTF-8 whatever the locale.
tm() { tmux -u -S "$SOCKET" "$@"; }

# start_pane COLSxROWS COMMAND: a detached session "e2e" of that size running COMMAND (in
# tmux's default shell, whichever it is), on a new server. A server of its own for each pane: a
# server just killed may still be shutting down on its socket, and a new session there would go
# with it. The server, and so everything in its pane, carries CRIB_E2E_PANE, the pane's mark.
PANES=0
start_pane() {
    local size=$1
    shift
    SOCKET=$WORK/tmux/$PANES
    PANES=$((PANES + 1))
    CRIB_E2E_PANE=$SOCKET tm -f /dev/null new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" "$*"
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

# The process id of the crib running in the last pane started: the one process named crib
# that carries the pane's mark, however many shells stand between the pane and the game (a
# shell that runs its command as a child, as dash does, or replaces itself with it, as bash
# does). Waits up to ten seconds for it; says why on standard error and returns 1 if there is
# none, or more than one. Use it as pid=$(crib_pid) || fail ...
crib_pid() {
    local limit=$((SECONDS + 10)) pid found
    while :; do
        found=
        for pid in $(grep -lzxF -- "CRIB_E2E_PANE=$SOCKET" /proc/[0-9]*/environ 2> /dev/null |
            sed 's#^/proc/##; s#/environ$##'); do
            [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = crib ] && found="$found $pid"
        done
        # shellcheck disable=SC2086
        set -- $found
        [ $# = 1 ] && { echo "$1"; return 0; }
        if [ "$SECONDS" -ge "$limit" ]; then
            echo "$# crib processes in the pane, not one:$found" >&2
            return 1
        fi
        sleep 0.1
    done
}

# kill_crib SIGNAL: sends SIGNAL to the crib of the last pane started.
kill_crib() {
    local pid
    pid=$(crib_pid) || fail "no crib to send SIG$1 to"
    kill -s "$1" "$pid"
}

# A script for the pane: the terminal settings before and after crib, and crib's status.
# run_script NAME ENV...: writes $WORK/NAME.sh, which leaves before, after and status in $WORK,
# and prints the pane's command that runs it. The command replaces tmux's shell with the
# script's, so that no other shell stands in the pane: a shell that runs its command as a
# child (dash) would be ended by a Ctrl-\ meant for crib, and take the pane with it.
run_script() {
    local name=$1
    shift
    fresh_state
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
    echo "exec sh '$WORK/$name.sh'"
}
