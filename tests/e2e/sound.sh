# Peg tones on a real sound server: a private PulseAudio server with a null sink, the game's
# tone port playing peg moves into it (through tone-measure, built beside the game), the
# sink's monitor recorded with parec, and every tone checked for its pitch. Then the same with
# the port told to keep quiet, over ssh and without a terminal: nothing may arrive.
source "$(dirname "$0")/lib.bash" "$1"
need pulseaudio pulseaudio
need parec pulseaudio-utils
need pactl pulseaudio-utils
need python3 python3
# The library as the game finds it: through the dynamic loader (ldconfig, which could list it,
# is not on an ordinary user's PATH).
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' libpulse-simple.so.0 2> /dev/null ||
    skip "the dynamic loader finds no libpulse-simple.so.0 (Debian: libpulse0)"
measure=$(dirname "$CRIB")/tone-measure
[ -x "$measure" ] || fail "$measure is missing: it is built with the game"

work=$WORK
recorder=

# The server's and its clients' files all live in $work; nothing reaches the user's own.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime PULSE_SERVER=unix:$work/native
unset DISPLAY DBUS_SESSION_BUS_ADDRESS PULSE_SINK PULSE_SOURCE
# norewinds: a null sink that rewinds holds a new stream back for up to a second or two.
cat >"$work/server.pa" <<EOF
load-module module-null-sink sink_name=null rate=48000 norewinds=1
load-module module-native-protocol-unix socket=$work/native auth-anonymous=1
set-default-sink null
EOF
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -F "$work/server.pa" \
    </dev/null >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
    sed 's/^/    /' "$work/server.log"
    skip "no PulseAudio server could be started here"
fi

# Records the null sink's monitor into $1 while the rest of the arguments run.
record() {
    local file=$1
    shift
    parec -d null.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=10 \
        >"$file" 2>>"$work/parec.log" &
    recorder=$!
    for _ in $(seq 100); do
        pactl list short source-outputs 2>/dev/null | grep -q . && break
        sleep 0.05
    done
    "$@"
    local status=$?
    sleep 0.3  # the last tone's way through the server
    kill "$recorder" 2>/dev/null
    wait "$recorder" 2>/dev/null
    recorder=
    return $status
}

# 1. A computer's move of 12 holes and a user's move of 2, with sound asked for although the
#    output is no terminal, and the stream seen in the server while it plays.
playing() {
    env -u SSH_CONNECTION -u SSH_TTY CRIB_SOUND=on "$measure" play 1:12 2:2 >"$work/play.out" &
    local player=$!
    local named=no
    for _ in $(seq 40); do
        sleep 0.1
        if pactl list sink-inputs 2>/dev/null | grep -q 'application.name = "crib"'; then
            named=yes
            break
        fi
    done
    wait "$player" || return 1
    echo "$named" >"$work/named"
}
# On a machine whose every core is taken the sink may play a moment of silence inside a tone
# (the stream held back), which is heard as two: a recording that does not check is made once
# more, and only a second one fails.
moves() {
    record "$work/moves.raw" playing || fail "tone-measure play failed: $(cat "$work/play.out")"
    cat "$work/play.out"
    grep -q '^port: sound' "$work/play.out" || fail "the port did not open the server's stream"
    [ "$(cat "$work/named")" = yes ] || fail "no stream of the application \"crib\" on the server"
    "$measure" check "$work/moves.raw" 1:12 2:2
}
if ! moves; then
    echo "the tones that arrived are not the moves': recorded again"
    moves || fail "the tones that arrived are not the moves', twice"
fi

# 2. Where sound would be wrong the port keeps quiet, and nothing reaches the sink.
quiet() {
    env -u CRIB_SOUND SSH_CONNECTION="10.0.0.1 50000 10.0.0.2 22" "$measure" play 1:1 \
        >"$work/quiet.out" &&
        CRIB_SOUND=off "$measure" play 2:1 >>"$work/quiet.out" &&
        env -u SSH_CONNECTION -u SSH_TTY -u CRIB_SOUND "$measure" play 1:1 >>"$work/quiet.out"
}
record "$work/quiet.raw" quiet || fail "tone-measure play failed: $(cat "$work/quiet.out")"
cat "$work/quiet.out"
[ "$(grep -c '^port: silent' "$work/quiet.out")" = 3 ] || fail "a port opened where it should not"
"$measure" check "$work/quiet.raw" || fail "tones reached the sink from a silent port"

echo "PASS: peg tones reach the sound server at their pitches, and only where they should"
