# The game told in lines, measured: lines and bytes per hand and the longest line over whole
# games played through pipes by the lines' own player (tests/e2e/play_lines.py); the time from
# start to the first line; and, when espeak-ng is installed, how long a speech synthesizer
# takes to read one hand aloud at its default rate.
#
#   bash bench/lines_measure.sh [BUILD [GAMES]]     (default: build, 20 games)
set -u
build=${1:-build}
games=${2:-20}
crib=$(realpath "$build/crib")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/crib-lines.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_STATE_HOME=$work/home/.local/state CRIB_SOUND=off LC_ALL=C.UTF-8
mkdir -p "$HOME"

for seed in $(seq 1 "$games"); do
    rm -rf "$XDG_STATE_HOME"
    python3 "$here/../tests/e2e/play_lines.py" "$work/keys" "$work/game$seed.log" 0 \
        "$crib" --lines --seed "$seed" > /dev/null 2>&1
done
# A hand runs from its "Hand N:" line to the next one (the last to the end of the game).
cat "$work"/game*.log | awk '
    /^Hand [0-9]+: / { hands++ }
    hands > 0 { lines++; bytes += length($0) + 1 }
    { if (length($0) > longest) { longest = length($0); which = $0 } }
    END {
        printf "hands %d: %.1f lines and %.0f bytes per hand\n", hands, lines / hands, bytes / hands
        printf "longest line: %d characters: %s\n", longest, which
    }'

# Start to the first line: the game started with its output on a pipe, the clock stopped when
# the first line end arrives.
python3 - "$crib" << 'PY'
import os, statistics, subprocess, sys, time
times = []
for _ in range(50):
    t0 = time.perf_counter()
    game = subprocess.Popen([sys.argv[1], "--lines", "--new"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    first = game.stdout.readline()
    times.append((time.perf_counter() - t0) * 1000)
    game.kill()
    game.wait()
times.sort()
print("start to the first line: median %.2f ms (quartiles %.2f to %.2f, max %.2f) over %d starts"
      % (statistics.median(times), times[len(times) // 4], times[3 * len(times) // 4],
         times[-1], len(times)))
PY

# One write per update: the writes to the output against the keys read, over the first game
# played again from its keys (with strace, when it is installed).
if command -v strace > /dev/null; then
    python3 "$here/../tests/e2e/play_lines.py" "$work/keys" "$work/again.log" 0 \
        "$crib" --lines --seed 1 > /dev/null 2>&1
    rm -rf "$XDG_STATE_HOME"
    strace -f -e trace=write,read -o "$work/trace" "$crib" --lines --seed 1 < "$work/keys" \
        > /dev/null 2>&1
    echo "writes to the output: $(grep -c '^[0-9]* *write(1,' "$work/trace") for" \
        "$(grep -c '^[0-9]* *read(0,' "$work/trace") keys read"
fi

# One hand read aloud: the second hand of the first game, at espeak-ng's default rate.
if command -v espeak-ng > /dev/null; then
    awk '/^Hand 2: /{on=1} /^Hand 3: /{on=0} on' "$work/game1.log" > "$work/hand.txt"
    # At the default rate (175 words a minute), and at 350, nearer what a practised listener
    # of a screen reader sets.
    for rate in default 350; do
        if [ "$rate" = default ]; then
            espeak-ng -w "$work/hand.wav" -f "$work/hand.txt" 2> /dev/null
        else
            espeak-ng -s "$rate" -w "$work/hand.wav" -f "$work/hand.txt" 2> /dev/null
        fi
        python3 - "$work/hand.wav" "$work/hand.txt" "$rate" << 'PY'
import sys, wave
with wave.open(sys.argv[1]) as w:
    seconds = w.getnframes() / w.getframerate()
text = open(sys.argv[2]).read()
print("one hand read aloud by espeak-ng at the %s rate: %.1f s for %d lines, %d words"
      % (sys.argv[3], seconds, len(text.splitlines()), len(text.split())))
PY
    done
else
    echo "espeak-ng is not installed (Debian: espeak-ng): no reading aloud measured"
fi
