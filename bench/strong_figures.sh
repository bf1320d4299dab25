#!/bin/bash
# The figures of the strong computer: the duplicate matches against the game's own computer
# (fair and looking at the turn-up), under both rule sets, to 121 and to 61; then what each
# part of the strong computer is worth, switched off in turn; then the time of its choices.
# One line of JSON per run on standard output.
# The parts switched off are measured over half as many pairs.
#   bash bench/strong_figures.sh BUILD [PAIRS] [THREADS]
set -euo pipefail
build=${1:-build}
pairs=${2:-20000}
threads=${3:-6}
match() { "$build/strong-match" --pairs "$pairs" --threads "$threads" "$@"; }
halfMatch() { "$build/strong-match" --pairs $((pairs / 2)) --threads "$threads" "$@"; }
match --standard --against fair
match --against looking
match --standard --against looking
match --against fair
match --standard --against fair --short
match --against looking --short
match --standard --against looking --short
match --against fair --short
for part in keep play win; do
    halfMatch --standard --against fair --without "$part"
done
for part in keep play win; do
    halfMatch --against looking --without "$part"
done
"$build/strong-bench" --games 100
