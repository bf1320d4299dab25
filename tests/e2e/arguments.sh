# The command line: --help and --version on standard output with status 0; anything else is
# refused with the usage on standard error and status 2, before the terminal is touched.
source "$(dirname "$0")/lib.bash" "$1"

out=$("$CRIB" --help 2> "$WORK/err") || fail "--help: status $?"
[ -s "$WORK/err" ] && fail "--help wrote to stderr"
for word in cribbage 121 "A to F" RETURN SPACE Ctrl-L Ctrl-Z 80 24; do
    grep -qF -- "$word" <<< "$out" || fail "--help does not mention $word"
done

out=$("$CRIB" --version) || fail "--version: status $?"
[[ $out =~ ^crib\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

for args in "--bogus" "-x" "extra words" "--help --version" "--version x" "--seed" "--seed -3" \
    "--seed 4294967296" "--pace" "--pace quick" "--short=1" "--stats --review"; do
    # shellcheck disable=SC2086
    "$CRIB" $args < /dev/null > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" = 2 ] || fail "'$args': status $status, not 2"
    [ -s "$WORK/out" ] && fail "'$args' wrote to stdout"
    grep -q "^usage: crib" "$WORK/err" || fail "'$args': no usage on stderr: $(cat "$WORK/err")"
done
echo "ok"
