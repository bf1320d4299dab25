# A terminal smaller than 80x24 is refused before anything is drawn: one line on standard
# error that names its size and the size needed, status 1, the terminal left as it was.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

for size in 60x20 79x24 80x23; do
    rm -f "$WORK"/before "$WORK"/after "$WORK"/status "$WORK"/stderr
    start_pane "$size" "$(run_script game LC_ALL=C.UTF-8)"
    wait_file "$WORK/after"
    [ "$(cat "$WORK/status")" = 1 ] || fail "$size: status $(cat "$WORK/status"), not 1"
    [ "$(wc -l < "$WORK/stderr")" = 1 ] || fail "$size: not one line: $(cat "$WORK/stderr")"
    grep -q "$size" "$WORK/stderr" || fail "$size: the message does not name the size: $(cat "$WORK/stderr")"
    grep -q "80x24" "$WORK/stderr" || fail "$size: the message does not name 80x24: $(cat "$WORK/stderr")"
    cmp -s "$WORK/before" "$WORK/after" || fail "$size: the terminal settings changed"
    [ -z "$(pane_text | tr -d ' \n')" ] || fail "$size: something was drawn"
    [ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "$size: the cursor was hidden"
    tm kill-server
    PANE_STARTED=
done
cat "$WORK/stderr"
echo "ok"
