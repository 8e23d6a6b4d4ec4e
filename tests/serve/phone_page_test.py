#!/usr/bin/python3
"""The phone page in a real headless Chromium, driven through its own
remote-debugging protocol: a slider moved from the keyboard reaches the
simulated box, and a change another client makes shows on the page.
Takes a phone-size screenshot on the way.

usage: phone_page_test.py BOXSIM SERVE KDSP SCREENSHOT.png
"""
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

BOXSIM, SERVE, KDSP, SHOT = sys.argv[1:5]
PATIENCE = 90  # seconds; a loaded machine downloads slowly
failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def eventually(condition, what):
    """A check of something the page or the box does in its own time."""
    deadline = time.monotonic() + PATIENCE
    while not condition() and time.monotonic() < deadline:
        time.sleep(0.05)
    check(condition(), what)


def line_matching(process, pattern, stream=None):
    for raw in stream or process.stdout:
        found = re.search(pattern, raw)
        if found:
            return found
    raise SystemExit(f"no line matching {pattern!r}")


def http(port, method, path, body=None):
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", method=method,
                                     data=body.encode() if body else None)
    try:
        with urllib.request.urlopen(request, timeout=PATIENCE) as answer:
            return answer.status, json.loads(answer.read() or b"{}")
    except urllib.error.HTTPError as error:
        return error.code, json.loads(error.read() or b"{}")


def wait_for(condition, what):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit(f"gave up waiting for {what}")


class Page:
    """One Chromium tab over the DevTools protocol."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=PATIENCE)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise SystemExit(f"{method}: {message['error']}")
                return message.get("result", {})

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=name, code=name,
                      windowsVirtualKeyCode=code)


def main():
    work = tempfile.mkdtemp(prefix="kdsp-phone-")
    log = os.path.join(work, "frames.log")
    sim = subprocess.Popen([BOXSIM, "--tcp", "127.0.0.1:0", "--log", log],
                           stdout=subprocess.PIPE, text=True)
    box = line_matching(sim, r"^tcp (\S+)").group(1)
    env = dict(os.environ, XDG_CONFIG_HOME=work, LANG="C")
    serve = subprocess.Popen([SERVE, "--tcp", box, "--listen", "127.0.0.1:0"],
                             stdout=subprocess.PIPE, text=True, env=env)
    port = int(line_matching(serve, r"listening on http://127.0.0.1:(\d+)/").group(1))
    browser = None
    try:
        wait_for(lambda: http(port, "GET", "/api/v1/boxes/box1")[1].get("state") == "online",
                 "the box to link")
        browser = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--remote-debugging-port=0", f"--user-data-dir={work}/chromium",
             "--lang=en-US", "--window-size=360,800", "about:blank"],
            stderr=subprocess.PIPE, text=True)
        devtools = int(line_matching(browser, r"ws://127.0.0.1:(\d+)/", browser.stderr).group(1))
        tabs = json.load(urllib.request.urlopen(f"http://127.0.0.1:{devtools}/json/list"))
        page = Page(next(t for t in tabs if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Emulation.setDeviceMetricsOverride", width=360, height=800,
                  deviceScaleFactor=2, mobile=True)
        page.call("Page.enable")
        page.call("Page.navigate", url=f"http://127.0.0.1:{port}/")
        music = "document.getElementById('slider-system-volume-music')"
        wait_for(lambda: page.eval(f"{music}.max") == "84"
                 and page.eval("document.getElementById('link').dataset.state") == "online",
                 "the page to show the box")
        eventually(lambda: page.eval("document.querySelectorAll('#modes button').length") == 16,
                   "the page shows the sixteen modes")
        check(page.eval("document.querySelector('label[for=slider-system-volume-music]')"
                        ".textContent") == "Music", "the slider has its label")

        # A user moves the music slider from the keyboard: to the top.
        frames_before = len(open(log).read().splitlines())
        page.eval(f"{music}.focus()")
        page.key("End", 35)
        wait_for(lambda: http(port, "GET", "/api/v1/boxes/box1/params/system.volume.music")[1]
                 .get("value") == 84, "the daemon to take the slider's value")
        eventually(lambda: len(open(log).read().splitlines()) > frames_before,
                   "the box logged the write")
        status, reloaded = http(port, "POST", "/api/v1/boxes/box1/reload")
        value = http(port, "GET", "/api/v1/boxes/box1/params/system.volume.music")[1]["value"]
        check(status == 200 and value == 84, "the box holds the slider's value")

        # The command line changes a level through the daemon; the page follows.
        started = time.monotonic()
        cli = subprocess.run([KDSP, "box", "--daemon", f"http://127.0.0.1:{port}/box1", "set",
                              "echo_a.effect.level", "35%"], capture_output=True, text=True)
        check(cli.returncode == 0, "kdsp box --daemon set " + cli.stderr.strip())
        effect = "document.getElementById('slider-echo_a-effect-level')"
        wait_for(lambda: page.eval(f"{effect}.value") == "35", "the page to show the change")
        print(f"info the command line's change showed after {time.monotonic() - started:.3f} s")
        eventually(lambda: page.eval(f"{effect}.getAttribute('aria-valuetext')") == "35%",
                   "the slider says its value with the unit")

        page.eval("document.activeElement.blur()")
        shot = page.call("Page.captureScreenshot", format="png")["data"]
        with open(SHOT, "wb") as out:
            out.write(base64.b64decode(shot))
        check(os.path.getsize(SHOT) > 10000, f"screenshot {SHOT}")

        # A browser that asks for Chinese gets it.
        agent = page.call("Browser.getVersion")["userAgent"]
        page.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage="zh-CN")
        page.call("Page.reload")
        music_label = "document.querySelector('label[for=slider-system-volume-music]')?.textContent"
        wait_for(lambda: page.eval(music_label) == "音乐", "the page in Chinese")
        eventually(lambda: page.eval("document.documentElement.lang") == "zh-CN",
                   "the page says it is Chinese")
    finally:
        for process in (browser, serve, sim):
            if process:
                process.terminate()
                process.wait(timeout=10)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


sys.exit(main())
