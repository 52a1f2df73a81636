"""Drives Debian's chromium, headless, over the DevTools protocol on a pipe.

No browser driver package is needed: chromium's --remote-debugging-pipe reads protocol commands
as NUL-terminated JSON on file descriptor 3 and writes replies and events on 4. WebGL2 comes
from SwiftShader, chromium's CPU renderer, so no GPU is needed either.

    with Chromium() as browser:
        page = browser.new_page(width=540, height=960)
        page.navigate("http://127.0.0.1:8000/")
        page.wait_for(lambda: page.evaluate("window.rrLines.length") > 0, timeout=30)
        page.screenshot("shot.png")
"""

import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

# The machine may have no network: everything that would reach out is off, or chromium waits on
# refused connections.
CHROMIUM_FLAGS = [
    "--headless",
    "--use-gl=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-quic",
    "--disable-extensions",
    "--disable-default-apps",
    "--mute-audio",
    # A page the test drives must not be slowed as a background one would be.
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class ProtocolError(RuntimeError):
    pass


class Chromium:
    def __init__(self, executable=None, extra_flags=()):
        self.executable = executable or find_chromium()
        if not self.executable:
            raise RuntimeError("chromium is not installed (scripts/setup-deps --web installs it)")
        self.extra_flags = list(extra_flags)
        self.profile = None
        self.process = None
        self._next_id = 0
        self._replies = {}
        self._events = queue.Queue()
        self._lock = threading.Lock()
        self._cond = threading.Condition(self._lock)
        self._closed = False

    # --- life cycle ---
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        self.profile = tempfile.mkdtemp(prefix="rr-chromium-")
        to_child_r, to_child_w = os.pipe()
        from_child_r, from_child_w = os.pipe()
        flags = list(CHROMIUM_FLAGS)
        # Chromium's sandbox refuses to run as root; anyone else keeps it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += [f"--user-data-dir={self.profile}", "--remote-debugging-pipe", *self.extra_flags, "about:blank"]

        def wire_pipes():
            # Through fresh numbers first, in case a pipe already sits on 3 or 4.
            a, b = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self._log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            [self.executable, *flags],
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=self._log,
            # Kept open for the child: the pipes, and 3 and 4 once wire_pipes has put them there.
            pass_fds=(3, 4, to_child_r, from_child_w),
            preexec_fn=wire_pipes,
            start_new_session=True,
        )
        os.close(to_child_r)
        os.close(from_child_w)
        self._out = os.fdopen(to_child_w, "wb", buffering=0)
        self._in = os.fdopen(from_child_r, "rb", buffering=0)
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()
        self.call("Target.setDiscoverTargets", {"discover": False}, timeout=30)

    def close(self):
        if self.process and self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except Exception:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._closed = True
        for stream in ("_out", "_in", "_log"):
            try:
                getattr(self, stream).close()
            except Exception:
                pass
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    def log_tail(self, lines=40):
        try:
            with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
                return b"\n".join(f.read().splitlines()[-lines:]).decode(errors="replace")
        except Exception:
            return ""

    # --- protocol ---
    def _read_loop(self):
        buf = b""
        while True:
            try:
                chunk = self._in.read(65536)
            except Exception:
                chunk = b""
            if not chunk:
                with self._cond:
                    self._closed = True
                    self._cond.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._cond:
                        self._replies[message["id"]] = message
                        self._cond.notify_all()
                else:
                    self._events.put(message)

    def call(self, method, params=None, session=None, timeout=60):
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if self._closed:
                    raise ProtocolError(f"{method}: chromium went away\n{self.log_tail()}")
                if left <= 0:
                    raise ProtocolError(f"{method}: no reply in {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise ProtocolError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def events(self):
        """The events that arrived since the last call, in order."""
        out = []
        while True:
            try:
                out.append(self._events.get_nowait())
            except queue.Empty:
                return out

    def new_page(self, width=540, height=960, scale=1.0, mobile=False):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height, scale, mobile)


class Page:
    def __init__(self, browser, target, session, width, height, scale, mobile):
        self.browser = browser
        self.target = target
        self.session = session
        self.console = []  # (level, text) of every console message, in order
        self.exceptions = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.set_viewport(width, height, scale, mobile)

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, session=self.session, timeout=timeout)

    def set_viewport(self, width, height, scale=1.0, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def pump(self):
        """Takes in the console messages and errors that arrived."""
        for event in self.browser.events():
            if event.get("sessionId") != self.session:
                continue
            method = event.get("method")
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                self.console.append((params.get("type"), text))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": True})

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True, "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError(f"{expression}: {details.get('exception', {}).get('description') or details.get('text')}")
        return result.get("result", {}).get("value")

    def wait_for(self, predicate, timeout, interval=0.1, what="the condition"):
        """Polls `predicate` (a Python callable) until it returns something true; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            value = predicate()
            if value:
                return value
            if time.monotonic() >= deadline:
                raise TimeoutError(f"{what} did not happen within {timeout} s")
            time.sleep(interval)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        png = base64.b64decode(data)
        with open(path, "wb") as f:
            f.write(png)
        return png

    # --- input, as the browser would deliver it from a real device ---
    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(id, x, y)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"id": i, "x": x, "y": y} for i, x, y in points]})

    def mouse(self, kind, x, y, button="left"):
        """kind: mousePressed, mouseReleased, mouseMoved."""
        params = {"type": kind, "x": x, "y": y, "button": button if kind != "mouseMoved" else "none"}
        if kind != "mouseMoved":
            params["clickCount"] = 1
        self.call("Input.dispatchMouseEvent", params)
