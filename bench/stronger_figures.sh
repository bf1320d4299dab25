#!/bin/bash
# The figures of the stronger computer: the duplicate matches against the strong computer (the
# reference it is measured by), then against the game's own computer (fair and looking at the
# turn-up), under both rule sets, to 121 and to 61; then what each of its own parts is worth,
# switched off in turn; then the time of its choices. One line of JSON per run on standard
# output. The matches against the game's computer and the parts switched off are measured over
# a quarter as many pairs.
#   bash bench/stronger_figures.sh BUILD [PAIRS] [THREADS]
set -euo pipefail
build=${1:-build}
pairs=${2:-40000}
threads=${3:-8}
match() { "$build/strong-match" --engine stronger --pairs "$pairs" --threads "$threads" "$@"; }
quarter() {
    "$build/strong-match" --engine stronger --pairs $((pairs / 4)) --threads "$threads" "$@"
}
match --standard --against strong
match --against strong
match --standard --against strong --short
match --against strong --short
for against in fair looking; do
    quarter --standard --against "$against"
    quarter --against "$against"
    quarter --standard --against "$against" --short
    quarter --against "$against" --short
done
for part in read kept sooner; do
    quarter --standard --against strong --without "$part"
done
quarter --standard --against strong --with box
"$build/strong-bench" --engine stronger --games 100
