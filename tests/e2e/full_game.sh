# A whole game of the built binary in tmux at 80x24, the clock fixed and the pauses sped up by
# libfaketime, played by a script that reads the screen and answers every prompt, to GAME OVER.
# Checks the final screen, the exit status and that the terminal settings are as before.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need python3 python3
need_fast_clock

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
# In the background, so that a signal to the test is taken at once, not after the game.
python3 "$E2E_DIR/play_game.py" "$SOCKET" "$WORK/final.txt" e2e &
wait $! || fail "the game did not reach GAME OVER"
wait_file "$WORK/after"
[ "$(cat "$WORK/status")" = 0 ] || fail "exit status $(cat "$WORK/status"), not 0: $(cat "$WORK/stderr")"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed: $(cat "$WORK/before") / $(cat "$WORK/after")"
grep -q "GAME OVER" "$WORK/final.txt" || fail "no GAME OVER on the final screen"
echo "PASS: a whole game to GAME OVER"
