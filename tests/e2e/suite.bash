# The start and the end of the end-to-end suite under CTest (the fixture its tests require).
#
#   bash suite.bash start RECORDS   forgets the records of an earlier run
#   bash suite.bash check RECORDS   once every test has ended: fails, naming them, if any
#                                   process (a tmux server, a crib, anything a test started),
#                                   libfaketime clock or work folder of the suite is left, and
#                                   removes them
#
# The tests carry CRIB_E2E_SUITE=RECORDS in their environment, and so does every process they
# start (lib.bash); they record in RECORDS the work folders and the libfaketime clocks they
# made. Only what is recorded there is looked at: nothing of another user's or another run's.
set -u
what=${1:?usage: suite.bash start|check RECORDS}
records=${2:?usage: suite.bash start|check RECORDS}

case $what in
    start)
        rm -rf "$records"
        mkdir -p "$records"
        exit 0
        ;;
    check) ;;
    *)
        echo "usage: suite.bash start|check RECORDS" >&2
        exit 2
        ;;
esac

suite_pids() {
    grep -lzxF -- "CRIB_E2E_SUITE=$records" /proc/[0-9]*/environ 2> /dev/null |
        sed 's#^/proc/##; s#/environ$##' | grep -vxF "$$"
}

# A test killed when it ran out of time is cleaned up after by its watchdog, which may still be
# at work: give it time.
for _ in $(seq 100); do
    [ -z "$(suite_pids)" ] && break
    sleep 0.1
done

left=0
pids=$(suite_pids)
if [ -n "$pids" ]; then
    echo "processes of the end-to-end tests still running:"
    # shellcheck disable=SC2086
    ps -o pid=,ppid=,args= -p "$(echo $pids | tr ' ' ,)" | sed 's/^/  /'
    # shellcheck disable=SC2086
    kill -KILL $pids 2> /dev/null
    left=1
fi

if [ -f "$records/clocks" ]; then
    while read -r _ files; do
        for file in $files; do
            if [ -e "$file" ]; then
                echo "libfaketime's clock left: $file"
                rm -f "$file"
                left=1
            fi
        done
    done < "$records/clocks"
fi

if [ -f "$records/work-dirs" ]; then
    while read -r _ dir; do
        if [ -e "$dir" ]; then
            echo "work folder left: $dir"
            chmod -R u+rwX "$dir" 2> /dev/null
            rm -rf "$dir"
            left=1
        fi
    done < "$records/work-dirs"
fi

[ "$left" = 0 ] || exit 1
echo "ok: no process, tmux server, libfaketime clock or work folder of the suite is left"
