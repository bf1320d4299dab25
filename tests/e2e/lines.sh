# The game told in lines (--lines), played through pipes by a script that reads only the lines:
# every prompt known by its line alone, plain ASCII with no escape byte, no line over 80
# characters, the lines' own keys answered at once. The same seed and keys give the same result
# on the screen, and a game cut off in one view resumes in the other, both ways. Where no screen
# can be shown (TERM unset or dumb), the game says in one line that --lines plays there.
source "$(dirname "$0")/lib.bash" "$1"
need python3 python3
need_fast_clock
E2E_SHARED_STATE=1

# A fresh state and data folder for each game: no game resumes or counts another's.
fresh() {
    export XDG_STATE_HOME=$WORK/$1/state XDG_DATA_HOME=$WORK/$1/data
    mkdir -p "$XDG_STATE_HOME" "$XDG_DATA_HOME"
}
# lines NAME LIMIT ARGS...: the script plays; its last line of output in $WORK/NAME.result.
lines() {
    local name=$1 limit=$2
    shift 2
    timeout 60 python3 "$E2E_DIR/play_lines.py" "$WORK/$name.keys" "$WORK/$name.log" "$limit" \
        "$CRIB" --lines "$@" > "$WORK/$name.result" 2> "$WORK/$name.err"
}
# screen NAME KEYS ARGS...: the screen's game from the keys in a file, its clock sped up; the
# result is the last line of its output.
screen() {
    local name=$1 keys=$2
    shift 2
    TERM=xterm LD_PRELOAD=$FAKETIME_LIB FAKETIME=$FAKETIME_SPEC launch timeout 120 "$CRIB" "$@" \
        < "$keys" > "$WORK/$name.out" 2> "$WORK/$name.err"
    echo $? > "$WORK/$name.status"
    tail -n 1 "$WORK/$name.out" | tr -d '\r' | sed 's/^.*\x1b\[24;1H//' > "$WORK/$name.result"
}
result() { cat "$WORK/$1.result"; }

fresh whole
lines whole 0 --seed 11 --hints || fail "the game in lines: status $?: $(cat "$WORK/whole.err")"
[[ $(result whole) =~ ^(I|You)\ won\ [0-9]+\ to\ [0-9]+ ]] || fail "no result line: $(result whole)"
for said in "Hand 1: " "The turn-up is the " "I play the " "You play the " ", count " "Fifteen 2" \
    "Total " "Right." "Wrong: the count is " "I take " "The count starts again from 0." \
    "Game over: " "Hint: keep "; do
    grep -qF -- "$said" "$WORK/whole.log" || fail "the lines never say \"$said\""
done
grep -qE '^[A-Z][a-z -]+ for (me|you); me [0-9]+, you [0-9]+\.$' "$WORK/whole.log" ||
    fail "no point told with its reason and both scores"
game_keys=$(wc -c < "$WORK/whole.keys")

# The same seed and keys on the screen: the same result.
fresh screen
screen screen "$WORK/whole.keys" --seed 11 --hints
[ "$(cat "$WORK/screen.status")" = 0 ] || fail "the screen's game: $(cat "$WORK/screen.err")"
[ "$(result screen)" = "$(result whole)" ] ||
    fail "the screen's result \"$(result screen)\" is not the lines' \"$(result whole)\""

# Cut off in lines half way, resumed on the screen with the rest of the keys.
half=$((game_keys / 2))
fresh there
lines cut "$half" --seed 11 --hints
[ "$(cat "$WORK/cut.err")" = "crib: input ended" ] || fail "the cut-off game said: $(cat "$WORK/cut.err")"
cmp -s "$WORK/cut.keys" <(head -c "$half" "$WORK/whole.keys") || fail "the cut-off game took other keys"
tail -c +$((half + 1)) "$WORK/whole.keys" > "$WORK/rest.keys"
screen back "$WORK/rest.keys" --hints
[ "$(result back)" = "$(result whole)" ] ||
    fail "resumed on the screen: \"$(result back)\", not \"$(result whole)\""

# Cut off on the screen, resumed in lines: the lines say where the game stands, and it ends
# as it did.
fresh back_again
head -c "$half" "$WORK/whole.keys" > "$WORK/first.keys"
screen first "$WORK/first.keys" --seed 11 --hints
lines again 0 --hints || fail "resumed in lines: status $?: $(cat "$WORK/again.err")"
head -n 1 "$WORK/again.log" | grep -q "^The game goes on where it stopped\.$" ||
    fail "the resumed lines begin: $(head -n 1 "$WORK/again.log")"
[ "$(result again)" = "$(result whole)" ] ||
    fail "resumed in lines: \"$(result again)\", not \"$(result whole)\""
grep -q $'\x1b' "$WORK"/*.log "$WORK"/*.err && fail "an escape byte in the lines"

# No screen without a terminal that can show it: one line, status 1.
for term in unset dumb; do
    fresh "$term"
    if [ "$term" = unset ]; then
        env -u TERM "$CRIB" < /dev/null > "$WORK/term.out" 2> "$WORK/term.err"
    else
        TERM=dumb "$CRIB" < /dev/null > "$WORK/term.out" 2> "$WORK/term.err"
    fi
    status=$?
    [ "$status" = 1 ] || fail "TERM $term: status $status"
    [ "$(wc -l < "$WORK/term.err")" = 1 ] && grep -q -- "--lines plays here" "$WORK/term.err" ||
        fail "TERM $term said: $(cat "$WORK/term.err")"
    [ -s "$WORK/term.out" ] && fail "TERM $term: the game wrote its screen"
done
echo "PASS: whole games in lines, the same results on the screen, resumed across the views"
