# Odd keys are wrong keys. At the discard prompts an escape sequence of either form (arrows,
# function keys, Home and End, Alt with a key, a mouse report), a UTF-8 character, a bracketed
# paste, a lone Escape, NUL and the other control keys each reach the game as a key that
# chooses nothing: the prompt is shown once more and the screen stays as it was (the terminal
# is sent nothing, since nothing changed). At the second prompt, where the space bar starts
# the discards again, none of them cancels. After each, a real letter is taken, so nothing was
# left half-read; and the same odd key at the letter's "RETURN TO ACCEPT" reaches the game as
# a key: it cancels the letter, and the prompt stands again as before.
#
# Pauses are sped up with libfaketime.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need_fast_clock
export LC_ALL=C.UTF-8

ACCEPT='RETURN TO ACCEPT'

# The odd keys, each as how tmux sends it: a key name, raw bytes in hex, literal text or a
# bracketed paste.
ODD=(
    "key|Up" "key|Down" "key|Left" "key|Right" "key|F1" "key|F5" "key|F12" "key|Home"
    "key|End" "key|PPage" "key|NPage" "key|IC" "key|DC" "key|C-Up" "key|S-Right"
    "key|M-a" "key|M-A" "key|M-b" "key|M-Enter" "key|M-Space" "key|M-Up" "key|Escape"
    "hex|1b 5b 41"                   # ESC [ A
    "hex|1b 4f 41"                   # ESC O A: an arrow in application mode
    "hex|1b 4f 50"                   # ESC O P: F1
    "hex|1b 4f 31 3b 35 50"          # ESC O 1 ; 5 P: Ctrl-F1
    "hex|1b 5b 31 35 7e"             # ESC [ 1 5 ~: F5
    "hex|1b 5b 31 3b 35 43"          # ESC [ 1 ; 5 C: Ctrl-Right
    "hex|1b 5b 5b 41"                # ESC [ [ A: F1 on the Linux console
    "hex|1b 1b 5b 41"                # ESC ESC [ A: Alt-Up
    "hex|1b 61"                      # ESC a: Alt-a
    "hex|1b 5b 3c 30 3b 31 30 3b 35 4d"  # a mouse report
    "hex|c3 a9"                      # é
    "lit|é" "lit|♥" "lit|€" "lit|🂡"
    "paste|a"$'\r' "paste|ab"$'\r\r' "paste| a"$'\r' "paste|"$'\e[A'"a"
    "key|C-@" "key|C-a" "key|C-b" "key|C-d" "key|C-e" "key|C-g" "key|C-h" "key|Tab"
    "key|C-j" "key|C-k" "key|C-n" "key|C-o" "key|C-p" "key|C-q" "key|C-r" "key|C-s"
    "key|C-t" "key|C-u" "key|C-v" "key|C-w" "key|C-x" "key|C-y" "key|BSpace" "key|Enter"
    "hex|1d" "hex|1e" "hex|1f"       # Ctrl-], Ctrl-^, Ctrl-_
)


press() {  # HOW WHAT
    case $1 in
        key) tm send-keys -t e2e "$2" ;;
        hex) tm send-keys -t e2e -H $2 ;;
        lit) tm send-keys -t e2e -l -- "$2" ;;
        paste) tm set-buffer -b odd -- "$2" && tm paste-buffer -p -d -b odd -t e2e ;;
    esac
}

# The text at a row (from 0) and column (from 1) of the pane.
at() { local line; line=$(pane_text | sed -n "$(($1 + 1))p"); printf '%s' "${line:$(($2 - 1)):$3}"; }

# until_screen TEXT SECONDS MESSAGE: waits until the pane shows exactly TEXT.
until_screen() {
    local limit=$((SECONDS + $2))
    until [ "$(pane_text)" = "$1" ]; do
        [ "$SECONDS" -lt "$limit" ] || fail "$3"
        sleep 0.02
    done
}

# odd_keys NAME LETTER: every odd key at the prompt on the screen, which LETTER answers with
# its card's letter (upper case) and "RETURN TO ACCEPT".
odd_keys() {
    local name=$1 letter=$2 base entry how what key
    base=$(pane_text)
    for entry in "${ODD[@]}"; do
        how=${entry%%|*}
        what=${entry#*|}
        key="$how $(printf '%q' "$what")"
        press "$how" "$what" || fail "$name: tmux could not send $key"
        sleep 0.15  # more than a lone Escape's time-out: the key has reached the game
        [ "$(pane_text)" = "$base" ] || fail "$name: the screen changed after $key"
        tm send-keys -t e2e "$letter"
        wait_for "$ACCEPT"
        [ "$(at 21 42 1)" = "${letter^^}" ] ||
            fail "$name: the letter after $key echoed '$(at 21 42 1)', not ${letter^^}"
        # RETURN would take the letter: any other key, once more, cancels it.
        [ "$entry" = "key|Enter" ] && entry="lit|x"
        how=${entry%%|*}
        what=${entry#*|}
        press "$how" "$what" || fail "$name: tmux could not send $key"
        until_screen "$base" 10 "$name: at RETURN TO ACCEPT, $key did not cancel the letter"
    done
}

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
wait_for "ENTER FIRST  CARD TO DISCARD (A to F)" 30
sleep 0.3

# The first prompt.
odd_keys "first prompt" a
tm send-keys -t e2e a
wait_for "$ACCEPT"
[ "$(at 21 42 1)" = A ] || fail "a real 'a' after the odd keys echoed '$(at 21 42 1)', not A"
tm send-keys -t e2e Enter
wait_for "ENTER SECOND CARD TO DISCARD (B to F)"
sleep 0.3

# The second prompt: no odd key cancels (that would show the first prompt and six cards).
odd_keys "second prompt" b
pane_text | grep -qF "ENTER SECOND CARD TO DISCARD" || fail "an odd key at the second prompt cancelled the discards"
[ -z "$(at 9 1 11 | tr -d ' ')" ] || fail "the first card chosen came back"
tm send-keys -t e2e b
wait_for "$ACCEPT"
[ "$(at 21 42 1)" = B ] || fail "a real 'b' after the odd keys echoed '$(at 21 42 1)', not B"
[ -e "$WORK/status" ] && fail "the game ended: $(cat "$WORK/stderr")"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" ||
    fail "terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
tm kill-server
PANE_STARTED=

# Without a terminal: the same kinds of key through a pipe, read one byte at a time, are keys
# that choose nothing. A lone Escape is written alone once the prompt stands, and is a key
# once its time-out has passed; the rest follows together, then a letter, which is taken.
# What the game wrote is shown in a pane of its own, to read the screen it made.
# The bytes as a printf format (a shell string cannot hold the NUL).
rest='\e[A\eOB\e[15~\e[1;5C\e[[A\eOP\ea\e\e[D\e[200~a\r\e[201~\e[<0;3;4M\xc3\xa9\xe2\x99\xa5\x00\x01\x04\x7f'
for locale in C.UTF-8 C; do
    bytes=$rest
    if [ "$locale" = C ]; then  # without UTF-8 the two characters are two bytes each: left out
        bytes=${rest/'\xc3\xa9\xe2\x99\xa5'/}
    fi
    rm -f "$WORK/piped"
    {
        for _ in $(seq 100); do grep -qaF "ENTER FIRST" "$WORK/piped" && break; sleep 0.05; done
        printf '\e'
        sleep 0.5
        printf "$bytes"
        printf 'b'
    } | launch env LC_ALL="$locale" LD_PRELOAD="$FAKETIME_LIB" FAKETIME="$FAKETIME_SPEC" "$CRIB" > "$WORK/piped" 2> "$WORK/err"
    status=$?
    [ "$status" = 1 ] && [ "$(cat "$WORK/err")" = "crib: input ended" ] ||
        fail "$locale, piped: status $status, $(cat "$WORK/err")"
    start_pane 80x24 "cat '$WORK/piped'; sleep 600"
    wait_for "MY SCORE"
    sleep 0.2
    [ "$(at 21 42 1)" = B ] && pane_text | grep -qF "$ACCEPT" ||
        fail "$locale, piped: the B that followed was not taken: $(pane_text | sed -n 22p)"
    [ -n "$(at 9 1 11 | tr -d ' ')" ] || fail "$locale, piped: the cards are not all there"
    tm kill-server
    PANE_STARTED=
done
echo "ok"
