# What the game has to say about its files and its config file is said however it ends: a game
# that cannot be saved, and a game that put a damaged journal aside, each ended by Ctrl-C,
# SIGTERM and SIGHUP, say so after the signal's own line; so does a bad line of the config file,
# also when a fatal signal ends the game. And --review of a FIFO or a folder says what it found at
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

# The config file's warnings too, after the files' notes, for every signal that ends the game,
# a fatal one included.
mkdir -p "$WORK/config/crib"
printf 'colour = green\n' > "$WORK/config/crib/config"
# (the shell may add its own word on the signal after crib's lines)
for sig in INT TERM HUP SEGV; do
    ends_with_notes config-$sig $sig XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/in-the-way"
    case $sig in
        INT) line="crib: interrupted" ;;
        TERM) line="crib: terminated" ;;
        HUP) line="crib: the terminal hung up" ;;
        *) line="crib: stopped by a fault" ;;
    esac
    sed -n 1p "$WORK/config-$sig.err" | grep -qx "$line" &&
        sed -n 2p "$WORK/config-$sig.err" | grep -q "^crib: the game could not be saved: " &&
        sed -n 3p "$WORK/config-$sig.err" | grep -qxF "crib: $WORK/config/crib/config:1: unknown key \"colour\"" &&
        [ "$(grep -c '^crib: ' "$WORK/config-$sig.err")" = 3 ] ||
        fail "$sig: not the signal's line, the files' note and the config's: $(cat "$WORK/config-$sig.err")"
done

mkfifo "$WORK/fifo"
for what in fifo:"a FIFO" .:"a folder"; do
    file=${what%%:*} kind=${what#*:}
    timeout 10 "$CRIB" --review "$WORK/$file" > /dev/null 2> "$WORK/review.err"
    status=$?
    [ "$status" = 1 ] || fail "--review of $kind: status $status"
    grep -q "is $kind, not a regular file" "$WORK/review.err" || fail "--review of $kind: $(cat "$WORK/review.err")"
done
echo "PASS: the notes on the files and the config are said after Ctrl-C, SIGTERM, SIGHUP and SIGSEGV; --review of a FIFO or a folder says so at once"
