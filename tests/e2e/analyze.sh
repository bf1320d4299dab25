# crib --analyze: a position written on the command line, answered on standard output with
# status 0 and no game started (no terminal, no saved game); a position that cannot be, named
# on standard error with the usage and status 2. The rules are the config file's.
source "$(dirname "$0")/lib.bash" "$1"

"$CRIB" --analyze 5H 5S JD 4C 6D KS --box mine < /dev/null > "$WORK/out" 2> "$WORK/err" ||
    fail "a keep: status $?: $(cat "$WORK/err")"
[ -s "$WORK/err" ] && fail "a keep wrote to stderr: $(cat "$WORK/err")"
[ "$(wc -l < "$WORK/out")" = 17 ] || fail "a keep: not a heading and 15 keeps: $(cat "$WORK/out")"
grep -q "^House rules, to 121, your box" "$WORK/out" || fail "a keep: $(head -1 "$WORK/out")"
grep -q "^4C 5H 5S 6D   JD KS " "$WORK/out" || fail "a keep: the best is not first"
[ -z "$(find "$WORK/home" -type f)" ] || fail "the analyser wrote $(find "$WORK/home" -type f)"

"$CRIB" --analyze 5h 4c --turn-up 3c --play kd 5s 9h go --box theirs --json < /dev/null \
    > "$WORK/out" 2> "$WORK/err" || fail "a play: status $?: $(cat "$WORK/err")"
grep -q '^{"position":"play",.*"cards":\[{"card":"4C",' "$WORK/out" ||
    fail "a play in JSON: $(cat "$WORK/out")"

mkdir -p "$XDG_CONFIG_HOME/crib"
echo "rules = standard" > "$XDG_CONFIG_HOME/crib/config"
"$CRIB" --analyze 5H 5S JD 4C 6D KS --box theirs > "$WORK/out" 2> "$WORK/err" ||
    fail "with a config: status $?"
grep -q "^Standard rules, to 121, their box" "$WORK/out" || fail "the config's rules: $(head -1 "$WORK/out")"
"$CRIB" --analyze 5H 5S JD 4C 6D KS --box theirs --house > "$WORK/out" 2> "$WORK/err" ||
    fail "--house: status $?"
grep -q "^House rules" "$WORK/out" || fail "--house over the config: $(head -1 "$WORK/out")"

for args in "5H 5S JD 4C 6D ZZ --box mine" "5H 5S JD 4C 6D 5H --box mine" "5H 5S JD 4C 6D KS" \
    "5H 4C --turn-up 3C --play KD 5S 9H 8D --box theirs" "5H 5S JD 4C 6D KS --box mine --seed 3"; do
    # shellcheck disable=SC2086
    "$CRIB" --analyze $args < /dev/null > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" = 2 ] || fail "'$args': status $status, not 2"
    [ -s "$WORK/out" ] && fail "'$args' wrote to stdout"
    grep -q "^crib: --analyze: " "$WORK/err" || fail "'$args': no reason: $(cat "$WORK/err")"
    grep -q "^usage: crib --analyze" "$WORK/err" || fail "'$args': no usage: $(cat "$WORK/err")"
done
echo "ok"
