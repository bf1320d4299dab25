#!/usr/bin/env bash
# Measures the terminal host: processor time while the game waits at a key read and over a
# run of pauses, write calls per flush, the time from start to the first complete screen,
# and peak memory. Needs tmux and strace; prints the figures and the commands behind them.
#
#   bash bench/host_measure.sh [BUILD_DIR]      (default: build)
set -u
BUILD=$(realpath "${1:-build}")
CRIB=$BUILD/crib
PAUSES=$BUILD/host-pauses
[ -x "$CRIB" ] && [ -x "$PAUSES" ] || { echo "build first: make"; exit 1; }
export CRIB_SOUND=off LC_ALL=C.UTF-8
WORK=$(mktemp -d)
# The games measured keep their journals here, never in the real home, and each is a new game.
export HOME=$WORK/home XDG_STATE_HOME=$WORK/home/state XDG_DATA_HOME=$WORK/home/data
SOCKET=crib-measure-$$
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime, in ticks

echo "== 1. processor time at a key read, 10 s (crib in tmux at the start-up screen)"
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 24 "'$CRIB' --new; sleep 60"
for _ in $(seq 50); do
    pid=$(ps -o pid= -o comm= --ppid "$(tmux -L "$SOCKET" display -p '#{pane_pid}')" |
          awk '$2 == "crib" { print $1 }')
    [ -n "$pid" ] && tmux -L "$SOCKET" capture-pane -p | grep -q '╚' && break
    sleep 0.1
done
[ -n "$pid" ] || { echo "crib did not start"; exit 1; }
sleep 0.5
t0=$(cpu_ticks "$pid"); sleep 10; t1=$(cpu_ticks "$pid")
echo "   /proc/$pid/stat utime+stime: $t0 -> $t1 ticks (1 tick = 1/$hz s): $((t1 - t0)) ticks in 10 s"
echo "   ps -o time: $(ps -o time= -p "$pid")"
echo "   peak memory at the key read: $(grep VmHWM "/proc/$pid/status" | tr -s ' \t' ' ')"
echo "   syscalls while waiting 2 s (strace -p, counted):"
timeout 2 strace -c -p "$pid" -o "$WORK/idle" 2>/dev/null
awk 'NR > 2 && $NF != "total" && NF >= 5 { print "     " $NF ": " $4 }' "$WORK/idle"
[ "$(awk 'NR > 2 && NF >= 5' "$WORK/idle" | wc -l)" -gt 0 ] || echo "     none"
tmux -L "$SOCKET" kill-server

echo "== 2. a run of pauses: build/host-pauses 5 40 > /dev/null"
"$PAUSES" 5 40 > /dev/null 2> "$WORK/pauses"
sed 's/^/   /' "$WORK/pauses"

echo "== 3. write calls per flush: strace -e trace=write build/host-pauses 1 10"
strace -e trace=write -o "$WORK/writes" "$PAUSES" 1 10 > /dev/null 2> "$WORK/pauses"
flushes=$(grep -o '[0-9]* flushes' "$WORK/pauses" | cut -d' ' -f1)
writes=$(grep -c '^write(1,' "$WORK/writes")
echo "   $writes writes to the screen for $flushes flushes and the final restore (a flush that" \
     "changes nothing on the screen writes nothing)"
strace -e trace=write,read -o "$WORK/start" "$CRIB" --new < /dev/null > /dev/null 2>&1
echo "   crib < /dev/null: $(grep -c '^write(1,' "$WORK/start") writes to the screen; the first carries" \
     "$(grep -m1 '^write(1,' "$WORK/start" | awk '{ print $NF }') bytes (the whole start-up screen)"

echo "== 4. from start to the first complete screen: build/startup-time build/crib 30"
"$BUILD/startup-time" "$CRIB" 30 | sed 's/^/   /'
strace -ttt -e trace=execve,write -o "$WORK/t" "$CRIB" --new < /dev/null > /dev/null 2>&1
awk '/execve\(/ && !s { s = $1 } /^[0-9.]+ write\(1,/ && !w { w = $1 }
     END { printf "   execve to the first write under strace -ttt: %.2f ms\n", (w - s) * 1000 }' "$WORK/t"

echo "== 5. peak memory: /usr/bin/time -v crib < /dev/null"
/usr/bin/time -v "$CRIB" --new < /dev/null > /dev/null 2> "$WORK/mem"
grep "Maximum resident" "$WORK/mem" | sed 's/^\s*/   /'
