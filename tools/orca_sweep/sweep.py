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


# An event Orca handled, as each Orca logs it. Orca 43: the event's kind at both ends, its
# detail and source on the line "OBJECT EVENT: kind (detail1, detail2, [role | name])". Orca 51:
# the kind in capitals at both ends, the detail on the line "EVENT MANAGER: Dequeued kind for ...
# (detail1, detail2, ...)" just before, the source as "name='...' role='...'", and its path
# starting at the application's own index.
BLOCK43 = re.compile(r"vvvvv PROCESS OBJECT EVENT (\S+) vvvvv(.*?)\^\^\^\^\^ PROCESS OBJECT EVENT \1 \^\^\^\^\^", re.S)
BLOCK51 = re.compile(r"vvvvv START \S+ ?-PRIORITY OBJECT EVENT (\S+) \(queue size: \d+\) vvvvv(.*?)"
                     r"\^\^\^\^\^ FINISHED \S+ ?-PRIORITY OBJECT EVENT \1 \^\^\^\^\^", re.S)
DEQUEUED51 = re.compile(r"EVENT MANAGER: Dequeued (\S+) for [^\n]*?\((-?\d+), -?\d+, ")
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")
# What Orca 43's speech generator logged: the containers announced on the way in, then the
# words it told the object by (its label, else its name) and its role.
ANCESTORS43 = r"---->  newAncestors=\[(.*)\]"
SAID43 = r"---->  (?:labelOrName|labelAndName|displayedText)=\[(.*)\]"
ROLE43 = r"---->  roleName=\[(.*)\]"
# Orca 51's speech generator logs each object it speaks for between "..._generate_ROLE for [...]"
# and "Results: [...]", the containers nested within the focused object's own, and each list
# as its words each followed by its voice: "[Input, Digital and Speaker Volume, {...}, panel, {...}]".
GENERATE51 = re.compile(r"SPEECH GENERATOR: \S+\._generate_\w+ for \[")
RESULTS51 = re.compile(r"SPEECH GENERATOR: Results: \[(.*)\]")
SAID51 = re.compile(r"SPEECH GENERATOR: _generate_(?:accessible_label_and_name|label_or_name|label|displayed_text): \[(.+)\]")
ROLE51 = re.compile(r"SPEECH GENERATOR: _generate_accessible_role: \[(.+)\]")


def words51(listed):
    """What Orca 51 speaks for a generator's list: "[Input, Digital, {...}, panel, {...}]" gives
    "Input, Digital panel"."""
    items = re.split(r", ?\{[^{}]*\}(?:, |$)", listed)
    items = (re.sub(r"^, ", "", re.sub(r"(^|, )PAUSE(?=, |$)", "", i)) for i in items)
    return " ".join(i for i in items if i)


def told51(body):
    """The phrases Orca 51 spoke for the containers it entered, and the words and role it told
    the focused object by."""
    depth, entering, containers, said, role = 0, False, [], "", ""
    for line in body.splitlines():
        if GENERATE51.search(line):
            depth += 1
            continue
        results = RESULTS51.search(line)
        if results:
            if depth == 2 and entering:
                containers.append(words51(results.group(1)))
            depth -= 1
            continue
        if depth != 1:
            continue
        if "SPEECH GENERATOR: _generate_old_ancestors:" in line:
            entering = True
        elif "SPEECH GENERATOR: _generate_new_ancestors:" in line:
            entering = False
        elif not said and SAID51.search(line):
            said = words51(SAID51.search(line).group(1))
        elif not role and ROLE51.search(line):
            role = words51(ROLE51.search(line).group(1))
    return containers, said, role


def events(text):
    """The events Orca handled in `text`, in order: (kind, detail1, role, name, path, body, end)."""
    out = []
    for m in BLOCK43.finditer(text):
        head = re.search(r"OBJECT EVENT: \S+ \((-?\d+), -?\d+, \[(.*?) \| (.*?)\]\)", m.group(2))
        path = re.search(r"path=\[([-0-9, ]*)\]", m.group(2))
        out.append((m.group(1), head.group(1) if head else "", head.group(2) if head else "", head.group(3) if head else "",
                    [int(x) for x in path.group(1).split(",") if x.strip()] if path else [], m.group(2), m.end()))
    start = 0
    for m in BLOCK51.finditer(text):
        dequeued = list(DEQUEUED51.finditer(text, start, m.start()))
        start = m.end()
        kind, body = m.group(1).lower(), m.group(2)
        detail = dequeued[-1].group(2) if dequeued and dequeued[-1].group(1) == kind else ""
        source = re.search(r"name='(.*?)' role='(.*?)' axid=", body)
        path = re.search(r"path=\[([-0-9, ]*)\]", body)
        out.append((kind, detail, source.group(2) if source else "", source.group(1) if source else "",
                    [int(x) for x in path.group(1).split(",") if x.strip()][1:] if path else [], body, m.end()))
    return sorted(out, key=lambda e: e[-1])


def focus_blocks(text):
    """The focus gains Orca handled in `text`, each with the object's path, role and name, all
    Orca said for it, what it said for the object itself, and the words and role it told the
    object by; and where in `text` the last of them ended."""
    out, end = [], 0
    for kind, detail, role, name, path, body, stop in events(text):
        if kind != "object:state-changed:focused":
            continue
        end = stop
        if detail != "1" or not path:  # a focus loss, or one Orca dropped for a newer one
            continue
        speech = [s for s in SPEECH.findall(body) if s.strip() not in ("tab", "shift tab", "")]
        if GENERATE51.search(body):
            containers, said, told = told51(body)
            own = [s for s in speech if s.rstrip(". ") not in containers]
        else:
            ancestors = " ".join(re.findall(ANCESTORS43, body))
            # What Orca said for the object itself: without the containers it announced on the way in.
            own = [s for s in speech if not (ancestors and s.rstrip(". ") and s.rstrip(". ") in ancestors)]
            # The words it told the object by and its role, as logged after the containers.
            tail = body[body.rfind("newAncestors="):] if "newAncestors=" in body else body
            said, told = re.search(SAID43, tail), re.search(ROLE43, tail)
            said, told = said.group(1) if said else "", told.group(1) if told else ""
        out.append({"role": role, "name": name, "path": path, "speech": speech, "own": " ".join(own),
                    "tellsBy": (said + " | " + told) if own else ""})
    return out, end


class Failed(Exception):
    """The sweep cannot go on; the message says why."""


def main():
    result = {"model": MODEL, "status": "", "pages": []}
    try:
        orca = wait_for_orca()
        if orca != "ready":
            raise Failed("orca did not start (" + ("it ended" if orca == "ended" else "it logged no start in 60 s")
                         + "; see orca.out and orca.log)")
        if "SPEECH MANAGER: Speech is enabled." in log_text_from(0):  # Orca 51 took not the settings it was given
            raise Failed("orca started with speech on (see orca.log)")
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
        back = False
        for n in range(MAX_TABS):
            subprocess.run(["xdotool", "key", "Tab"])
            # Every focus gain Orca handled since: on a busy machine the one for the last Tab
            # may come only now, with this one's.
            got = []
            end = time.time() + 3.0
            while time.time() < end and not got:
                time.sleep(0.05)
                text = tail.read()
                if text:
                    pending += text
                    got, cut = focus_blocks(pending)
                    pending = pending[cut:]
            back = False
            for control in got:
                key = tuple(control["path"])
                if first is None:
                    first = key
                elif key == first:
                    back = True
                    break
                if key in seen:
                    continue
                seen.add(key)
                control["onPage"] = prefix is not None and list(key[:len(prefix)]) == prefix
                order.append(control)
            if back:
                break
        reached = len([c for c in order if c["onPage"]])
        # A page is swept when it was shown and Orca followed the focus round the whole Tab order,
        # back to where it first went: a page whose controls are all dimmed (Zutb's Output Path)
        # has none of its own in that round, and is swept all the same.
        result["pages"].append({"page": page, "selected": selected, "swept": selected and back, "controls": order})
        print(MODEL, page, reached, "controls", "" if selected else "(PAGE NOT SELECTED)",
              "" if back else "(TAB ROUND NOT CLOSED)", flush=True)


sys.exit(main())
