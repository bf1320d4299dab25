# The coach at a real terminal. With hints on (here from the config file) "HINTS" and
# "KEY ?" stand right of the message frame. '?' at the first discard prompt puts the best keep
# on the row below the cards, the prompt standing as it was; the next key takes the hint away
# and is the answer. In the play '?' names the card to play and what each card is worth, and
# after a letter the card picked; RETURN then plays the card picked.
#
# Pauses are sped up with libfaketime.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need_fast_clock

mkdir -p "$XDG_CONFIG_HOME/crib"
printf 'hints = on\n' > "$XDG_CONFIG_HOME/crib/config"

# The text at a row (from 0) and column (from 1) of the pane.
at() { local line; line=$(pane_text | sed -n "$(($1 + 1))p"); printf '%s' "${line:$(($2 - 1)):$3}"; }
hint_row_blank() { [ -z "$(at 19 1 80 | tr -d ' ')" ]; }

start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
wait_for "ENTER FIRST  CARD TO DISCARD (A to F)" 30
sleep 0.3
[ "$(at 21 74 5)" = HINTS ] && [ "$(at 22 74 5)" = "KEY ?" ] ||
    fail "no note beside the message frame that hints are on: '$(at 21 74 5)' '$(at 22 74 5)'"
hint_row_blank || fail "row 19 is not blank before the hint: $(at 19 1 80)"

# At the discards.
prompt=$(at 21 1 80)
tm send-keys -t e2e '?'
wait_for "BEST KEEP"
[[ "$(at 19 1 80)" == "  BEST KEEP "*" WORTH "* ]] || fail "the keep's hint reads: $(at 19 1 80)"
sleep 0.5
[ "$(at 21 1 80)" = "$prompt" ] || fail "the prompt did not stand as it was: $(at 21 1 80)"
pane_text | grep -qF "BEST KEEP" || fail "the hint went before the next key"
tm send-keys -t e2e a
wait_for "RETURN TO ACCEPT"
hint_row_blank || fail "the hint still stands after the next key: $(at 19 1 80)"
tm send-keys -t e2e Enter
wait_for "ENTER SECOND CARD TO DISCARD"
tm send-keys -t e2e b
wait_for "RETURN TO ACCEPT"
tm send-keys -t e2e Enter
wait_for "RETURN - WILL SEND YOUR CHOICES TO THE BOX"
tm send-keys -t e2e Enter

# The cut and the turn-up, then the play, which the user leads (the computer has the first box).
limit=$((SECONDS + 30))
until pane_text | grep -qF "WHICH TO PLAY"; do
    [ "$SECONDS" -lt "$limit" ] || fail "the play never began: $(at 21 1 80)"
    if pane_text | grep -qF "PRESS SPACE BAR"; then tm send-keys -t e2e Space; fi
    sleep 0.5
done
sleep 0.3
prompt=$(at 21 1 80)
tm send-keys -t e2e '?'
wait_for "BEST PLAY"
[[ "$(at 19 1 80)" =~ ^"  BEST PLAY "[A-D]" "[0-9JQKA]+[HCDS]" "[-+][0-9]+\.[0-9]" IN THE PLAY" ]] ||
    fail "the play's hint reads: $(at 19 1 80)"
[ "$(at 21 1 80)" = "$prompt" ] || fail "the play's prompt did not stand as it was"
tm send-keys -t e2e a
wait_for "PRESS RETURN - OTHERS CANCEL"
hint_row_blank || fail "the play's hint still stands after the letter"
tm send-keys -t e2e '?'
wait_for "BEST PLAY"
[[ "$(at 19 1 80)" =~ "  WITH A "[0-9JQKA]+[HCDS]" "[-+][0-9]+\.[0-9] ]] ||
    fail "the hint after a letter does not name the card picked: $(at 19 1 80)"
pane_text | grep -qF "PRESS RETURN - OTHERS CANCEL" || fail "the card picked was cancelled"
tm send-keys -t e2e Enter
wait_gone "BEST PLAY"
wait_for "(A to C)" 20  # the card picked was played: three left
[ -e "$WORK/status" ] && fail "the game ended: $(cat "$WORK/stderr")"

tm send-keys -t e2e C-c
wait_file "$WORK/after"
cmp -s "$WORK/before" "$WORK/after" ||
    fail "terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
echo "PASS: the hints stand below the cards until the next key, the prompts as they were"
