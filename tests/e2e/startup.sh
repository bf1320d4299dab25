# The start-up screen in an 80x24 terminal: headings, the board box with its holes, the
# message frame, all in UTF-8; the cursor hidden while the game runs. Ctrl-C then ends the
# game with the board left on the screen, the cursor shown again below the layout.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8)"
wait_for "MY SCORE"
wait_for "╚══════"
screen=$(pane_text)
row() { sed -n "$(($1 + 1))p" <<< "$screen"; }

[[ $(row 0) == "MY SCORE"*"YOUR SCORE"*"BOX"*"CARDS IN MY HAND"* ]] || fail "heading row"
[[ $(row 1) == "┌"*"┐" ]] || fail "top of the board box: $(row 1)"
[[ $(row 7) == "└"*"┘" ]] || fail "bottom of the board box: $(row 7)"
[[ $(row 2) == "│    · · · · ·  · · · · ·"* ]] || fail "holes of the first row: $(row 2)"
[[ $(row 20) == "╔"*"╗" ]] || fail "top of the message frame: $(row 20)"
[[ $(row 21) == "║"*"║" ]] || fail "sides of the message frame: $(row 21)"
[[ $(row 22) == "╚"*"╝" ]] || fail "bottom of the message frame: $(row 22)"
[ "${#screen}" -gt 0 ] || fail "empty screen"
# Every frame line is exactly as wide as the layout says: one column per glyph.
[ "$(row 1 | wc -m)" -eq 76 ] || fail "board box is $(row 1 | wc -m) columns, not 75"
[ "$(row 20 | wc -m)" -eq 73 ] || fail "message frame is not 72 columns"
# The heading is in reverse video.
pane_colours | head -1 | grep -q $'\e\\[7mMY SCORE' || fail "the heading is not in reverse video"
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the cursor shows during the game"
[ "$(pane_info '#{alternate_on}')" = 0 ] || fail "the game uses the alternate screen"

tm send-keys -t e2e C-c
wait_file "$WORK/status"
[ "$(cat "$WORK/status")" = 130 ] || fail "Ctrl-C: status $(cat "$WORK/status"), not 130"
wait_file "$WORK/after"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden after the game"
[ "$(pane_info '#{cursor_y}')" = 23 ] || fail "the cursor is on row $(pane_info '#{cursor_y}'), not below the layout"
pane_text | head -1 | grep -q "MY SCORE" || fail "the board did not stay on the screen"
echo "ok"
