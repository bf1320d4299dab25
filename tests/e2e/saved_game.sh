# The saved game, end to end: the real binary in tmux under a fast clock, played by a script
# that reads the screen, cut off again and again (kill -9 at a prompt and in the middle of a
# move, a hang-up, the terminal closed) and started again each time. At a prompt the game must
# come back exactly as it stood; wherever it was cut it must play on, and the last start must
# play it to GAME OVER, keep its result, and show it in --stats and --review.
source "$(dirname "$0")/lib.bash" "$1"
need_tmux
need python3 python3
need_fast_clock
export E2E_SHARED_STATE=1  # one state folder: each start resumes the game cut off before
STATE=$XDG_STATE_HOME/crib

start_game() {
    # A game killed leaves its status: it must not pass for the next one's.
    rm -f "$WORK"/before "$WORK"/after "$WORK"/status
    start_pane 80x24 "$(run_script game LC_ALL=C.UTF-8 $FAST_CLOCK)"
    wait_for "CARDS IN MY HAND" 10
}

# Plays for a while, then stops answering; never on to the game's end (STOP_AT), so that a
# game cut off is one still in play.
play_for() {
    python3 "$E2E_DIR/play_game.py" "$SOCKET" "$WORK/final.txt" e2e "$STOP_AT" &
    local driver=$!
    sleep "$1"
    kill "$driver" 2> /dev/null
    wait "$driver" 2> /dev/null
    return 0
}

unfinished() { grep -L '^end ' "$STATE"/*.journal 2> /dev/null | wc -l; }

# A game started, cut off again and again for so many rounds, at least so many times at a
# prompt coming back exactly, then played to its end on the last start.
cut_off_and_finish() {
    local rounds=$1 least=$2 round
    exact=0
    start_game
    for round in $(seq "$rounds"); do
        play_for "0.$((RANDOM % 9 + 1))"
        if pane_text | grep -q "GAME OVER"; then break; fi
        case $((round % 4)) in
            0 | 1)
                # At a prompt: the screen as it stood, and again after the restart.
                before=$(wait_still 20) || fail "round $round: the game never waited for a key"
                kill_crib KILL
                ;;
            2)
                # In the middle of whatever the game was doing.
                python3 "$E2E_DIR/play_game.py" "$SOCKET" "$WORK/final.txt" e2e "$STOP_AT" &
                driver=$!
                sleep "0.$((RANDOM % 5 + 1))"
                kill_crib HUP
                kill "$driver" 2> /dev/null
                wait "$driver" 2> /dev/null
                before=
                ;;
            3)
                # The terminal closed under the game, at a prompt.
                before=$(wait_still 20) || fail "round $round: the game never waited for a key"
                tm kill-server
                ;;
        esac
        sleep 0.3
        [ "$(unfinished)" = 1 ] || fail "round $round: $(unfinished) unfinished journals, not 1"
        start_game
        after=$(wait_still 20) || fail "round $round: the resumed game never waited for a key"
        if [ -n "$before" ]; then
            [ "$after" = "$before" ] || {
                diff <(echo "$before") <(echo "$after")
                fail "round $round: the resumed screen is not the screen the game was cut off at"
            }
            exact=$((exact + 1))
        fi
    done
    [ "$exact" -ge "$least" ] || fail "only $exact exact resumes"

    # Played to the end on the last start.
    python3 "$E2E_DIR/play_game.py" "$SOCKET" "$WORK/final.txt" e2e &
    wait $! || fail "the resumed game did not reach GAME OVER"
    wait_file "$WORK/status"
    [ "$(cat "$WORK/status")" = 0 ] || fail "exit status $(cat "$WORK/status"): $(cat "$WORK/stderr")"
    [ "$(unfinished)" = 0 ] || fail "the finished game's journal is not closed"
}

RANDOM=${CRIB_E2E_SEED:-7}  # the moments of the cut-offs: another seed, other moments
# No key takes a score up by 35 (a hand or a box counts 29 at most): below 121 - 35 the game
# is still in play after the next key.
STOP_AT=86
cut_off_and_finish 12 6
# Below the board, once the terminal is restored: who won, the scores and the user's record.
pane_text | grep -qE "^(You|I) won [0-9]+ to [0-9]+(, a (double )?skunk)?\. You have won [01] of 1 game\.$" ||
    fail "no line on the game's result below the board"
results=$XDG_DATA_HOME/crib/results
[ "$(wc -l < "$results")" = 1 ] || fail "the results hold $(wc -l < "$results") lines, not 1"
"$CRIB" --stats > "$WORK/stats" || fail "--stats failed"
grep -q "1" "$WORK/stats" || fail "--stats: $(cat "$WORK/stats")"
"$CRIB" --review > "$WORK/review" || fail "--review failed"
grep -q "Points in the play" "$WORK/review" || fail "--review: $(cat "$WORK/review")"
normal=$exact

# A short game against the strong computer, its level set in the config file: each start
# after the first resumes it, and its computer plays on as it played before each cut-off.
mkdir -p "$XDG_CONFIG_HOME/crib"
printf 'level = strong\nlength = 61\n' > "$XDG_CONFIG_HOME/crib/config"
STOP_AT=26
cut_off_and_finish 6 3
[ "$(wc -l < "$results")" = 2 ] || fail "the results hold $(wc -l < "$results") lines, not 2"
grep -q "^option level strong$" "$(ls -t "$STATE"/*.journal | head -1)" ||
    fail "the strong game's journal does not keep its level"
"$CRIB" --review > "$WORK/review" || fail "--review failed"
grep -q "Points given away in the play" "$WORK/review" || fail "--review: $(cat "$WORK/review")"
echo "PASS: $normal and $exact cut-offs at a prompt came back exactly, in a game against the" \
    "normal computer and one against the strong one; both played on to GAME OVER"
