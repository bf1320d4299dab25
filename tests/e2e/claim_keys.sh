# No claim typed by accident: the claim's prompt and its confirmation take only keys pressed
# once they are shown. In tmux, with the pauses sped up by libfaketime, a script plays two
# hands and types each claim ahead of its prompt: a second RETURN after the last card of the
# play, a RETURN typed with the two digits of a claim, digits typed while the game draws the
# cards. Each is dropped: the prompt (or the confirmation) waits, and the claim typed after it
# is the one taken (claim_keys.py).
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need python3 python3
need_fast_clock

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
# In the background, so that a signal to the test is taken at once.
python3 "$E2E_DIR/claim_keys.py" "$SOCKET" e2e "$WORK/keys.log" &
wait $! || { cat "$WORK/keys.log"; fail "a key typed ahead of a claim's prompt was taken"; }
[ -e "$WORK/status" ] && fail "the game ended: $(cat "$WORK/stderr")"
tm send-keys -t e2e C-c
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" ||
    fail "terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
echo "PASS: keys typed ahead of a claim are dropped"
