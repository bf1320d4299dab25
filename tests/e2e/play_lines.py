"""Plays crib --lines through pipes, reading only its lines: every prompt is known by its line
alone, and answered. Checks that every byte is plain ASCII text (no escape byte), that no line is
longer than 80 characters, that the keys of the lines (= and !) answer at once, and that the hint
key gives a hint. Writes the keys the game took to KEYS (the lines' own keys left out), the lines
to LOG, and prints the last line of standard output (the result, or nothing).

usage: play_lines.py KEYS LOG LIMIT CRIB ARGS...   (LIMIT: stop after so many game keys, 0: none)
"""

import os
import re
import subprocess
import sys

RANKS = {"ace": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7,
         "eight": 8, "nine": 9, "ten": 10, "jack": 10, "queen": 10, "king": 10}

PROMPTS = [
    ("first_box", re.compile(r"^Cut for the first box: press space\.$")),
    ("first", re.compile(r"^First card for the box: a letter A to F, then return\.$")),
    ("second", re.compile(r"^Second card for the box: A to F but not ([A-F]), then return; "
                          r"space starts again\.$")),
    ("take", re.compile(r"^[A-F]: [a-z ]+\. Return takes it, other keys choose again\.$")),
    ("send", re.compile(r"^Return sends [a-z ]+ and [a-z ]+ to the box; others cancel\.$")),
    ("cut", re.compile(r"^Cut for the turn-up: press space\.$")),
    ("on", re.compile(r"^Press space to go on to the play\.$")),
    ("go", re.compile(r"^Count (\d+): no card fits; press space to say go\.$")),
    ("play", re.compile(r"^Count (\d+), your play: a letter A( to [A-D])?, then return\.$")),
    ("plays", re.compile(r"^[A-D]: [a-z ]+\. Return plays it, other keys choose again\.$")),
    ("total", re.compile(r"^Total (\d+)\. Press space to go on\.$")),
    ("claim", re.compile(r"^Your (hand|box): how many points\? Digits, then return; "
                         r"return alone for none\.$")),
    ("confirm", re.compile(r"^You claim (\d+): return to confirm, other keys start again\.$")),
]


def fail(message):
    print("play_lines: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    keys_file, log_file, limit = sys.argv[1], sys.argv[2], int(sys.argv[3])
    game = subprocess.Popen(sys.argv[4:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    taken = []      # the keys the game took
    lines = []      # every line, as written
    logical = []    # the lines with their continuations joined
    cards = []      # the user's cards to play, by letter
    hand = 0
    asked_standing = asked_again = asked_hint = asked_play_hint = False
    expect = None   # what the next line must be after one of the lines' own keys

    def send(key, own=False):
        if not own:
            if limit and len(taken) >= limit:
                game.stdin.close()
                return False
            taken.append(key)
        game.stdin.write(key.encode())
        game.stdin.flush()
        return True

    try:
        for raw in game.stdout:
            if any(b >= 0x80 or (b < 0x20 and b != 0x0A) for b in raw):
                fail("a byte that is not plain text in %r" % raw)
            line = raw.decode("ascii").rstrip("\n")
            if len(line) > 80:
                fail("a line of %d characters: %s" % (len(line), line))
            lines.append(line)
            if line.startswith("  ") and logical:
                logical[-1] += " " + line.strip()
            else:
                logical.append(line)
            if expect is not None:
                if not re.match(expect, line):
                    fail("after the lines' own key, %r" % line)
                expect = None
                if line.startswith("Hand"):
                    continue
            text = logical[-1]
            if re.search(r"\bHand \d+[:.]", text):
                hand = int(re.search(r"\bHand (\d+)[:.]", text).group(1))
            if "Your cards: " in text:  # the cards of a prompt, or where the game stands
                held = text[text.index("Your cards: "):].split(". ")[0]
                cards = [RANKS[m] for m in re.findall(r"[A-F]: ([a-z]+) of", held)]
            if line.startswith("Now: "):  # the end of where the game stands: the prompt
                line = line[len("Now: "):]
            kind = next((k for k, r in PROMPTS if r.match(line)), None)
            if kind is None:
                continue
            if kind == "first" and not asked_hint and "--hints" in sys.argv:
                asked_hint = True
                send("?")
                continue
            if kind == "play" and not asked_play_hint and "--hints" in sys.argv:
                asked_play_hint = True
                send("?")
                continue
            if kind == "first" and not asked_standing:
                asked_standing = True
                expect = r"^Hand \d+\. Score me \d+, you \d+\."
                send("=", own=True)
                continue
            if kind == "cut" and not asked_again:
                asked_again = True
                expect = r"^Cut for the turn-up: press space\.$"
                send("!", own=True)
                continue
            if kind in ("first_box", "cut", "on", "go", "total"):
                ok = send(" ")
            elif kind in ("take", "send", "plays", "confirm"):
                ok = send("\r")
            elif kind == "first":
                ok = send("A")
            elif kind == "second":
                ok = send("B" if PROMPTS[2][1].match(line).group(1) != "B" else "C")
            elif kind == "play":
                count = int(PROMPTS[8][1].match(line).group(1))
                letter = next(i for i, v in enumerate(cards) if count + v <= 31)
                ok = send(chr(ord("A") + letter))
            else:  # a claim by the hand: none, one digit, two digits
                box = PROMPTS[11][1].match(line).group(1) == "box"
                claim = ["\r", "6\r", "12"][(hand + box) % 3]
                ok = all(send(k) for k in claim)
            if not ok:
                break
    finally:
        if not game.stdin.closed:
            game.stdin.close()
        rest = game.stdout.read().decode("ascii", "replace")
        lines.extend(rest.splitlines())
        err = game.stderr.read().decode("utf-8", "replace")
        game.wait()
        with open(log_file, "w") as log:
            log.write("\n".join(lines) + "\n")
        with open(keys_file, "w") as out:
            out.write("".join(taken))
    if "--hints" in sys.argv and not any(l.startswith("Hint: keep ") for l in lines):
        fail("no hint at the hint key")
    if "--hints" in sys.argv and not any(l.startswith("Hint: play ") for l in lines):
        fail("no hint in the play")
    if not asked_standing:
        fail("no prompt to ask where the game stands at")
    sys.stderr.write(err)
    print(lines[-1] if lines else "")
    sys.exit(game.returncode)


main()
