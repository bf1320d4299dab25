# A whole game of the built binary in tmux at 80x24, the clock fixed and the pauses sped up by
# faketime, played by a script that reads the screen and answers every prompt, to GAME OVER.
# Checks the final screen, the exit status and that the terminal settings are as before.
source "$(dirname "$0")/lib.bash"
command -v faketime >/dev/null || { echo "SKIP: faketime is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
"$CRIB" --version >/dev/null 2>&1 || { echo "SKIP: this build has no terminal host"; exit 77; }

start_pane 80 24 "stty -g > $WORK/before; faketime -f '@2026-12-22 10:20:30 x40' '$CRIB'; echo \$? > $WORK/rc; stty -g > $WORK/after"
python3 "$(dirname "$0")/play_game.py" "$SOCK" "$WORK/final.txt" || fail "the game did not reach GAME OVER"
for _ in $(seq 100); do [ -s "$WORK/after" ] && break; sleep 0.1; done
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit status $(cat "$WORK/rc"), not 0"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed: $(cat "$WORK/before") / $(cat "$WORK/after")"
grep -q "GAME OVER" "$WORK/final.txt" || fail "no GAME OVER on the final screen"
echo "PASS: a whole game to GAME OVER"
