# The end of input ends the game at once, from a file, a closed or an empty pipe: "crib: input
# ended" on standard error, status 1. Keys from a file are read one byte at a time, so what
# follows the keys the game read stays in the file for the next reader.
source "$(dirname "$0")/lib.bash" "$1"

check_ended() {  # NAME: checks $WORK/out, $WORK/err, $status and $elapsed
    [ "$status" = 1 ] || fail "$1: status $status, not 1"
    [ "$(cat "$WORK/err")" = "crib: input ended" ] || fail "$1: stderr was: $(cat "$WORK/err")"
    [ "$elapsed" -lt 2000 ] || fail "$1: took $elapsed ms"
    grep -q "MY SCORE" "$WORK/out" || fail "$1: the screen was not written before the end"
}

run() {  # runs crib with the redirections given, sets status and elapsed (ms)
    local t0=$(date +%s%N)
    timeout 10 "$@"
    status=$?
    elapsed=$((($(date +%s%N) - t0) / 1000000))
}

run sh -c "'$CRIB' < /dev/null > '$WORK/out' 2> '$WORK/err'"
check_ended "from /dev/null"

run sh -c "printf '' | '$CRIB' > '$WORK/out' 2> '$WORK/err'"
check_ended "from an empty pipe"

run sh -c "'$CRIB' <&- > '$WORK/out' 2> '$WORK/err'"
check_ended "with standard input closed"

# A pipe that runs dry only later: the writer waits, then goes away.
run sh -c "(sleep 0.3) | '$CRIB' > '$WORK/out' 2> '$WORK/err'"
[ "$elapsed" -ge 250 ] || fail "the game did not wait for the pipe ($elapsed ms)"
elapsed=0
check_ended "from a pipe that closes later"

# The output ends with the terminal put back: renditions off,
# the cursor shown and parked below the layout.
tail -c 20 "$WORK/out" | grep -q $'\e\\[0m\e\\[?25h\e\\[24;1H$' || fail "the output does not end with the restore"

# One byte read per key: the rest of the file is left for whoever reads next.
printf 'xyz' > "$WORK/keys"
{ timeout 10 "$CRIB" > /dev/null 2>&1; cat > "$WORK/rest"; } < "$WORK/keys"
keys_read=$((3 - $(wc -c < "$WORK/rest")))
[ "$keys_read" -ge 1 ] || fail "no key was read from the file"
[ "$(cat "$WORK/rest")" = "$(printf 'xyz' | tail -c $((3 - keys_read)))" ] ||
    fail "crib took more than its keys from the file"
echo "ok"
