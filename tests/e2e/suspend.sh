# Ctrl-Z under an interactive shell: the game stops with the terminal given back as it was
# (settings, cursor), and after fg it takes raw mode again and paints the whole screen.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
command -v bash >/dev/null || fail "no bash"

start_pane 80x24 "env PS1='prompt\$ ' LC_ALL=C.UTF-8 bash --norc --noprofile -i"
wait_for 'prompt$'
tm send-keys -t e2e "cd '$WORK' && stty -g > before && '$CRIB'" Enter
wait_for "╚══════"
game=$(wait_still) || fail "the screen never came to rest"

tm send-keys -t e2e C-z
wait_for "Stopped"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while the game is stopped"
tm send-keys -t e2e "stty -g > during" Enter
wait_file "$WORK/during"
cmp -s "$WORK/before" "$WORK/during" || fail "the shell got other terminal settings while stopped"

tm send-keys -t e2e "fg" Enter
limit=$((SECONDS + 10))
until [ "$(pane_text)" = "$game" ]; do
    [ "$SECONDS" -lt "$limit" ] || fail "after fg the screen was not painted back whole"
    sleep 0.1
done
stty -a < "$(pane_info '#{pane_tty}')" | grep -q -- "-icanon" || fail "no raw mode after fg"
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the cursor shows after fg"

# Stopped and continued twice more: each time the same.
for round in 1 2; do
    tm send-keys -t e2e C-z
    wait_for "Stopped"
    tm send-keys -t e2e "clear; fg" Enter
    limit=$((SECONDS + 10))
    until [ "$(pane_text)" = "$game" ]; do
        [ "$SECONDS" -lt "$limit" ] || fail "round $round: the screen was not painted back"
        sleep 0.1
    done
done

tm send-keys -t e2e C-c
wait_for 'prompt$'
tm send-keys -t e2e "stty -g > after" Enter
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed after the game"
echo "ok"
