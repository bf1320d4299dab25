#!/usr/bin/env bash
# Measures what the terminal host costs the terminal and how fast it answers:
#  1. bytes written to the terminal and write(2) calls per hand, for the UTF-8 table
#     (LC_ALL=C.UTF-8) and the ASCII table (LC_ALL=C): whole games in tmux at 80x24, the
#     pauses sped up by libfaketime, played from the screen by tests/e2e/play_game.py, with crib
#     under strace -e trace=write. A hand is counted from one first discard prompt to the
#     next; the start-up before the first and the unfinished last hand are counted apart. The host sends
#     only what changed at each flush; build/screen-update gives the same figures in-process
#     beside the old byte-by-byte translation, and the processor time of the comparison.
#  2. the time from Ctrl-L and from a resize to the whole repainted screen, and from a lone
#     Escape to the prompt shown again: build/repaint-latency, crib on a pseudo-terminal.
# Needs tmux, strace, libfaketime and python3. Prints the figures and the commands behind them.
#
#   bash bench/terminal_measure.sh [BUILD_DIR [GAMES]]     (default: build, 1 game a table)
set -u
BUILD=$(realpath "${1:-build}")
GAMES=${2:-1}
CRIB=$BUILD/crib
HERE=$(cd "$(dirname "$0")" && pwd)
PLAYER=$HERE/../tests/e2e/play_game.py
[ -x "$CRIB" ] && [ -x "$BUILD/repaint-latency" ] || { echo "build first: make"; exit 1; }
for tool in tmux strace python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
# The clock is sped up by preloading libfaketime (the faketime wrapper would be one more
# process under strace).
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 2>/dev/null | head -1)
[ -n "$FAKETIME_LIB" ] || { echo "libfaketime is not installed"; exit 1; }
FAKETIME_SPEC='@2026-12-22 10:20:30 x40'
export CRIB_SOUND=off LC_ALL=C.UTF-8  # tmux and the player read the screen in UTF-8
WORK=$(mktemp -d)
# The games measured keep their journals here, never in the real home, and each is a new game.
export HOME=$WORK/home XDG_STATE_HOME=$WORK/home/state XDG_DATA_HOME=$WORK/home/data
SOCKET=crib-measure-$$
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

# Sums the writes to fd 1 in strace files: per hand, for the start-up and the last hand. A
# hand begins with the write after which the message line asks for the first card to discard
# where it asked for no discard before (a small model of the terminal follows the writes to
# know what the screen shows; the first hand's "SHUFFLING" is never shown long enough to be
# seen, and so is not sent).
summarise() {
    python3 - "$@" <<'EOF'
import re, sys
write = re.compile(r'^(?:\d+ +)?write\(1, "((?:[^"\\]|\\.)*)"(?:\.\.\.)?, \d+\) += (-?\d+)')
csi = re.compile(r'\x1b\[([0-9;?]*)([@-~])')

class Screen:
    def __init__(self):
        self.rows = [[" "] * 80 for _ in range(24)]
        self.r = self.c = 0
    def feed(self, text):
        i = 0
        while i < len(text):
            m = csi.match(text, i)
            if m:
                self.control(m.group(1), m.group(2))
                i = m.end()
                continue
            ch = text[i]
            i += 1
            if ch == "\r": self.c = 0
            elif ch == "\n": self.r = min(self.r + 1, 23)
            elif ch == "\b": self.c = max(self.c - 1, 0)
            elif ch >= " ":
                if self.c < 80: self.rows[self.r][self.c] = ch
                self.c = min(self.c + 1, 80)
    def control(self, params, final):
        if params.startswith("?"): return
        n = [int(p) if p else 0 for p in params.split(";")] if params else []
        one = max(n[0], 1) if n else 1
        if final == "H":
            self.r = min(one, 24) - 1
            self.c = min(max(n[1] if len(n) > 1 else 1, 1), 80) - 1
        elif final == "A": self.r = max(self.r - one, 0)
        elif final == "B": self.r = min(self.r + one, 23)
        elif final == "C": self.c = min(self.c + one, 79)
        elif final == "D": self.c = max(min(self.c, 79) - one, 0)
        elif final == "J": self.rows = [[" "] * 80 for _ in range(24)]
        elif final == "K": self.rows[self.r][self.c:] = [" "] * (80 - self.c)
        elif final == "X":
            for k in range(self.c, min(self.c + one, 80)): self.rows[self.r][k] = " "
    def message(self):
        return "".join(self.rows[21][2:30])

hands = writes = bytes_ = 0
start = [0, 0]
last = [0, 0]
largest = 0
for path in sys.argv[1:]:
    sizes, deals, screen, before = [], [], Screen(), ""
    for line in open(path, encoding="latin-1"):
        m = write.match(line)
        if m and int(m.group(2)) > 0:
            data = bytes.fromhex(m.group(1).replace("\\x", ""))[: int(m.group(2))]
            screen.feed(data.decode("utf-8", "replace"))
            now = screen.message()
            if now.startswith("ENTER FIRST") and not before.startswith("ENTER"):
                deals.append(len(sizes))
            before = now
            sizes.append(len(data))
            largest = max(largest, len(data))
    if len(deals) < 2:
        sys.exit(f"{path}: fewer than two deals")
    # A hand runs from the write that shows its first discard prompt to the next one's.
    hands += len(deals) - 1
    bytes_ += sum(sizes[deals[0]:deals[-1]])
    writes += deals[-1] - deals[0]
    start[0] += deals[0]
    start[1] += sum(sizes[:deals[0]])
    last[0] += len(sizes) - deals[-1]
    last[1] += sum(sizes[deals[-1]:])
games = len(sys.argv) - 1
print(f"   {hands} whole hands in {games} game(s): {writes / hands:.1f} writes and "
      f"{bytes_ / hands:.0f} bytes a hand ({bytes_ / writes:.0f} bytes a write)")
print(f"   a game's start-up to its first discard prompt: {start[0] / games:.1f} writes, "
      f"{start[1] / games:.0f} bytes; its last hand to GAME OVER and the restore: "
      f"{last[0] / games:.1f} writes, {last[1] / games:.0f} bytes; the largest write "
      f"{largest} bytes")
EOF
}

# One whole game with the locale given, traced into $WORK/trace.LOCALE.N.
play() {
    local locale=$1 n=$2 trace=$WORK/trace.$1.$2
    rm -f "$WORK/rc"
    tmux -L "$SOCKET" -f /dev/null new-session -d -s main -x 80 -y 24 \
        "strace -qq -e trace=write -e signal=none -s 100000 -xx -o '$trace' \
         env LC_ALL=$locale LD_PRELOAD='$FAKETIME_LIB' FAKETIME='$FAKETIME_SPEC' '$CRIB' --new;
         echo \$? > '$WORK/rc'; sleep 30"
    tmux -L "$SOCKET" set-option -g status off
    local ok=1
    timeout 600 python3 "$PLAYER" "$SOCKET" "$WORK/final" > /dev/null || ok=0
    for _ in $(seq 100); do [ "$ok" = 0 ] || [ -s "$WORK/rc" ] && break; sleep 0.1; done
    # crib under strace under the pane's shell, if it still runs
    local shell tracer pid=
    shell=$(tmux -L "$SOCKET" display -p -t main '#{pane_pid}' 2>/dev/null)
    tracer=$(ps -o pid= --ppid "${shell:-0}" 2>/dev/null | head -1)
    [ -n "$tracer" ] && pid=$(ps -o pid= --ppid "$tracer" | head -1 | tr -d ' ')
    tmux -L "$SOCKET" kill-server 2>/dev/null
    # libfaketime's shared memory, named after crib, stays behind when crib is ended.
    [ -n "$pid" ] && rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"
    if [ "$ok" = 0 ]; then
        echo "   game $n did not reach GAME OVER"
        return 1
    fi
}

echo "== 1. bytes and write calls per hand ($GAMES game(s) a table)"
echo "   strace -e trace=write -s 100000 -xx env LD_PRELOAD=libfaketime.so.1" \
     "FAKETIME='$FAKETIME_SPEC' crib, in tmux 80x24, played by tests/e2e/play_game.py;" \
     "writes to fd 1 counted"
for locale in C.UTF-8 C; do
    table=UTF-8; [ "$locale" = C ] && table=ASCII
    echo "-- the $table table (LC_ALL=$locale)"
    traces=()
    for n in $(seq "$GAMES"); do
        play "$locale" "$n" && traces+=("$WORK/trace.$locale.$n")
    done
    [ ${#traces[@]} -gt 0 ] && summarise "${traces[@]}"
done

echo "== 2. answers at the first discard prompt: build/repaint-latency build/crib 50 5"
"$BUILD/repaint-latency" "$CRIB" 50 5 | sed 's/^/   /'
