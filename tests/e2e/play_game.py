"""Plays crib in a tmux pane by reading the screen and answering each prompt.

Usage: play_game.py SOCKET FINAL_SCREEN_FILE [SESSION [STOP_AT]]. SOCKET is a tmux socket name
(-L) or, with a slash in it, its path (-S); SESSION is "main" unless given. Exits 0 once GAME
OVER is on the screen. With STOP_AT, it stops answering once either score has reached it, and
waits to be ended: a game cut off then is never one that ended meanwhile.
"""
import re
import subprocess
import sys
import time

SOCK, FINAL = sys.argv[1], sys.argv[2]
SESSION = sys.argv[3] if len(sys.argv) > 3 else "main"
STOP_AT = int(sys.argv[4]) if len(sys.argv) > 4 else None
SERVER = ["-S", SOCK] if "/" in SOCK else ["-L", SOCK]
VALUES = {"A": 1, "J": 10, "Q": 10, "K": 10}


def tmux(*args):
    return subprocess.run(["tmux", *SERVER, *args], capture_output=True, text=True).stdout


def screen():
    lines = tmux("capture-pane", "-t", SESSION, "-p").split("\n")
    return [(line + " " * 80)[:80] for line in (lines + [""] * 24)[:24]]


def at(rows, row, col, length):
    """The text at a game row (from 0) and column (from 1)."""
    return rows[row][col - 1:col - 1 + length]


def send(*keys):
    tmux("send-keys", "-t", SESSION, *keys)


def rank_value(strip):
    text = strip[1:].strip()
    if text.startswith("10"):
        return 10
    return VALUES.get(text[:1], int(text[:1]) if text[:1].isdigit() else 10)


def play_key(rows):
    count_text = at(rows, 0, 75, 4).strip()
    count = int(count_text) if count_text.isdigit() else 0
    letters = [at(rows, 18, 4 * i - 1, 1) for i in range(1, 5)]
    left = sum(1 for i, ch in enumerate(letters) if ch == chr(65 + i))
    for i in range(1, left + 1):
        width = 4 if i < left else 11
        if count + rank_value(at(rows, 10, 4 * i - 3, width)) <= 31:
            return chr(64 + i)
    return "Space"


def answer(rows, line):
    if "RETURN TO ACCEPT" in line or "PRESS RETURN - OTHERS CANCEL" in line \
            or "RETURN - WILL SEND" in line:
        return "Enter"
    if "ENTER FIRST" in line:
        return "a"
    if "ENTER SECOND" in line:
        return "b"
    if "ENTER SCORE" in line:
        return "Enter"
    if "PRESS SPACE" in line or "TOTAL SCORE" in line:
        return "Space"
    if "WHICH TO PLAY" in line:
        return play_key(rows)
    return None


def main():
    deadline = time.time() + 900
    answered, sent_at = None, 0.0
    log = open(FINAL + ".log", "w")
    while time.time() < deadline:
        rows = screen()
        text = "\n".join(rows)
        if "GAME OVER" in text:
            with open(FINAL, "w") as f:
                f.write(text)
            return 0
        line = at(rows, 21, 3, 69)
        scores = re.match(r"MY SCORE +(-?\d+) +YOUR SCORE +(-?\d+)", rows[0])
        if STOP_AT is not None and scores and max(map(int, scores.groups())) >= STOP_AT:
            time.sleep(0.1)
            continue
        # Answer each prompt once; answer again only if the screen has not moved for a while
        # (a go refused in the play shows the same prompt again).
        if line != answered or time.time() - sent_at > 1.5:
            key = answer(rows, line)
            if key:
                send(key)
                log.write(f"{line.rstrip()} <- {key}\n")
                log.flush()
                answered, sent_at = line, time.time()
        time.sleep(0.03)
    with open(FINAL, "w") as f:
        f.write("\n".join(screen()))
    return 1


sys.exit(main())
