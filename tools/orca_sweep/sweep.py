#!/usr/bin/python3
"""Chooses one model in codecbench on the emulated board, Tabs through each of its pages with
Orca listening, and writes what Orca said for each control that took the focus. Runs inside
its own display and session bus, under session.sh (see orca_sweep.sh).

usage: sweep.py MODEL OUTDIR    (reads OUTDIR/orca.log; writes OUTDIR/MODEL.json)
env:   CODECBENCH_BIN (the program), SWEEP_MAX_TABS (Tab presses a page takes at most, 220),
       ORCA_PID (the private Orca, set by session.sh)

The result's "status" is "swept" when every page was swept; else it says what went wrong, and
the sweep exits 2. Reads the debug files of Orca 43 and Orca 51.
"""
import codecs, json, os, re, subprocess, sys, time

import pyatspi

MODEL, OUT = sys.argv[1], sys.argv[2]
BIN = os.environ.get("CODECBENCH_BIN", "build/bin/codecbench")
LOG = os.path.join(OUT, "orca.log")
MAX_TABS = int(os.environ.get("SWEEP_MAX_TABS", "220"))


def log_text_from(pos):
    with open(LOG, errors="replace") as f:
        f.seek(pos)
        return f.read()


class LogTail:
    """What Orca has written to its debug file since the last read, each byte read once."""

    def __init__(self):
        self.pos = os.path.getsize(LOG)
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")

    def read(self):
        with open(LOG, "rb") as f:
            f.seek(self.pos)
            data = f.read()
        self.pos += len(data)
        return self.decoder.decode(data)


# The line each Orca logs once it listens for events: Orca 43, Orca 51.
ORCA_READY = ("ORCA: Starting registry", "ORCA: Starting Atspi main event loop")


def orca_running():
    pid = os.environ.get("ORCA_PID")
    if not pid:
        return True
    try:
        os.kill(int(pid), 0)
        return True
    except OSError:
        return False


def wait_for_orca(timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(LOG) and any(line in log_text_from(0) for line in ORCA_READY):
            return "ready"
        if not orca_running():
            return "ended"
        time.sleep(0.2)
    return "silent"


def walk(o, pred, out, showing_only=False):
    try:
        if showing_only and not o.getState().contains(pyatspi.STATE_SHOWING):
            return out
        if pred(o):
            out.append(o)
        for c in o:
            if c is not None:
                walk(c, pred, out, showing_only)
    except Exception:
        pass
    return out


def path_of(o):
    p = []
    while o is not None and o.getRole() != pyatspi.ROLE_APPLICATION:
        p.insert(0, o.getIndexInParent())
        o = o.parent
    return p


BLOCK = re.compile(r"vvvvv PROCESS OBJECT EVENT (\S+) vvvvv(.*?)\^\^\^\^\^ PROCESS OBJECT EVENT \1 \^\^\^\^\^", re.S)


def focus_blocks(text):
    """The focus gains Orca handled in `text`, each with the object's path, role and name, all
    Orca said for it, what it said for the object itself, and the words and role it told the
    object by."""
    out = []
    for m in BLOCK.finditer(text):
        kind, body = m.group(1), m.group(2)
        if kind != "object:state-changed:focused":
            continue
        head = re.search(r"OBJECT EVENT: object:state-changed:focused \((\d+), \d+, \[(.*?) \| (.*?)\]\)", body)
        if not head or head.group(1) != "1":
            continue
        path = re.search(r"path=\[([0-9, ]*)\]", body)
        speech = [s for s in re.findall(r"SPEECH OUTPUT: '(.*)' ?\{", body) if s.strip() not in ("tab", "shift tab", "")]
        ancestors = " ".join(re.findall(r"---->  newAncestors=\[(.*)\]", body))
        # What Orca said for the object itself: without the containers it announced on the way in.
        own = [s for s in speech if not (ancestors and s.rstrip(". ") and s.rstrip(". ") in ancestors)]
        # The words Orca chose to tell the object by (its label, else its name) and its role, as
        # its speech generator logged them after the containers.
        tail = body[body.rfind("newAncestors="):] if "newAncestors=" in body else body
        said = re.search(r"---->  (?:labelOrName|labelAndName|displayedText)=\[(.*)\]", tail)
        role = re.search(r"---->  roleName=\[(.*)\]", tail)
        out.append({"role": head.group(2), "name": head.group(3),
                    "path": [int(x) for x in path.group(1).split(",") if x.strip()] if path else [],
                    "speech": speech, "own": " ".join(own),
                    "tellsBy": ((said.group(1) if said else "") + " | " + (role.group(1) if role else "")) if own else ""})
    return out


class Failed(Exception):
    """The sweep cannot go on; the message says why."""


def main():
    result = {"model": MODEL, "status": "", "pages": []}
    try:
        orca = wait_for_orca()
        if orca != "ready":
            raise Failed("orca did not start (" + ("it ended" if orca == "ended" else "it logged no start in 60 s")
                         + "; see orca.out and orca.log)")
        env = dict(os.environ, BOARDHID_BACKEND="emulator", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        app = subprocess.Popen([BIN], env=env, stdout=open(os.path.join(OUT, "app.out"), "w"), stderr=subprocess.STDOUT)
        try:
            sweep(app, result)
        finally:
            app.terminate()
            try:
                app.wait(5)
            except subprocess.TimeoutExpired:
                app.kill()
        unswept = [p["page"].strip() for p in result["pages"] if not p["swept"]]
        result["status"] = "swept" if not unswept else "pages not swept: " + ", ".join(unswept)
    except Failed as error:
        result["status"] = str(error)
    except Exception as error:  # pyatspi, xdotool or the log: the result still says what happened
        result["status"] = "failed: " + repr(error)
    with open(os.path.join(OUT, MODEL + ".json"), "w") as f:
        json.dump(result, f, indent=1)
    print(MODEL + ":", result["status"], file=sys.stderr if result["status"] != "swept" else sys.stdout, flush=True)
    return 0 if result["status"] == "swept" else 2


def sweep(app, result):
    a = None
    end = time.time() + 60
    while time.time() < end and a is None:
        if app.poll() is not None:
            raise Failed(f"the program did not start (it ended with {app.returncode}; see app.out)")
        for x in pyatspi.Registry.getDesktop(0):
            if x is not None and x.name == "codecbench" and x.childCount:
                a = x
        time.sleep(0.3)
    if a is None:
        raise Failed("the program did not start (not on the accessibility bus in 60 s)")
    time.sleep(1.0)
    # Choose the model: its picture button, or a click on the "KorJorbx" text for Jorbx.
    for attempt in range(5):
        try:
            if MODEL == "Jorbx":
                t = walk(a, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name == "KorJorbx", [])[0]
                e = t.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", "1"])
            else:
                b = walk(a, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == "Kor" + MODEL, [])[0]
                b.queryAction().doAction(0)
            break
        except Exception as error:  # the tree may still be settling
            print("retrying the model choice:", error, file=sys.stderr)
            time.sleep(1.0)
    else:
        raise Failed("the model could not be chosen (no button \"Kor" + MODEL + "\")")
    tablist = None
    end = time.time() + 30
    while time.time() < end and tablist is None:
        time.sleep(1.0)
        tabs = walk(a, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST, [], showing_only=True)
        tablist = tabs[0] if tabs else None
    result["title"] = a[0].name
    if tablist is None:
        raise Failed("the model's pages did not show (no page tab list)")
    if not re.search(r"\b" + MODEL + r"\b", result["title"]):
        raise Failed("the window shows another model: \"" + result["title"].strip() + "\"")
    pages = [c.name for c in tablist if c.getRole() == pyatspi.ROLE_PAGE_TAB]
    for index, page in enumerate(pages):
        # A click on the page's tab; a tab scrolled out of the bar is brought in by its arrows.
        for attempt in range(12):
            tab = [c for c in tablist if c.getRole() == pyatspi.ROLE_PAGE_TAB][index]
            e = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            bar = tablist.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if e.width > 0 and e.x >= bar.x and e.x + e.width <= bar.x + bar.width:
                subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", "1"])
                time.sleep(0.6)
                if tab.getState().contains(pyatspi.STATE_SELECTED):
                    break
            arrows = [c for c in tablist if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "Scroll Right"]
            if arrows:
                arrows[0].queryAction().doAction(0)
                time.sleep(0.3)
        selected = tab.getState().contains(pyatspi.STATE_SELECTED)
        pane = walk(tablist.parent, lambda o: o.getRole() == pyatspi.ROLE_LAYERED_PANE, [], showing_only=True)
        prefix = path_of(pane[0]) if pane else None
        # The click left the focus on the tab bar: Tab round until the focus comes back to where
        # it first went. Each Tab waits for Orca to have handled the focus change it made.
        seen, order = set(), []
        tail = LogTail()
        pending = ""
        first = None
        for n in range(MAX_TABS):
            subprocess.run(["xdotool", "key", "Tab"])
            got = None
            end = time.time() + 3.0
            while time.time() < end and got is None:
                time.sleep(0.05)
                text = tail.read()
                if text:
                    pending += text
                    blocks = focus_blocks(pending)
                    if blocks:
                        cut = pending.rfind("^^^^^ PROCESS OBJECT EVENT object:state-changed:focused ^^^^^")
                        pending = pending[cut:]
                        got = blocks[-1]
            if got is None:
                continue
            key = tuple(got["path"])
            if first is None:
                first = key
            elif key == first:
                break
            if key in seen:
                continue
            seen.add(key)
            on_page = prefix is not None and list(key[:len(prefix)]) == prefix
            got["onPage"] = on_page
            order.append(got)
        reached = len([c for c in order if c["onPage"]])
        # A page is swept when it was shown and Orca spoke for at least one of its controls.
        result["pages"].append({"page": page, "selected": selected, "swept": selected and reached > 0, "controls": order})
        print(MODEL, page, reached, "controls", "" if selected else "(PAGE NOT SELECTED)", flush=True)


sys.exit(main())
