# Ctrl-L at a prompt paints the whole screen again over whatever spoilt it, text and
# renditions alike, with the cursor hidden; the prompt never sees it as a key (it is not shown
# again, no wrong-key message), and the next real key is taken as usual. Checked at the first
# discard prompt and at the play prompt; what the game writes is logged (tmux pipe-pane) to
# count the showings of each prompt. Pauses are sped up with libfaketime.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need_fast_clock
export LC_ALL=C.UTF-8

FIRST=$'\e[22;3HENTER FIRST  CARD TO DISCARD (A to F)'
PLAY=$'\e[22;3HWHICH TO PLAY'
shows() { grep -aoF -- "$1" "$WORK/out" | wc -l; }
at() { local line; line=$(pane_text | sed -n "$(($1 + 1))p"); printf '%s' "${line:$(($2 - 1)):$3}"; }

# The pane cell by cell, each with its renditions and colours (bold, reverse, foreground,
# background), the same however the terminal came to show it.
cells() {
    pane_colours | python3 -c '
import re, sys
for line in sys.stdin.read().split("\n")[:24]:
    attrs, cells = {}, []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if not part.startswith("\x1b["):
            cells += [(ch, tuple(sorted(attrs.items()))) for ch in part]
            continue
        codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
        while codes:
            c = codes.pop(0)
            if c == 0: attrs = {}
            elif c in (1, 22): attrs["bold"] = c == 1
            elif c in (7, 27): attrs["reverse"] = c == 7
            elif c in (38, 48):
                n = 2 if codes[0] == 5 else 4
                attrs["fg" if c == 38 else "bg"] = tuple(codes[:n]); codes = codes[n:]
            elif c in (39, 49): attrs["fg" if c == 39 else "bg"] = None
            elif 30 <= c <= 37 or 90 <= c <= 97: attrs["fg"] = c
            elif 40 <= c <= 47 or 100 <= c <= 107: attrs["bg"] = c
    plain = tuple(sorted({"bold": False, "reverse": False, "fg": None, "bg": None}.items()))
    def norm(a):
        d = {"bold": False, "reverse": False, "fg": None, "bg": None}; d.update(dict(a))
        return tuple(sorted(d.items()))
    cells = [(ch, norm(a)) for ch, a in cells]
    while cells and cells[-1] == (" ", plain): cells.pop()
    print(cells)
'
}

# Another program scribbles on the terminal: clears it, writes text, leaves reverse video and
# red on and shows the cursor.
scribble() {
    printf '\033[2J\033[5;5H\033[7;31mSCRIBBLE\033[12;30Hmore\033[?25h' > "$(pane_info '#{pane_tty}')"
    wait_for "SCRIBBLE"
}

# repaint NAME PROMPT KEYS...: Ctrl-L (sent as the tmux keys given) puts back the screen as
# it stood, and the prompt is not shown again.
repaint() {
    local name=$1 prompt=$2 text colours n limit
    shift 2
    text=$(pane_text)
    colours=$(cells)
    n=$(shows "$prompt")
    scribble
    tm send-keys -t e2e "$@"
    limit=$((SECONDS + 10))
    until [ "$(pane_text)" = "$text" ]; do
        [ "$SECONDS" -lt "$limit" ] || fail "$name: Ctrl-L did not paint the screen back"
        sleep 0.05
    done
    [ "$(cells)" = "$colours" ] || fail "$name: the repaint lost renditions or colours"
    [ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "$name: the cursor shows after the repaint"
    sleep 0.3
    [ "$(shows "$prompt")" = "$n" ] || fail "$name: Ctrl-L reached the prompt as a key"
    [ "$(pane_text)" = "$text" ] || fail "$name: the screen changed after the repaint"
}

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
tm pipe-pane -t e2e -o "cat >> '$WORK/out'"
wait_for "ENTER FIRST  CARD TO DISCARD (A to F)" 30
sleep 0.3

repaint "discard prompt" "$FIRST" C-l
repaint "discard prompt, twice" "$FIRST" C-l C-l
# Ctrl-L and a letter in one piece: the repaint, then the letter is taken.
firsts=$(shows "$FIRST")
scribble
tm send-keys -t e2e C-l a
wait_for "RETURN TO ACCEPT"
[ "$(at 21 42 1)" = A ] || fail "the 'a' after Ctrl-L echoed '$(at 21 42 1)', not A"
[ "$(at 4 4 8)" != SCRIBBLE ] || fail "Ctrl-L followed by a letter did not repaint"
[ "$(shows "$FIRST")" = "$firsts" ] || fail "Ctrl-L before a letter reached the prompt as a key"

# On to the play: the box is the computer's, so the user leads.
tm send-keys -t e2e Enter
wait_for "ENTER SECOND CARD"
tm send-keys -t e2e b
wait_for "RETURN TO ACCEPT"
tm send-keys -t e2e Enter
wait_for "RETURN - WILL SEND"
tm send-keys -t e2e Enter
wait_for "PRESS SPACE BAR TO CONTINUE"
tm send-keys -t e2e Space
wait_for "WHICH TO PLAY"
sleep 0.3

invalid=$(shows "INVALID ENTRY")
repaint "play prompt" "$PLAY" C-l
[ "$(shows "INVALID ENTRY")" = "$invalid" ] || fail "the play prompt took Ctrl-L as a wrong key"
tm send-keys -t e2e a
wait_for "PRESS RETURN - OTHERS CANCEL"
[ "$(at 21 35 1)" = A ] || fail "the 'a' after Ctrl-L echoed '$(at 21 35 1)', not A"
[ -e "$WORK/status" ] && fail "the game ended: $(cat "$WORK/stderr")"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" ||
    fail "terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
echo "ok"
