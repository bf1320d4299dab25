# A sound server that takes the game's connection and never answers does not hold back the
# first screen: the game shows it first and only then asks for sound, and keys typed while
# it waits for the server's answer are taken once it gives up, none lost. The server here is
# a socket where the sound library looks first (the runtime folder), with sound asked for.
source "$(dirname "$0")/lib.bash" "$1"
need python3 python3
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' libpulse-simple.so.0 2> /dev/null ||
    skip "the dynamic loader finds no libpulse-simple.so.0 (Debian: libpulse0)"
mkdir -p "$WORK/run/pulse"
chmod 700 "$WORK/run"
exec python3 - "$CRIB" "$WORK" <<'PYTHON'
import os, pty, select, signal, socket, sys, threading, time

crib, work = sys.argv[1], sys.argv[2]
signal.alarm(60)  # the test's own limit, well inside CTest's

def fail(why):
    print("FAIL:", why)
    sys.exit(1)

server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(os.path.join(work, "run/pulse/native"))
server.listen(4)
accepted = []  # when the game connected, and the connection, held open and never answered
def take():
    while True:
        connection, _ = server.accept()
        accepted.append((time.monotonic(), connection))
threading.Thread(target=take, daemon=True).start()

env = dict(os.environ, CRIB_SOUND="on", XDG_RUNTIME_DIR=os.path.join(work, "run"), TERM="xterm")
for name in ("PULSE_SERVER", "PULSE_RUNTIME_PATH", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"):
    env.pop(name, None)
started = time.monotonic()
pid, master = pty.fork()
if pid == 0:
    os.execve(crib, [crib], env)
try:
    shown = b""
    def read_until(mark, limit):
        global shown
        end = time.monotonic() + limit
        while mark not in shown:
            if time.monotonic() > end:
                return False
            if select.select([master], [], [], 0.05)[0]:
                try:
                    shown += os.read(master, 65536)
                except OSError:
                    return False
        return True
    if not read_until("╝".encode(), 20):
        fail("no first screen: %r" % shown[-200:])
    at_screen = time.monotonic()
    # The first discard, typed while the game waits on the server.
    os.write(master, b"A")
    if not read_until(b"RETURN TO ACCEPT", 10):
        fail("the key typed while the game waited on the server was lost: %r" % shown[-300:])
    if not accepted:
        fail("the game never asked the server for sound")
    connected = accepted[0][0]
    # The patience of the game with a silent server is a second and a half: a first screen
    # that waited for it would come that much after the connection.
    if at_screen - connected > 0.75:
        fail("the first screen came %.2f s after the game connected to the server"
             % (at_screen - connected))
    print("PASS: the first screen came %.3f s after the start, %.3f s before the game asked "
          "the silent server for sound; the key typed meanwhile was taken"
          % (at_screen - started, connected - at_screen))
finally:
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
PYTHON
