# Shared helpers for the end-to-end tests: a private tmux server per test, cleaned up on exit.
# Source it with the binary's path in $1.

CRIB=${1:?usage: bash TEST.sh path/to/crib}
CRIB=$(cd "$(dirname "$CRIB")" && pwd)/$(basename "$CRIB")
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
export CRIB_SOUND=off
SOCK="crib-e2e-$$-$RANDOM"
WORK=$(mktemp -d)
T() { tmux -L "$SOCK" "$@"; }
cleanup() { T kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

# Runs a command in a fresh 80x24 pane (or the size given) under bash.
start_pane() {  # start_pane COLS ROWS COMMAND
    T -f /dev/null new-session -d -s main -x "$1" -y "$2" "bash --norc --noprofile"
    T set-option -g status off
    T resize-window -t main -x "$1" -y "$2" 2>/dev/null || true
    sleep 0.2
    T send-keys -t main "$3" Enter
}
screen() { T capture-pane -t main -p "$@"; }
# Waits until the pane shows the text, for at most the seconds given (default 20).
wait_for() {
    local deadline=$((SECONDS + ${2:-20}))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $1"; screen; return 1
}
fail() { echo "FAIL: $*"; exit 1; }
