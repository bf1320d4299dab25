# A game that cannot be saved still plays: with no home, with a state folder that cannot be
# written, and with a file-size limit that stops the journal in its first lines. The keys come
# from a pipe, the game takes them, and at the end, after "crib: input ended", one line says
# why the game could not be saved; an earlier journal is never harmed.
source "$(dirname "$0")/lib.bash" "$1"

# Wrong keys first, enough to pass a limit of a few blocks; then the discards and the cut.
keys() {
    printf 'Z%.0s' $(seq 400)
    printf 'A\rB\r\r  '
}

# run NAME ENV...: crib on the piped keys; its status and standard error in $WORK.
run() {
    local name=$1
    shift
    keys | launch env "$@" LC_ALL=C.UTF-8 "$CRIB" > "$WORK/$name.out" 2> "$WORK/$name.err"
    echo $? > "$WORK/$name.status"
}

check() {
    local name=$1 why=$2
    [ "$(cat "$WORK/$name.status")" = 1 ] || fail "$name: status $(cat "$WORK/$name.status")"
    grep -qx "crib: input ended" "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
    grep -q "^crib: the game could not be saved: .*$why" "$WORK/$name.err" ||
        fail "$name: no line on what could not be saved: $(cat "$WORK/$name.err")"
    # The game played: the discards were taken and the cut came.
    grep -qa "PRESS SPACE BAR TO CONTINUE" "$WORK/$name.out" || fail "$name: the game did not play"
}

run nohome -u HOME -u XDG_STATE_HOME -u XDG_DATA_HOME
check nohome "HOME"

mkdir -p "$WORK/ro/crib"
echo "an earlier game" > "$WORK/ro/crib/game-20260101-000000-1.journal.damaged"
chmod 555 "$WORK/ro/crib"
if [ "$(id -u)" = 0 ]; then
    # root writes anywhere: a user without rights runs the game.
    need runuser runuser
    chmod 755 "$WORK" "$WORK/ro"
    keys | launch runuser -u nobody -- env LC_ALL=C.UTF-8 HOME="$WORK/ro" XDG_STATE_HOME="$WORK/ro" \
        "$CRIB" > "$WORK/ro.out" 2> "$WORK/ro.err"
    echo $? > "$WORK/ro.status"
else
    run ro XDG_STATE_HOME="$WORK/ro"
fi
check ro "ermission denied"
[ "$(cat "$WORK/ro/crib/game-20260101-000000-1.journal.damaged")" = "an earlier game" ] ||
    fail "the earlier file was harmed"

# A file-size limit of one block for crib alone (its screen goes to a pipe): the journal's
# header fits, its records soon do not.
keys | launch sh -c 'ulimit -f 1; exec env "$@"' sh XDG_STATE_HOME="$WORK/full" LC_ALL=C.UTF-8 \
    "$CRIB" 2> "$WORK/full.err" | cat > "$WORK/full.out"
echo "${PIPESTATUS[1]}" > "$WORK/full.status"
check full "File too large"
echo "PASS: without a home, in a folder it may not write and past a file-size limit the game plays and says why it was not saved"
