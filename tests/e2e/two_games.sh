# Two games at once on one state folder: a second crib started while the first waits for its
# discards says so in one line and draws nothing, unless asked for a new game (--new): then it
# shows a new game of its own at once and keeps it in a journal of its own; the first's journal
# is never written by the second, and goes on taking the first's keys. Once both are cut off,
# the next start resumes the one played last and says the other waits; --games lists both, and
# --resume takes up the other.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
export E2E_SHARED_STATE=1
STATE=$XDG_STATE_HOME/crib
journals() { ls "$STATE"/game-*.journal 2> /dev/null; }

start_pane 80x24 "$(run_script first LC_ALL=C.UTF-8)"
FIRST=$SOCKET
wait_for "ENTER FIRST  CARD TO DISCARD" 20
first_pid=$(crib_pid) || fail "no crib process in the first pane"
[ "$(journals | wc -l)" = 1 ] || fail "the first game made $(journals | wc -l) journals, not 1"
first_journal=$(journals)
[[ $first_journal == *-"$first_pid".journal ]] || fail "the journal is not the first crib's: $first_journal"
first_before=$(cat "$first_journal")

# A second start, not asked for a new game: refused before anything is drawn, files untouched.
launch timeout 10 "$CRIB" < /dev/null > "$WORK/refused.out" 2> "$WORK/refused.err"
status=$?
[ "$status" = 1 ] || fail "the second start without --new: status $status"
[ ! -s "$WORK/refused.out" ] || fail "the refused start drew: $(cat -v "$WORK/refused.out")"
[ "$(wc -l < "$WORK/refused.err")" = 1 ] &&
    grep -q "^crib: a game is being played in another terminal (.*); crib --new starts another beside it$" "$WORK/refused.err" ||
    fail "the refused start said: $(cat "$WORK/refused.err")"
[ "$(journals | wc -l)" = 1 ] || fail "the refused start made a journal"
[ "$(cat "$first_journal")" = "$first_before" ] || fail "the refused start wrote the first's journal"

# The second, asked for a new game, with its files (status, standard error) in a folder of its own.
mkdir -p "$WORK/second"
second=$(run_script second LC_ALL=C.UTF-8)
sed -i "s#^cd '$WORK'\$#cd '$WORK/second'#; s#'$CRIB' 2> stderr#'$CRIB' --new 2> stderr#" "$WORK/second.sh"
start_pane 80x24 "$second"
SECOND=$SOCKET
wait_for "ENTER FIRST  CARD TO DISCARD" 20
second_pid=$(crib_pid) || fail "no crib process in the second pane"
[ "$(journals | wc -l)" = 2 ] || fail "two games made $(journals | wc -l) journals, not 2"
second_journal=$(ls "$STATE"/game-*-"$second_pid".journal) || fail "no journal of the second crib's"
[ "$(cat "$first_journal")" = "$first_before" ] || fail "the second crib wrote the first's journal"
second_before=$(cat "$second_journal")

# The first goes on: its key goes to its own journal alone.
SOCKET=$FIRST
tm send-keys -t e2e A
for _ in $(seq 100); do
    [ "$(tail -1 "$first_journal")" = "key 65" ] && break
    sleep 0.1
done
[ "$(tail -1 "$first_journal")" = "key 65" ] || fail "the first's key is not in its journal"
[ "$(cat "$second_journal")" = "$second_before" ] || fail "the first crib wrote the second's journal"

# The second, ended by Ctrl-C, has nothing to say about its files.
SOCKET=$SECOND
tm send-keys -t e2e C-c
wait_file "$WORK/second/after"
[ "$(cat "$WORK/second/status")" = 130 ] || fail "the second: status $(cat "$WORK/second/status")"
[ "$(wc -l < "$WORK/second/stderr")" = 1 ] || fail "the second said: $(cat "$WORK/second/stderr")"
# Both cut off: the next start resumes the first, played last (its key came after the
# second's start), and says the second waits and how to reach it.
SOCKET=$FIRST
tm send-keys -t e2e C-c
wait_file "$WORK/status"
run_alone() {
    launch timeout 10 "$CRIB" "$@" < /dev/null > "$WORK/alone.out" 2> "$WORK/alone.err"
    echo $? > "$WORK/alone.status"
}
waits() {
    printf 'crib: input ended\ncrib: another unfinished game waits, in %s: crib --resume %s plays it\n' \
        "$1" "$1" > "$WORK/expected"
    diff "$WORK/expected" "$WORK/alone.err" || fail "$2 did not say $1 waits"
}
first_name=$(basename "$first_journal")
second_name=$(basename "$second_journal")
run_alone
[ "$(cat "$WORK/alone.status")" = 1 ] || fail "the start after both: status $(cat "$WORK/alone.status")"
waits "$second_name" "the start after both"

# --games lists both, the one played last first.
"$CRIB" --games > "$WORK/games.out" 2> "$WORK/games.err" || fail "--games: status $?"
[ "$(wc -l < "$WORK/games.out")" = 2 ] || fail "--games: $(cat "$WORK/games.out")"
head -1 "$WORK/games.out" | grep -q "^$first_name  began .*  you 0, me 0  to 121, house rules$" ||
    fail "--games, the first: $(cat "$WORK/games.out")"
tail -1 "$WORK/games.out" | grep -q "^$second_name  began .*  you 0, me 0  to 121, house rules$" ||
    fail "--games, the second: $(cat "$WORK/games.out")"

# --resume takes up the second, and says the first waits.
before=$(cat "$second_journal")
run_alone --resume "$second_name"
[ "$(cat "$WORK/alone.status")" = 1 ] || fail "--resume: status $(cat "$WORK/alone.status")"
waits "$first_name" "--resume"
[ "$(cat "$second_journal")" = "$before" ] || fail "--resume changed the second's journal"
run_alone --resume game-19700101-000000-1.journal
[ "$(cat "$WORK/alone.status")" = 1 ] || fail "--resume of no game: status $(cat "$WORK/alone.status")"
grep -qx "crib: there is no unfinished game game-19700101-000000-1.journal (crib --games lists them)" "$WORK/alone.err" ||
    fail "--resume of no game: $(cat "$WORK/alone.err")"
echo "PASS: two games at once only when asked, each on its own journal; the other said, listed and resumed"
