# The screen's output closed under the game (its reader gone, SIGPIPE at the next write): the
# keyboard's terminal comes back exactly as it was, one line on standard error says why, and
# the exit status tells the signal. crib's keyboard is a pseudo-terminal, its screen a pipe.
source "$(dirname "$0")/lib.bash" "$1"
need python3 python3
exec python3 - "$CRIB" <<'PYTHON'
import ctypes, os, pty, select, signal, subprocess, sys, termios, time

crib = sys.argv[1]
libc = ctypes.CDLL(None, use_errno=True)
signal.alarm(60)

def fail(why):
    print("FAIL:", why)
    sys.exit(1)

master, slave = pty.openpty()
before = termios.tcgetattr(slave)
out_r, out_w = os.pipe()
err_r, err_w = os.pipe()
env = dict(os.environ, LC_ALL="C.UTF-8", CRIB_SOUND="off", TERM="xterm")
proc = subprocess.Popen([crib], stdin=slave, stdout=out_w, stderr=err_w, env=env,
                        preexec_fn=lambda: libc.prctl(1, signal.SIGKILL))  # dies with the test
os.close(out_w)
os.close(err_w)
try:
    shown = b""
    end = time.monotonic() + 20
    while b"MY SCORE" not in shown:
        if time.monotonic() > end:
            fail("crib drew nothing")
        if select.select([out_r], [], [], 0.5)[0]:
            shown += os.read(out_r, 65536)
    raw = termios.tcgetattr(slave)
    if raw[3] & termios.ICANON or raw[3] & termios.ECHO:
        fail("the keyboard's terminal is not in raw mode")
    os.close(out_r)  # nobody reads the screen any more
    os.write(master, b"a")  # a key that changes the screen, should no message do so first
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        fail("crib did not end when its output was closed")
    err = os.read(err_r, 4096).decode()
    if proc.returncode != -signal.SIGPIPE:
        fail("status %r, not SIGPIPE" % proc.returncode)
    if err != "crib: the screen's output was closed\n":
        fail("stderr was %r" % err)
    after = termios.tcgetattr(slave)
    if after != before:
        fail("the terminal's settings were not put back: %r -> %r" % (before, after))
    print("ok")
finally:
    if proc.poll() is None:
        proc.kill()
        proc.wait()
PYTHON
