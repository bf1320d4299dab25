"""Makes the semaphore and the shared memory that libfaketime's processes share.

Usage: shared_clock.py NAME. Makes /dev/shm/sem.NAME-sem and /dev/shm/NAME-shm, for
FAKETIME_SHARED="/NAME-sem /NAME-shm": every process of a test then keeps its clock in these
two, which the test removes, and none makes a pair of its own named after its process id.
"""
import ctypes
import os
import sys

name = sys.argv[1]
libc = ctypes.CDLL(None, use_errno=True)
libc.sem_open.restype = ctypes.c_void_p
libc.sem_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
sem = libc.sem_open(("/" + name + "-sem").encode(), os.O_CREAT | os.O_EXCL, 0o600, 1)
if sem is None or sem == ctypes.c_void_p(-1).value:
    sys.exit("sem_open: " + os.strerror(ctypes.get_errno()))
fd = os.open("/dev/shm/" + name + "-shm", os.O_CREAT | os.O_EXCL | os.O_RDWR, 0o600)
os.ftruncate(fd, 4096)
os.close(fd)
