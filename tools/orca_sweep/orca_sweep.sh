#!/bin/bash
# What Orca says for every control of every page of every model: each model runs on its own
# X display and session bus with a private Orca (speech and braille off, its debug file on),
# the sweep Tabs through each page and records Orca's SPEECH OUTPUT for each control that takes
# the focus, and alike.py lists the controls of a page that Orca said alike.
#
#   tools/orca_sweep/orca_sweep.sh BUILD_BIN_DIR OUTDIR [MODEL...]     (all eleven by default)
#   tools/orca_sweep/alike.py OUTDIR [BEFORE_OUTDIR]                   (again, or against an earlier sweep)
#
# SWEEP_JOBS models run at once (default 2); ORCA names the launcher (default: orca on PATH).
# Needs xvfb-run, xauth, dbus-run-session, xdotool, orca and python3-pyatspi. Works with Orca 43
# (Debian 12) and Orca 51 (Debian testing).
#
# Orca's launcher refuses to start beside another Orca of the same user and names its process
# "orca", by which other launchers find (and with --replace end) the instances they meet. The
# copy this runs has both taken out, so other sessions' Orcas are left alone and leave this one
# alone. A launcher these edits do not fit is not run at all.
#
# Exits 0 when every model was swept and no two controls of a page were said alike; 1 when
# controls were said alike; 2 when a model's sweep did not run (Orca or the program did not
# start, no result, timed out: OUTDIR/MODEL/MODEL.json says which); 3 when nothing could start
# (bad arguments, no program, no Orca, a launcher the private copy cannot be made of).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
fail() { echo "orca_sweep: $*" >&2; exit 3; }
[ $# -ge 2 ] || fail "usage: orca_sweep.sh BUILD_BIN_DIR OUTDIR [MODEL...]"
BIN=$(cd "$1" 2>/dev/null && pwd)/codecbench
[ -x "$BIN" ] || fail "no program at $1/codecbench"
OUT=$(mkdir -p "$2" && cd "$2" && pwd) || fail "cannot make $2"
shift 2
MODELS=${*:-Qeva Qevb Zuta Zutb Jora Jorb Jorbx Pyka Pykb Pykc Pykd}
for t in xvfb-run xauth dbus-run-session dbus-send xdotool; do
    command -v "$t" >/dev/null || fail "$t is not installed"
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || fail "python3-pyatspi is not installed"
ORCA=${ORCA:-$(command -v orca)}
[ -n "$ORCA" ] && [ -r "$ORCA" ] || fail "orca is not installed"

# The private launcher: keeps the process name it was started with, leaves other Orcas be,
# writes its debug file line by line (Orca 51 does already). The launcher of Orca 43 names
# these setProcessName, otherOrcas; that of Orca 51 set_process_name, other_orcas.
PRIVATE=$OUT/orca-private
sed -e 's/^    set_\{0,1\}[pP]rocess_\{0,1\}[nN]ame(.orca.)$/    pass  # sweep: keeps its process name/' \
    -e 's/^    if other_\{0,1\}[oO]rcas():$/    if False:  # sweep: other Orcas left alone/' \
    -e "s/debug.debugFile = open(args.debug_file, 'w')$/debug.debugFile = open(args.debug_file, 'w', buffering=1)/" \
    "$ORCA" >"$PRIVATE" || fail "cannot copy $ORCA"
[ "$(grep -c '# sweep: keeps its process name$' "$PRIVATE")" = 1 ] &&
    ! grep -q '^ *set_\{0,1\}[pP]rocess_\{0,1\}[nN]ame(.orca.)' "$PRIVATE" ||
    fail "$ORCA: found no single call naming the process \"orca\" to take out; this Orca's launcher is not supported (a stock launcher would end other Orcas)"
[ "$(grep -c '# sweep: other Orcas left alone$' "$PRIVATE")" = 1 ] &&
    ! grep -q '^    if other_\{0,1\}[oO]rcas():' "$PRIVATE" ||
    fail "$ORCA: found no single check for other Orcas to take out; this Orca's launcher is not supported"
grep -q 'buffering=1' "$PRIVATE" ||
    fail "$ORCA: found no debug file to write line by line; this Orca's launcher is not supported"
# How this Orca takes its settings: Orca 43 from options (-d speech -u PREFS_DIR); Orca 51 has
# neither and reads them from GSettings, set here for its run alone (see session.sh).
if grep -q '"--user-prefs"' "$PRIVATE" && grep -q '"--disable"' "$PRIVATE"; then
    ORCA_SETTINGS=options
else
    ORCA_SETTINGS=gsettings
fi

one() {
    local m=$1 chip=stereo rc
    local d=$OUT/$m
    case $m in Pyka|Pykc|Pykd) chip=mono ;; esac  # the stereo chip dims these choices
    rm -rf "$d" && mkdir -p "$d"
    sleep $((RANDOM % 5))  # xvfb-run -a picks its display number by trial
    BOARDHID_EMULATOR_CHIP=$chip CODECBENCH_BIN=$BIN timeout -k 20 "${SWEEP_TIMEOUT:-1800}" \
        xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
        "$HERE/session.sh" "$OUT/orca-private" "$d" /usr/bin/python3 "$HERE/sweep.py" "$m" "$d" >"$d/sweep.out" 2>&1
    rc=$?
    # A sweep that ended before writing its result gets one saying how it ended.
    if [ ! -s "$d/$m.json" ]; then
        local why="ended ($rc) before writing its result; see $d/sweep.out"
        [ $rc = 124 ] || [ $rc = 137 ] && why="timed out after ${SWEEP_TIMEOUT:-1800} s"
        printf '{"model": "%s", "status": "%s", "pages": []}\n' "$m" "$why" >"$d/$m.json"
    fi
    echo "$m: $(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["status"])' "$d/$m.json")"
}
export -f one
export OUT BIN HERE ORCA_SETTINGS
printf '%s\n' $MODELS | xargs -P "${SWEEP_JOBS:-2}" -I{} bash -c 'one {}'
/usr/bin/python3 "$HERE/alike.py" "$OUT"
