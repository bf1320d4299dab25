# Resizing during a game: too small a window shows a one-line notice in place of the game
# and keys typed blind are dropped; once the window is large enough again the whole screen
# is painted back as it was.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8)"
wait_for "╚══════"
before=$(wait_still) || fail "the screen never came to rest"

# wait_screen TEXT: until the pane shows exactly TEXT.
wait_screen() {
    local limit=$((SECONDS + 10))
    until [ "$(pane_text)" = "$1" ]; do
        [ "$SECONDS" -lt "$limit" ] || fail "the screen was not painted back whole"
        sleep 0.1
    done
}

tm resize-window -t e2e -x 60 -y 20
wait_for "crib needs 80x24; this window is 60x20"
[ "$(pane_text | grep -c .)" = 1 ] || fail "more than the notice on a small window"
tm send-keys -t e2e a   # dropped: the start-up would take it and end, a prompt would show it
sleep 0.3

tm resize-window -t e2e -x 80 -y 24
wait_screen "$before"
[ -e "$WORK/status" ] && fail "a key typed while the window was too small reached the game"

tm resize-window -t e2e -x 79 -y 24
wait_for "crib needs 80x24; this window is 79x24"
tm resize-window -t e2e -x 100 -y 30
limit=$((SECONDS + 10))
until [ "$(pane_text | head -24 | sed 's/ *$//')" = "$(sed 's/ *$//' <<< "$before")" ]; do
    [ "$SECONDS" -lt "$limit" ] || fail "the screen was not painted back in a larger window"
    sleep 0.1
done
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the repaint showed the cursor"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
echo "ok"
