# Ends every process an end-to-end test started and removes what they left: the tmux servers
# on the test's sockets, every process whose environment carries the test's CRIB_E2E_OWNER,
# the libfaketime clock the test made (recorded in RECORDS/clocks), and its work folder. Run by
# lib.bash when a test ends, and by its watchdog when the test was killed.
#
#   bash cleanup.bash OWNER WORK RECORDS [PID_TO_SPARE]
# (run without CRIB_E2E_OWNER in its own environment, so that it does not find itself)
owner=${1:?owner} work=${2:?work folder} records=${3:?records folder} spare=${4:-}

# The processes marked with the owner, but the one to spare (the test's own shell).
owned() {
    grep -lzxF -- "CRIB_E2E_OWNER=$owner" /proc/[0-9]*/environ 2> /dev/null |
        sed 's#^/proc/##; s#/environ$##' | grep -vxF -e "$spare" -e "$$"
}

# The servers first: their panes get the hang-up of a closed terminal, as a user's would.
for socket in "$work"/tmux/*; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2> /dev/null
done

# Then whatever else is left: asked to end, woken if stopped (a suspended game), and killed
# if it has not gone within three seconds.
pids=$(owned)
if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2> /dev/null
    # shellcheck disable=SC2086
    kill -CONT $pids 2> /dev/null
    for _ in $(seq 30); do
        pids=$(owned)
        [ -z "$pids" ] && break
        sleep 0.1
    done
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086
        kill -KILL $pids 2> /dev/null
        sleep 0.1
    fi
fi

# The libfaketime clock this test made, once nothing uses it.
if [ -f "$records/clocks" ]; then
    while read -r who files; do
        [ "$who" = "$owner" ] || continue
        # shellcheck disable=SC2086
        rm -f $files
    done < "$records/clocks"
fi

# A test may have taken away its own rights to a folder (a game that may not write there):
# given back first, so that an ordinary user can remove it too.
chmod -R u+rwX "$work" 2> /dev/null
rm -rf "$work"
