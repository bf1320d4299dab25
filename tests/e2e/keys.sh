# An escape sequence, a multi-byte UTF-8 character or a paste is one key, taken whole. Keys
# from a file are read one byte at a time, so what crib leaves in the file shows where it
# stopped reading: never inside such a key.
# While the start-up reads a single key, that key ends the run and the file keeps the rest;
# once the game has prompts, these keys must also leave the prompt where it was and choose
# nothing (to be checked at the discard prompt then).
source "$(dirname "$0")/common.bash" "$1"

tail_after='xyz'
for key in $'\e[A' $'\e[B' $'\eOP' $'\e[15~' $'\e[1;5C' $'\ea' $'\xc3\xa9' $'\xe2\x99\xa5' \
           $'\xf0\x9f\x82\xa1' $'\e[200~AB\r\e[201~'; do
    printf '%s%s' "$key" "$tail_after" > "$WORK/keys"
    { timeout 10 "$CRIB" > /dev/null 2>&1; cat > "$WORK/rest"; } < "$WORK/keys"
    rest=$(cat "$WORK/rest")
    case $tail_after in
        *"$rest") ;;
        *) fail "crib stopped inside the key $(printf '%q' "$key"): left $(printf '%q' "$rest")" ;;
    esac
done
echo "ok"
