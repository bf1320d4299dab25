# The player's config file, end to end: its settings give a new game its terms, a bad line is
# one line on standard error naming the file and the line (and the game goes on), a link or a
# pipe in its place is not read; a changed file never sets an unfinished game aside, while an
# option of the command line that asks for other terms does, and says so at the end.
source "$(dirname "$0")/lib.bash" "$1"
export E2E_SHARED_STATE=1  # one state folder: each start may resume the game before
STATE=$XDG_STATE_HOME/crib
CONFIG=$XDG_CONFIG_HOME/crib/config
mkdir -p "$XDG_CONFIG_HOME/crib"

# run NAME ARGS...: crib with no keys at all; its status and its standard error in $WORK.
run() {
    local name=$1
    shift
    launch timeout 10 "$CRIB" "$@" < /dev/null > "$WORK/$name.out" 2> "$WORK/$name.err"
    echo $? > "$WORK/$name.status"
    [ "$(cat "$WORK/$name.status")" = 1 ] || fail "$name: status $(cat "$WORK/$name.status")"
}

unfinished() { grep -L '^end ' "$STATE"/*.journal 2> /dev/null; }
options_of() { grep '^option ' "$(unfinished)" | tr '\n' ' '; }

# No file: nothing said, the game's own terms.
run none
[ "$(cat "$WORK/none.err")" = "crib: input ended" ] || fail "no file: $(cat "$WORK/none.err")"
[ "$(options_of)" = "option rules house option length 121 option keep turn-up option hints off option pace normal " ] ||
    fail "no file: $(options_of)"

# The file's terms for a new game; the bad line said after the game, and its key left alone.
cat > "$CONFIG" << 'END'
# mine
rules = standard
colour = green
length = 61
level = strong   # the hard one
END
run file --new
printf 'crib: input ended\ncrib: %s:3: unknown key "colour"\n' "$CONFIG" > "$WORK/expected"
diff "$WORK/expected" "$WORK/file.err" || fail "the file's warning is not as it should be"
[ "$(options_of)" = "option rules standard option length 61 option keep fair option hints off option pace normal option level strong option engine stronger " ] ||
    fail "the file's terms: $(options_of)"
journal=$(unfinished)

# Changed, the file does not set that game aside: it resumes, with the file's pace.
printf 'rules = house\nlength = 121\nlevel = normal\npace = fast\n' > "$CONFIG"
run resumed
[ "$(cat "$WORK/resumed.err")" = "crib: input ended" ] || fail "resumed: $(cat "$WORK/resumed.err")"
[ "$(unfinished)" = "$journal" ] || fail "the unfinished game did not resume"

# The command line's other level does: said in one line once the game has ended.
run aside --level normal
[ "$(head -1 "$WORK/aside.err")" = "crib: input ended" ] || fail "aside: $(cat "$WORK/aside.err")"
[ "$(grep -c "unfinished game was played on other terms" "$WORK/aside.err")" = 1 ] ||
    fail "no line on the game set aside: $(cat "$WORK/aside.err")"
[ "$(wc -l < "$WORK/aside.err")" = 2 ] || fail "aside: $(cat "$WORK/aside.err")"
[ "$(tail -1 "$journal")" = "end abandoned" ] || fail "the game set aside is not kept as abandoned"
[ "$(options_of)" = "option rules house option length 121 option keep turn-up option hints off option pace fast " ] ||
    fail "the new game's terms: $(options_of)"

# In place of the file, a link and a pipe: named, not read, and the game plays on.
mv "$CONFIG" "$WORK/real-config"
ln -s "$WORK/real-config" "$CONFIG"
run link --new
grep -qxF "crib: $CONFIG: a symbolic link, not read" "$WORK/link.err" || fail "link: $(cat "$WORK/link.err")"
[ "$(options_of)" = "option rules house option length 121 option keep turn-up option hints off option pace normal " ] ||
    fail "read through a link: $(options_of)"
rm "$CONFIG"
mkfifo "$CONFIG"
run pipe --new
grep -qxF "crib: $CONFIG: not a regular file, not read" "$WORK/pipe.err" || fail "pipe: $(cat "$WORK/pipe.err")"
# The example of the manual page, as it is (every setting a comment) and with its settings
# taken: nothing left out, and its terms.
EXAMPLE=$E2E_DIR/../../doc/config.example
rm "$CONFIG" && cp "$EXAMPLE" "$CONFIG"
run example --new
[ "$(cat "$WORK/example.err")" = "crib: input ended" ] || fail "the example: $(cat "$WORK/example.err")"
sed 's/^#\([a-z]\)/\1/' "$EXAMPLE" > "$CONFIG"
run settings --new
[ "$(cat "$WORK/settings.err")" = "crib: input ended" ] ||
    fail "the example's settings: $(cat "$WORK/settings.err")"
[ "$(options_of)" = "option rules standard option length 61 option keep fair option hints on option pace fast option level strong option engine stronger " ] ||
    fail "the example's settings: $(options_of)"
echo "ok"
