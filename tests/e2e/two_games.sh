# Two games at once on one state folder: the second crib, started while the first waits for its
# discards, shows a new game of its own at once and keeps it in a journal of its own; the first's
# journal is never written by the second, and goes on taking the first's keys.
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

# The second, with its files (status, standard error) in a folder of its own.
mkdir -p "$WORK/second"
second=$(run_script second LC_ALL=C.UTF-8)
sed -i "s#^cd '$WORK'\$#cd '$WORK/second'#" "$WORK/second.sh"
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
echo "PASS: two games at once, each on its own journal"
