# A read error from the terminal other than an interruption ends the game as the end of input
# does: "crib: input ended" on standard error, status 1, at once and without spinning. The
# error is the one an orphaned background job gets, EIO: crib runs on a pseudo-terminal of its
# own, in a process group of the terminal's session that is neither in the foreground nor has
# a parent in the session, and a key is typed.
source "$(dirname "$0")/lib.bash" "$1"
need python3 python3
exec python3 - "$CRIB" <<'PYTHON'
import ctypes, fcntl, os, pty, select, signal, struct, sys, termios, time

crib = sys.argv[1]
libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG, PR_SET_CHILD_SUBREAPER = 1, 36
signal.alarm(60)  # the test's own limit, well inside CTest's

def fail(why):
    print("FAIL:", why)
    sys.exit(1)

# This process takes in crib when its parent goes, so it can wait for it.
libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
master, slave = pty.openpty()
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
err_r, err_w = os.pipe()
pid_r, pid_w = os.pipe()
started = []
leader = os.fork()
if leader == 0:
    # The session leader: the pseudo-terminal is its controlling terminal, its own group the
    # foreground one. It stays until the test ends it.
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    os.close(master)
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    middle = os.fork()
    if middle == 0:
        # A group of its own in the background; once this process is gone, crib's parent is
        # outside the session and the group is orphaned.
        os.setpgid(0, 0)
        child = os.fork()
        if child == 0:
            os.dup2(slave, 0)
            os.dup2(slave, 1)
            os.dup2(err_w, 2)
            for fd in (slave, err_r, err_w, pid_r, pid_w):
                os.close(fd)
            env = dict(os.environ, LC_ALL="C.UTF-8", CRIB_SOUND="off", TERM="xterm")
            os.execve(crib, [crib], env)
        os.write(pid_w, str(child).encode())
        os._exit(0)
    os.waitpid(middle, 0)
    signal.pause()
    os._exit(0)
started.append(leader)
os.close(slave)
os.close(err_w)
os.close(pid_w)
try:
    crib_pid = int(os.read(pid_r, 32))
    started.append(crib_pid)
    shown = b""
    end = time.monotonic() + 20
    while b"MY SCORE" not in shown:  # the first screen: crib is running
        if time.monotonic() > end:
            fail("crib drew nothing: %r" % shown[-200:])
        if select.select([master], [], [], 0.5)[0]:
            shown += os.read(master, 65536)
    typed = time.monotonic()
    # A key and RETURN: crib could not set raw mode from the background (that fails with EIO
    # too), so the terminal hands over whole lines. Reading them fails with EIO.
    os.write(master, b"x\r")
    status = None
    while status is None and time.monotonic() < typed + 10:
        if select.select([master], [], [], 0.1)[0]:
            try:
                os.read(master, 65536)
            except OSError:
                pass
        done, st, usage = os.wait4(crib_pid, os.WNOHANG)
        if done:
            status, cpu = st, usage.ru_utime + usage.ru_stime
    if status is None:
        fail("crib did not end after the read error")
    elapsed = time.monotonic() - typed
    err = os.read(err_r, 4096).decode()
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 1:
        fail("status %r, not an exit with 1" % status)
    if err != "crib: input ended\n":
        fail("stderr was %r" % err)
    if elapsed > 3:
        fail("crib took %.1f s to end" % elapsed)
    if cpu > 0.5:
        fail("crib used %.2f s of processor time: it spun" % cpu)
    print("ok")
finally:
    for pid in started:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for pid in started:
        try:
            os.waitpid(pid, 0)
        except ChildProcessError:
            pass
PYTHON
