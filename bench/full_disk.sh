#!/bin/bash
# A full disk in the middle of a game, on the real binary: the state folder on a small file
# system of its own (ext2 with 1 KiB blocks on a loop device, so that a journal needs a new
# block for every kilobyte of moves), filled while a game is in play, freed a hand later.
# Prints what the screen showed at each step, and whether the game, started again, stands
# exactly where it was left. Needs root (for the mount), tmux and python3; removes everything
# it made, the mount too, however it ends.
#
#   bench/full_disk.sh [CRIB]
set -u
CRIB=$(realpath "${1:-build/crib}")
HERE=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" = 0 ] || { echo "full_disk: needs root, to mount a file system" >&2; exit 2; }
ROOT=$(mktemp -d /tmp/crib-full-disk-XXXXXX)
SOCK=$ROOT/tmux
STATE=$ROOT/state
DRIVER=

cleanup() {
    [ -n "$DRIVER" ] && kill "$DRIVER" 2> /dev/null
    tmux -S "$SOCK" kill-server 2> /dev/null
    mountpoint -q "$STATE" && umount "$STATE"
    rm -rf "$ROOT"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$STATE" "$ROOT/data" "$ROOT/config"
truncate -s 2M "$ROOT/disk.img"
mkfs.ext2 -q -b 1024 -m 0 "$ROOT/disk.img"
mount -o loop "$ROOT/disk.img" "$STATE"

tm() { tmux -S "$SOCK" "$@"; }
screen() { tm capture-pane -p -t main | head -23; }
start() {
    tm -f /dev/null new-session -d -s main -x 80 -y 24 \
        "env -i PATH=/usr/bin:/bin HOME=$ROOT XDG_STATE_HOME=$STATE XDG_DATA_HOME=$ROOT/data \
XDG_CONFIG_HOME=$ROOT/config TERM=xterm LC_ALL=C.UTF-8 $CRIB $*; sleep 600"
    tm set-option -g remain-on-exit on > /dev/null
}
# Until the screen has not changed for a second: the game waits for a key.
still() {
    local last now
    last=$(screen)
    for _ in $(seq 60); do
        sleep 1
        now=$(screen)
        [ "$now" = "$last" ] && return 0
        last=$now
    done
    return 1
}
# The scripted player answers the prompts for so many seconds.
play() {
    python3 "$HERE/tests/e2e/play_game.py" "$SOCK" "$ROOT/final.txt" main > /dev/null &
    DRIVER=$!
    sleep "$1"
    kill "$DRIVER" 2> /dev/null
    wait "$DRIVER" 2> /dev/null
    DRIVER=
    still
}
marked() { screen | sed -n 21p | grep -q 'SAVE!$'; }
journal() { ls "$STATE"/crib/*.journal; }
lines() { wc -l < "$(journal)"; }

start --pace fast --hints
for _ in $(seq 100); do screen | grep -q "CARDS IN MY HAND" && break; sleep 0.1; done
play 3 > /dev/null
dd if=/dev/zero of="$STATE/filler" bs=1k 2> /dev/null
echo "disk filled: $(df --output=avail -k "$STATE" | tail -1 | tr -d ' ') KiB free;" \
    "the journal $(lines) lines, $(stat -c %s "$(journal)") bytes"

# The reason is looked for on the screen all the while the disk is full.
( while :; do
    screen | grep -q "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE" && touch "$ROOT/said"
    sleep 0.05
done ) &
POLLER=$!
# At a prompt for a card the '?' key asks for a hint, each one a move of the journal, until
# the journal needs a block the full disk cannot give.
until screen | grep -q "TO DISCARD\|WHICH TO PLAY"; do play 1 > /dev/null; done
for _ in $(seq 40); do
    tm send-keys -t main $(printf '? %.0s' $(seq 10))
    still
    marked && break
done
echo "full: mark shown: $(marked && echo yes || echo no); journal $(lines) lines, $(stat -c %s "$(journal)") bytes"
play 15
echo "a hand later, still full: mark shown: $(marked && echo yes || echo no); journal $(lines) lines"
kill "$POLLER"
echo "the reason was said: $([ -e "$ROOT/said" ] && echo yes || echo no)"

rm -f "$STATE/filler"
sync
play 2
echo "disk freed: mark shown: $(marked && echo yes || echo no); journal $(lines) lines, $(stat -c %s "$(journal)") bytes"
play 2
last=$(screen)
echo "left at: $(echo "$last" | sed -n 22p)"
tm send-keys -t main C-c
for _ in $(seq 50); do pgrep -f "^$CRIB" > /dev/null || break; sleep 0.1; done
tm kill-server
tail -1 "$(journal)" | grep -q '^end ' && echo "the journal was ended" || echo "journal $(lines) lines, unfinished"

start
sleep 1
still
again=$(screen)
if [ "$again" = "$last" ]; then
    echo "started again: the game stands exactly where it was left"
else
    echo "started again: the screen differs"
    diff <(echo "$last") <(echo "$again")
    exit 1
fi
