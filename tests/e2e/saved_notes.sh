# What the game has to say about its files is said however it ends: a game that cannot be
# saved, and a game that put a damaged journal aside, each ended by Ctrl-C, SIGTERM and SIGHUP,
# say so after the signal's own line. And --review of a FIFO or a folder says what it found at
# once, without waiting on it.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

# ends_with_notes NAME SIGNAL ENV... : a game in a pane, ended by SIGNAL at its first prompt;
# its standard error is left in $WORK/NAME.err.
ends_with_notes() {
    local name=$1 sig=$2
    shift 2
    rm -f "$WORK"/before "$WORK"/after "$WORK"/status "$WORK"/stderr
    start_pane 80x24 "$(run_script "$name" LC_ALL=C.UTF-8 "$@")"
    wait_for "╚══════"
    case $sig in
        INT) tm send-keys -t e2e C-c ;;
        *) kill_crib "$sig" ;;
    esac
    wait_file "$WORK/after"
    cp "$WORK/stderr" "$WORK/$name.err"
    tm kill-server
    PANE_STARTED=
}

printf 'not a folder\n' > "$WORK/in-the-way"
for sig in INT TERM HUP; do
    ends_with_notes unsaved-$sig $sig XDG_STATE_HOME="$WORK/in-the-way"
    grep -q "^crib: the game could not be saved: .*is not a folder" "$WORK/unsaved-$sig.err" ||
        fail "$sig: no note on the game not saved: $(cat "$WORK/unsaved-$sig.err")"
done

state=$WORK/damaged-state
mkdir -p "$state/crib"
printf 'crib-journal 1\nprogram 1.0.0\nprogram 1.0.0\nkey 65\n' > "$state/crib/game-20260101-000000-1.journal"
ends_with_notes aside TERM XDG_STATE_HOME="$state"
grep -qx "crib: terminated" "$WORK/aside.err" || fail "no line on the signal: $(cat "$WORK/aside.err")"
grep -q "^crib: the unfinished game in .* could not be played back (the header is not whole.*put aside as game-20260101-000000-1.journal.damaged" \
    "$WORK/aside.err" || fail "no note on the journal put aside: $(cat "$WORK/aside.err")"
[ -f "$state/crib/game-20260101-000000-1.journal.damaged" ] || fail "the journal was not put aside"

mkfifo "$WORK/fifo"
for what in fifo:"a FIFO" .:"a folder"; do
    file=${what%%:*} kind=${what#*:}
    timeout 10 "$CRIB" --review "$WORK/$file" > /dev/null 2> "$WORK/review.err"
    status=$?
    [ "$status" = 1 ] || fail "--review of $kind: status $status"
    grep -q "is $kind, not a regular file" "$WORK/review.err" || fail "--review of $kind: $(cat "$WORK/review.err")"
done
echo "PASS: the notes on the files are said after Ctrl-C, SIGTERM and SIGHUP; --review of a FIFO or a folder says so at once"
