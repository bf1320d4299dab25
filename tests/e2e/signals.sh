# Ctrl-C, Ctrl-\, SIGTERM, SIGHUP and the fatal SIGSEGV and SIGABRT during a key read: the
# terminal settings come back exactly as they were (stty -g before and after, inside the
# pane), the cursor shows again, one line says why the game stopped, and the exit status
# tells the signal (128 + its number).
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

for sig in INT TERM HUP QUIT SEGV ABRT; do
    rm -f "$WORK"/before "$WORK"/after "$WORK"/status
    start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8)"
    wait_for "╚══════"
    pid=$(crib_pid) || fail "no crib process in the pane"
    settings=$(stty -a < "$(pane_info '#{pane_tty}')")
    grep -q -- "-icanon" <<< "$settings" && grep -q -- "-echo " <<< "$settings" &&
        grep -qE "(^| )isig( |$)" <<< "$settings" || fail "$sig: the terminal is not in raw mode with signals: $settings"
    case $sig in
        INT) tm send-keys -t e2e C-c ;;
        QUIT) tm send-keys -t e2e 'C-\' ;;
        *) kill -s "$sig" "$pid" ;;
    esac
    wait_file "$WORK/after"
    want=$((128 + $(kill -l "$sig")))
    [ "$(cat "$WORK/status")" = "$want" ] || fail "$sig: status $(cat "$WORK/status"), not $want"
    cmp -s "$WORK/before" "$WORK/after" ||
        fail "$sig: terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
    [ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "$sig: the cursor is still hidden"
    pane_text | head -1 | grep -q "MY SCORE" || fail "$sig: the board did not stay on the screen"
    case $sig in
        INT) line="crib: interrupted" ;;
        TERM) line="crib: terminated" ;;
        HUP) line="crib: the terminal hung up" ;;
        QUIT) line="crib: quit" ;;
        *) line="crib: stopped by a fault" ;;
    esac
    # (the shell may add its own word on the signal after crib's line)
    [ "$(head -1 "$WORK/stderr")" = "$line" ] || fail "$sig: stderr is \"$(cat "$WORK/stderr")\", not \"$line\""
    tm kill-server
    PANE_STARTED=
done
echo "ok"
