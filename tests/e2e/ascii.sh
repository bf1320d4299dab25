# Under a locale that is not UTF-8 the screen is plain ASCII: + - | for the frames, . for the
# holes, and not one byte above 127; the columns are the same as in UTF-8.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

start_pane 80x24 "$(run_script game LANG=C.UTF-8 LC_ALL=C)"
wait_for "MY SCORE"
wait_for "+----------------------------------------------------------------------+"
screen=$(pane_text)
row() { sed -n "$(($1 + 1))p" <<< "$screen"; }

[ "$(row 1)" = "+$(printf '%073d' 0 | tr 0 -)+" ] || fail "top of the board box: $(row 1)"
[[ $(row 2) == "|    . . . . .  . . . . .  . . . . ."*"|" ]] || fail "holes: $(row 2)"
[ "$(row 20)" = "+$(printf '%070d' 0 | tr 0 -)+" ] || fail "top of the message frame: $(row 20)"
[[ $(row 21) == "|"*"|" ]] && [ "${#screen}" -gt 0 ] || fail "sides of the message frame: $(row 21)"
LC_ALL=C grep -q '[^ -~]' <<< "$screen" && fail "a byte outside printable ASCII is on the screen"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
echo "ok"
