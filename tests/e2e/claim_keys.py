"""Plays two hands of crib in a tmux pane and types each claim ahead of its prompt.

Usage: claim_keys.py SOCKET SESSION LOG. SOCKET is the path of the tmux socket. Exits 0 when
every key typed before a claim's prompt or its confirmation was dropped and the keys typed
after were taken; otherwise prints what went wrong and exits 1.

The first hand (the computer has the box under the house rules, so the user counts first):
  - the last card is played with RETURN pressed twice: the second RETURN, typed before the
    claim's prompt is shown, must not claim 0; the prompt waits with its box empty;
  - then "2", "9" and RETURN typed at once: the digits come after the prompt and are taken,
    the RETURN comes before the confirmation and is dropped, so the confirmation waits; a
    RETURN typed after it takes the claim of 29 (never a hand's count), told as "WRONG".
The second hand (the user has the box, the computer counts first):
  - "1" and "2" typed with the space bar that ends the computer's count, while the game
    pauses to draw the user's cards: the prompt waits with its box empty, and a RETURN
    typed after it claims 0.
"""
import subprocess
import sys
import time

SOCK, SESSION, LOG = sys.argv[1], sys.argv[2], sys.argv[3]
VALUES = {"A": 1, "J": 10, "Q": 10, "K": 10}
log = open(LOG, "w")


def tmux(*args):
    return subprocess.run(["tmux", "-u", "-S", SOCK, *args], capture_output=True,
                          text=True).stdout


def screen():
    lines = tmux("capture-pane", "-t", SESSION, "-p").split("\n")
    return [(line + " " * 80)[:80] for line in (lines + [""] * 24)[:24]]


def at(rows, row, col, length):
    """The text at a game row (from 0) and column (from 1)."""
    return rows[row][col - 1:col - 1 + length]


def message(rows):
    return at(rows, 21, 3, 69)


def send(*keys):
    log.write(f"{message(screen()).rstrip()} <- {' '.join(keys)}\n")
    log.flush()
    tmux("send-keys", "-t", SESSION, *keys)


def fail(what):
    rows = screen()
    print("FAIL: " + what)
    print("--- the pane:\n" + "\n".join(rows) + "\n---")
    sys.exit(1)


def wait_for(text, seconds=30):
    limit = time.time() + seconds
    while time.time() < limit:
        rows = screen()
        if text in "\n".join(rows):
            return rows
        time.sleep(0.03)
    fail("the pane never showed: " + text)


def wait_gone(line, seconds=10):
    limit = time.time() + seconds
    while time.time() < limit:
        if message(screen()) != line:
            return
        time.sleep(0.01)
    fail("the message line still shows: " + line.rstrip())


def stands(seconds, what):
    """The message line stays as it is for so long: the game waits for a key."""
    before = screen()
    limit = time.time() + seconds
    while time.time() < limit:
        rows = screen()
        if message(rows) != message(before) or at(rows, 21, 26, 2) != at(before, 21, 26, 2):
            fail(what + ": the game went on to \"" + message(rows).rstrip() + "\"")
        time.sleep(0.05)
    return before


def rank_value(strip):
    text = strip[1:].strip()
    if text.startswith("10"):
        return 10
    return VALUES.get(text[:1], int(text[:1]) if text[:1].isdigit() else 10)


def play_key(rows):
    """The key for the play's prompt, and how many cards are left (as the prompt says: its
    letters under the cards may come a moment later)."""
    count_text = at(rows, 0, 75, 4).strip()
    count = int(count_text) if count_text.isdigit() else 0
    line = message(rows)
    last = line[line.index("(") + 1:line.index(")")][-1]
    left = ord(last) - 64
    for i in range(1, left + 1):
        width = 4 if i < left else 11
        if count + rank_value(at(rows, 10, 4 * i - 3, width)) <= 31:
            return chr(64 + i), left
    return "Space", left


def answer(rows, line):
    """The key for any prompt that is not a claim's."""
    if "RETURN TO ACCEPT" in line or "RETURN - WILL SEND" in line:
        return "Enter"
    if "ENTER FIRST" in line:
        return "a"
    if "ENTER SECOND" in line:
        return "b"
    if "PRESS SPACE" in line or "TOTAL SCORE" in line:
        return "Space"
    return None


def play_until(done, on_prompt, seconds=120):
    """Answers the prompts until done(rows) holds; on_prompt(rows, line) may answer one
    prompt itself (returning True)."""
    limit = time.time() + seconds
    answered, sent_at = None, 0.0
    while time.time() < limit:
        rows = screen()
        if done(rows):
            return rows
        line = message(rows)
        if line != answered or time.time() - sent_at > 1.5:
            if on_prompt(rows, line):
                answered, sent_at = line, time.time()
            else:
                key = answer(rows, line)
                if key:
                    send(key)
                    answered, sent_at = line, time.time()
        time.sleep(0.03)
    fail("the game did not get where it should")


def score(rows, col):
    """A score of the score line: the computer's at column 10, the user's at 25."""
    return int(at(rows, 0, col, 4))


def claim_prompt(rows):
    return message(rows).startswith("YOUR HAND ENTER SCORE")


def main():
    wait_for("ENTER FIRST  CARD TO DISCARD", 30)

    # The first hand: the play, its last card played with RETURN twice.
    def last_card(rows, line):
        if not line.startswith("WHICH TO PLAY"):
            return False
        key, left = play_key(rows)
        if left == 1 and key != "Space":
            send(key, "Enter", "Enter")
        else:
            send(key) if key == "Space" else send(key, "Enter")
        return True

    play_until(claim_prompt, last_card)
    if at(screen(), 0, 35, 5) != "MINE ":
        fail("the first hand's claim did not wait for a key: a key typed ahead was taken")
    rows = stands(1.5, "the second RETURN of the last card")
    if at(rows, 21, 26, 2) != "  ":
        fail("the claim's box is not empty")
    send("2", "9", "Enter")
    wait_for("PRESS RETURN - OTHERS CANCEL", 10)
    rows = stands(1.5, "the RETURN typed with the digits")
    if at(rows, 21, 26, 2) != "29":
        fail("the digits typed after the prompt are not in the box")
    mine, yours = score(rows, 10), score(rows, 25)
    send("Enter")
    # The count of the hand, then its settlement: a claim of 29 on a hand worth less gives the
    # user the count and the computer the rest (a claim of 0 would give the computer all).
    rows = wait_for("TOTAL SCORE FOR THESE CARDS", 10)
    worth = int(message(rows).split("=")[1].split()[0])
    send("Space")
    wait_gone(message(rows))
    rows = play_until(lambda r: message(r).startswith("TOTAL SCORE"), lambda r, l: False, 30)
    if (score(rows, 10), score(rows, 25)) != (mine + 29 - worth, yours + worth):
        fail(f"the scores do not settle a claim of 29 on a hand worth {worth}")

    # On to the second hand's counting: the computer counts first, then the user's claim.
    def computers_total(rows, line):
        if at(rows, 0, 35, 5) == "YOURS" and line.startswith("TOTAL SCORE"):
            send("Space", "1", "2")
            return True
        if line.startswith("WHICH TO PLAY"):
            key, _ = play_key(rows)
            send(key) if key == "Space" else send(key, "Enter")
            return True
        if claim_prompt(rows) or line.startswith("YOUR BOX"):
            send("Enter")  # the rest of the first hand's claims
            return True
        return False

    def second_claim(rows):
        return claim_prompt(rows) and at(rows, 0, 35, 5) == "YOURS"

    play_until(second_claim, computers_total)
    rows = stands(1.5, "the digits typed while the game drew the cards")
    if at(rows, 21, 26, 2) != "  ":
        fail("a digit typed before the prompt is in the claim's box")
    send("Enter")  # a claim of 0, typed after the prompt: taken
    wait_for("TOTAL SCORE FOR THESE CARDS", 10)
    print("ok")
    return 0


sys.exit(main())
