# With sound asked for and no sound server anywhere, the game plays silent and the sound
# library neither starts a server of its own nor leaves a file: nothing in the home, nothing
# in the folder for temporary files. The library is told to start a server when it finds none
# (autospawn), as a desktop's settings may tell it, and there is no runtime folder
# (XDG_RUNTIME_DIR), where it would otherwise make one in the home and in /tmp. Run by an
# ordinary user: the library never starts a server for root.
source "$(dirname "$0")/lib.bash" "$1"
need python3 python3
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' libpulse-simple.so.0 2> /dev/null ||
    skip "the dynamic loader finds no libpulse-simple.so.0 (Debian: libpulse0)"

user=$WORK/user
mkdir -p "$user/home" "$user/tmp" "$user/state" "$user/data"
echo "autospawn = yes" > "$user/client.conf"
as_user=()
if [ "$(id -u)" = 0 ]; then
    need runuser runuser
    chown -R nobody "$user"
    chmod 755 "$WORK"
    as_user=(runuser -u nobody --)
fi

# The discards and the cut, then the end of input.
printf 'A\rB\r\r  ' |
    launch "${as_user[@]}" env -u XDG_RUNTIME_DIR -u PULSE_SERVER -u PULSE_RUNTIME_PATH \
        -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
        CRIB_SOUND=on HOME="$user/home" TMPDIR="$user/tmp" PULSE_CLIENTCONFIG="$user/client.conf" \
        XDG_STATE_HOME="$user/state" XDG_DATA_HOME="$user/data" LC_ALL=C.UTF-8 \
        "$CRIB" > "$WORK/game.out" 2> "$WORK/game.err"
status=$?
[ "$status" = 1 ] || fail "status $status: $(cat "$WORK/game.err")"
grep -qx "crib: input ended" "$WORK/game.err" || fail "$(cat "$WORK/game.err")"
grep -qa "PRESS SPACE BAR TO CONTINUE" "$WORK/game.out" || fail "the game did not play"

# A server started for the game would carry the test's mark in its environment.
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = pulseaudio ] || continue
    grep -qzxF -- "CRIB_E2E_OWNER=$CRIB_E2E_OWNER" "$environ" 2> /dev/null &&
        fail "a sound server was started: $(tr '\0' ' ' < "/proc/$pid/cmdline")"
done
left=$(find "$user/home" "$user/tmp" -mindepth 1)
[ -z "$left" ] || fail "the sound library left files: $left"
echo "PASS: with no sound server the game plays silent, starts none and leaves no file"
