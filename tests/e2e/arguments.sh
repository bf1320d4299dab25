# The command line: --help and --version on standard output with status 0; anything else is
# refused with the usage on standard error and status 2, before the terminal is touched.
source "$(dirname "$0")/lib.bash" "$1"

out=$("$CRIB" --help 2> "$WORK/err") || fail "--help: status $?"
[ -s "$WORK/err" ] && fail "--help wrote to stderr"
for word in cribbage 121 "A to F" RETURN SPACE Ctrl-L Ctrl-Z 80 24; do
    grep -qF -- "$word" <<< "$out" || fail "--help does not mention $word"
done

# Within one screen of 80 by 24, the usage first.
[ "$(wc -l <<< "$out")" -le 23 ] || fail "--help takes $(wc -l <<< "$out") lines"
[ "$(awk '{ if (length($0) > n) n = length($0) } END { print n }' <<< "$out")" -le 80 ] ||
    fail "--help has a line wider than 80 columns"
[[ $out == usage:\ crib* ]] || fail "--help does not begin with the usage"
for word in --new --resume --seed --standard --short --pace --fair --level --hints --stats --games --review; do
    grep -q -- "^  $word " <<< "$out" || fail "--help has no line for $word"
done

out=$("$CRIB" --version) || fail "--version: status $?"
[[ $out =~ ^crib\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

for args in "--bogus" "-x" "extra words" "--help --version" "--version x" "--seed" "--seed -3" \
    "--seed 4294967296" "--pace" "--pace quick" "--short=1" "--stats --review" "--level" \
    "--level hard" "--stats --seed 3" "--review --hints" "--stats --new" "--help --standard" \
    "--seed 1 --seed 1" "--fair --fair" "--pace fast --pace=slow" "--resume" "--games x" \
    "--games --stats" "--resume g --new" "--resume g --seed 4" "--resume g --short" \
    "--games --hints" "--resume g --resume g"; do
    # shellcheck disable=SC2086
    "$CRIB" $args < /dev/null > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" = 2 ] || fail "'$args': status $status, not 2"
    [ -s "$WORK/out" ] && fail "'$args' wrote to stdout"
    grep -q "^usage: crib" "$WORK/err" || fail "'$args': no usage on stderr: $(cat "$WORK/err")"
done

# Accepted: each starts a game, which ends with its input (status 1), or reads the results.
for args in "--level strong --fair" "--level=normal --pace=fast" "--new --seed 3 --hints" \
    "--standard --short --level strong"; do
    fresh_state  # a state folder of its own: no game of another case to set aside
    # shellcheck disable=SC2086
    "$CRIB" $args < /dev/null > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" = 1 ] || fail "'$args': status $status, not 1: $(cat "$WORK/err")"
    [ "$(cat "$WORK/err")" = "crib: input ended" ] || fail "'$args': stderr: $(cat "$WORK/err")"
done
"$CRIB" --stats > "$WORK/out" 2> "$WORK/err" || fail "--stats: status $?"
"$CRIB" --games > "$WORK/out" 2> "$WORK/err" || fail "--games: status $?"
grep -q "^game-.*  began .*  you 0, me 0  to 61, standard rules, keep fair, level strong$" "$WORK/out" ||
    fail "--games: $(cat "$WORK/out")"
fresh_state
"$CRIB" --games > "$WORK/out" 2> "$WORK/err" || fail "--games: status $?"
[ "$(cat "$WORK/out")" = "No unfinished game." ] || fail "--games with none: $(cat "$WORK/out")"

# A journal whose option line does not read as a term: no review on other terms, status 1.
head='crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\noption rules house\n'
printf "${head}option length 61\nseed 7\n" > "$WORK/good.journal"
"$CRIB" --review "$WORK/good.journal" > "$WORK/out" 2> "$WORK/err" ||
    fail "--review of a good journal: status $?: $(cat "$WORK/err")"
grep -q "house rules, to 61:" "$WORK/out" || fail "--review of a good journal: $(cat "$WORK/out")"
printf "${head}option length 6l\nseed 7\n" > "$WORK/damaged.journal"
"$CRIB" --review "$WORK/damaged.journal" > "$WORK/out" 2> "$WORK/err"
status=$?
[ "$status" = 1 ] || fail "--review of a damaged term: status $status, not 1"
[ -s "$WORK/out" ] && fail "--review of a damaged term wrote a review: $(cat "$WORK/out")"
[ "$(cat "$WORK/err")" = "crib: $WORK/damaged.journal cannot be reviewed: its terms cannot be read: option length 6l" ] ||
    fail "--review of a damaged term said: $(cat "$WORK/err")"
echo "ok"
