# A result that cannot be kept when its game ends (the results file is a link, which the game
# never writes through) is kept pending in the game's journal and tried again at every start:
# a whole game of the built binary played to GAME OVER with the link there says so at the end;
# a start with the link still there says it will be tried again; once the link is gone, the
# next start keeps it and says so, and the results file counts the game once, never twice.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need python3 python3
need_fast_clock
export E2E_SHARED_STATE=1
RESULTS=$XDG_DATA_HOME/crib/results
mkdir -p "$XDG_DATA_HOME/crib" "$WORK/elsewhere"
: > "$WORK/elsewhere/results"
ln -s "$WORK/elsewhere/results" "$RESULTS"

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
python3 "$E2E_DIR/play_game.py" "$SOCKET" "$WORK/final.txt" e2e &
wait $! || fail "the game did not reach GAME OVER"
wait_file "$WORK/after"
[ "$(cat "$WORK/status")" = 0 ] || fail "exit status $(cat "$WORK/status"): $(cat "$WORK/stderr")"
grep -q "^crib: the result could not be kept: .*; it will be kept when crib next starts$" "$WORK/stderr" ||
    fail "the game over did not say its result waits: $(cat "$WORK/stderr")"
journal=$(grep -L '^end ' "$XDG_STATE_HOME"/crib/game-*.journal)
[ -n "$journal" ] || fail "the finished game's journal was closed with its result not kept"

# start NAME: crib with no keys; its standard error in $WORK/NAME.err.
start() {
    launch timeout 10 "$CRIB" < /dev/null > /dev/null 2> "$WORK/$1.err"
    echo $? > "$WORK/$1.status"
}
start again
grep -qF "crib: the result of the game in $journal could still not be kept (" "$WORK/again.err" &&
    grep -q "); it will be tried again$" "$WORK/again.err" ||
    fail "the start with the link there: $(cat "$WORK/again.err")"
[ ! -s "$WORK/elsewhere/results" ] || fail "a result was written through the link"

rm "$RESULTS"
start kept
grep -qxF "crib: the result of the game in $journal, which could not be kept when it ended, is kept now" "$WORK/kept.err" ||
    fail "the start after the link went: $(cat "$WORK/kept.err")"
[ "$(wc -l < "$RESULTS")" = 1 ] || fail "the results file holds $(wc -l < "$RESULTS") lines, not 1"
[ "$(tail -1 "$journal")" = "end over" ] || fail "the journal was not closed once its result was kept"

start once-more
grep -q "result of the game" "$WORK/once-more.err" && fail "tried again once kept: $(cat "$WORK/once-more.err")"
[ "$(wc -l < "$RESULTS")" = 1 ] || fail "the result was kept twice"
echo "PASS: a result not kept is tried again at each start until it is kept, once"
