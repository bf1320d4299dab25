# Ctrl-L paints the whole screen again over whatever spoilt it, and is not a key for the
# game (the start-up screen would take any key and end).
source "$(dirname "$0")/common.bash" "$1"
need_tmux

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8)"
wait_for "╚══════"
before=$(wait_still) || fail "the screen never came to rest"

# Another program scribbles on the terminal.
printf '\033[2J\033[5;5HSCRIBBLE\033[12;30Hmore\033[?25h' > "$(pane_info '#{pane_tty}')"
wait_for "SCRIBBLE"

tm send-keys -t e2e C-l
limit=$((SECONDS + 10))
until [ "$(pane_text)" = "$before" ]; do
    [ "$SECONDS" -lt "$limit" ] || fail "Ctrl-L did not paint the screen back"
    sleep 0.1
done
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the cursor shows after the repaint"
sleep 0.3
[ -e "$WORK/status" ] && fail "Ctrl-L reached the game as a key"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
echo "ok"
