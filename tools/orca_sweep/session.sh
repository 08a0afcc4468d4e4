#!/bin/bash
# Inside a private display and session bus: starts the accessibility bus and a private Orca
# (speech and braille off, debug file OUTDIR/orca.log), runs the command, then ends that Orca.
#   session.sh ORCA_LAUNCHER OUTDIR command...
# ORCA_SETTINGS (set by orca_sweep.sh) tells how this Orca takes its settings: "options"
# (Orca 43: -d speech -d braille -u PREFS_DIR) or "gsettings" (Orca 51: no such options; its
# settings live in GSettings, here in memory for this Orca alone, and its customizations file
# in the private data dir turns speech and braille off for the run; what it would have spoken
# is still logged as SPEECH OUTPUT).
set -u
ORCA_LAUNCHER=$1 OUT=$2
shift 2
mkdir -p "$OUT/home" "$OUT/orca-prefs" "$OUT/run"
chmod 700 "$OUT/run"
export CODECBENCH_HOME=$OUT/home XDG_RUNTIME_DIR=$OUT/run
export XDG_CONFIG_HOME=$OUT/xdg XDG_DATA_HOME=$OUT/xdgdata XDG_CACHE_HOME=$OUT/xdgcache
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
case ${ORCA_SETTINGS:-options} in
options)
    /usr/bin/python3 "$ORCA_LAUNCHER" -d speech -d braille -u "$OUT/orca-prefs" \
        --debug-file="$OUT/orca.log" >"$OUT/orca.out" 2>&1 &
    ;;
gsettings)
    mkdir -p "$XDG_DATA_HOME/orca"
    cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
from orca import gsettings_registry
gsettings_registry.get_registry().set_runtime_value("speech", "enable", False)
gsettings_registry.get_registry().set_runtime_value("braille", "enabled", False)
EOF
    GSETTINGS_BACKEND=memory /usr/bin/python3 "$ORCA_LAUNCHER" \
        --debug-file="$OUT/orca.log" >"$OUT/orca.out" 2>&1 &
    ;;
*)
    echo "session.sh: unknown ORCA_SETTINGS \"$ORCA_SETTINGS\"" >&2
    exit 3
    ;;
esac
ORCA=$!
ORCA_PID=$ORCA "$@"
RC=$?
kill "$ORCA" 2>/dev/null
wait "$ORCA" 2>/dev/null
exit $RC
