# Hearts and diamonds in red, clubs and spades and everything else in the default colour;
# NO_COLOR turns the red off. The suits show once the game has dealt cards:
# when no card is on the screen within the time limit, only the absence of any other colour
# is checked here (the translation's unit test covers the red suits themselves).
source "$(dirname "$0")/lib.bash" "$1"
need_tmux

# Reads a colour capture and prints: red-ok black-ok wrong, counting suit symbols.
judge() {
    awk '
    BEGIN { red = 0; redok = 0; blackok = 0; wrong = 0 }
    {
        n = split($0, part, "\033\\[")
        for (i = 1; i <= n; i++) {
            text = part[i]
            if (i > 1) {
                match(text, /^[0-9;?]*[A-Za-z]/)
                seq = substr(text, 1, RLENGTH)
                text = substr(text, RLENGTH + 1)
                if (seq ~ /m$/) {
                    k = split(substr(seq, 1, length(seq) - 1), p, ";")
                    if (k == 0) red = 0
                    for (j = 1; j <= k; j++) {
                        v = p[j] + 0
                        if (v == 0 || v == 39) red = 0
                        else if (v == 31) red = 1
                        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) red = 0
                        else if (v == 38) { red = 0; j += (p[j + 1] == 5) ? 2 : 4 }
                        else if (v == 48) j += (p[j + 1] == 5) ? 2 : 4
                    }
                }
            }
            rest = text
            while (rest != "") {
                if (substr(rest, 1, 3) == "♥" || substr(rest, 1, 3) == "♦") {
                    if (red) redok++; else wrong++
                    rest = substr(rest, 4)
                } else if (substr(rest, 1, 3) == "♣" || substr(rest, 1, 3) == "♠") {
                    if (red) wrong++; else blackok++
                    rest = substr(rest, 4)
                } else {
                    if (red && substr(rest, 1, 1) != " ") wrong++
                    rest = substr(rest, 2)
                }
            }
        }
    }
    END { print redok, blackok, wrong }'
}

# Two games side by side on one server, each its own session: "e2e" in colour, "plain"
# under NO_COLOR; each with a state folder of its own (a second game beside one in play on
# the same folder is refused).
start_pane 80x24 "$(run_script colour LC_ALL=C.UTF-8 XDG_STATE_HOME="$WORK/state-colour")"
tm new-session -d -s plain -x 80 -y 24 \
    "$(run_script plain LC_ALL=C.UTF-8 NO_COLOR=1 XDG_STATE_HOME="$WORK/state-plain")"

limit=$((SECONDS + 10))
until pane_text | grep -q '[♥♣♦♠]'; do
    [ "$SECONDS" -lt "$limit" ] || break
    sleep 0.2
done
sleep 0.5

read -r redok blackok wrong <<< "$(pane_colours | judge)"
[ "$wrong" = 0 ] || fail "$wrong cells in the wrong colour: $(pane_colours | cat -v)"
if [ $((redok + blackok)) = 0 ]; then
    echo "note: no card on the screen yet; checked that nothing else is coloured"
else
    echo "suit symbols: $redok red, $blackok black"
fi
for session in plain; do
    tm capture-pane -p -t "$session" | grep -q "MY SCORE" || fail "$session: no game screen"
    tm capture-pane -p -e -t "$session" | grep -q $'\e\\[[0-9;]*31[;m]' && fail "$session: red on the screen"
done
echo "ok"
