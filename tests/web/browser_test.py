#!/usr/bin/env python3
"""The spectators' page in a real browser: headless Chromium opens /?bare from a running
`quorvel --serve 0 FILE --web 0`, and its pixels must be those of `quorvel --export-png
FILE`, pixel for pixel. Then a raw participant sends a record; once the page has drawn
it, its pixels must be those of the picture the server saved when stopped. Last, an XBin
picture in the 8 x 8 font with colours of its own is drawn as its export is. The page's
words are German for a German browser and English for one whose language it lacks. A
spectator sees an announced participant in the list, its cursor in its colour, its chat
line and the picture's title.

The browser is driven over its remote debugging pipe; every wait is bounded, and nothing
but 127.0.0.1 is spoken to. Skips (exit 77) when Chromium's headless shell is absent.
  browser_test.py PATH-TO-QUORVEL
"""

import base64
import json
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

COLUMNS, ROWS = 48, 16
WAIT_S = 60


def find_browser():
    for name in ("chromium-headless-shell", "/usr/lib/chromium/chromium-headless-shell"):
        path = shutil.which(name) or (name if os.access(name, os.X_OK) else None)
        if path:
            return path
    return None


def decode_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG, or an indexed one."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, palette = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            rgb = depth == 8 and colour in (2, 6)
            assert (rgb or (colour == 3 and depth in (1, 2, 4, 8))) and interlace == 0, (depth, colour, interlace)
            channels = 3 if colour == 2 else 4 if colour == 6 else 1  # bytes the filters look back
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels if colour != 3 else (width * depth + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        previous = line
        if colour == 3:
            entries = [(line[x * depth // 8] >> (8 - depth - x * depth % 8)) & ((1 << depth) - 1) for x in range(width)]
            rows.append(b"".join(palette[3 * e:3 * e + 3] for e in entries))
        else:
            rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def differences(a, b):
    """Where two decoded images differ, in words; empty when they are the same."""
    if a[:2] != b[:2]:
        return f"size {a[0]}x{a[1]} against {b[0]}x{b[1]}"
    for y, (ra, rb) in enumerate(zip(a[2], b[2])):
        if ra != rb:
            x = next(i for i in range(len(ra)) if ra[i] != rb[i]) // 3
            return f"first difference at pixel ({x}, {y}): {ra[3*x:3*x+3].hex()} against {rb[3*x:3*x+3].hex()}"
    return ""


class Browser:
    """Chromium over --remote-debugging-pipe: JSON messages ended by NUL, on fds 3 and 4."""

    def __init__(self, path, width, height, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [path, "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--force-device-scale-factor=1", f"--window-size={width},{height}", f"--user-data-dir={profile}",
             "--no-first-run", "--disable-extensions", "--disable-background-networking", "about:blank"],
            pass_fds=(3, 4), preexec_fn=wire, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + WAIT_S
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == self.next_id:
                    if "error" in answer:
                        raise RuntimeError(f"{method}: {answer['error']}")
                    return answer.get("result", {})
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise RuntimeError(f"{method}: no answer from the browser")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError(f"{method}: the browser has gone")
            self.buffer += chunk

    def open(self, url, width, height, languages=None):
        """languages: the browser's, as its Accept-Language header names them ("de-DE,de")."""
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        if languages:
            agent = self.call("Browser.getVersion", session=False)["userAgent"]
            self.call("Emulation.setUserAgentOverride", {"userAgent": agent, "acceptLanguage": languages})
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})["result"].get("value")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise RuntimeError(f"the page never {what}")

    def screenshot(self, width, height, x=0, y=0):
        shot = self.call("Page.captureScreenshot",
                         {"format": "png", "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
        return decode_png(base64.b64decode(shot["data"]))

    def close(self):
        self.process.kill()
        self.process.wait(timeout=WAIT_S)
        os.close(self.to_browser)
        os.close(self.from_browser)


def enlarged(image, factor):
    """A decoded image with every pixel a factor x factor block: what a whole zoom shows."""
    width, height, rows = image
    wide = [bytes(b for x in range(width) for _ in range(factor) for b in row[3 * x:3 * x + 3]) for row in rows]
    return width * factor, height * factor, [row for row in wide for _ in range(factor)]


def fit_problems(browser, web_port, picture):
    """Fit on the full page takes the largest whole zoom that fits the window, at least 1,
    and shows each picture pixel as a sharp block of whole pixels."""
    width, height = picture[0], picture[1]
    problems = []
    for window_w, window_h, zoom in ((width * 5 // 2, height * 5 // 2 + 120, 2), (width // 2, height // 2, 1)):
        browser.open(f"http://127.0.0.1:{web_port}/?scale=fit", window_w, window_h)
        browser.wait_for("Number(document.body.dataset.records || 0) >= 2", "drew the greeting at Fit")
        shown_w = browser.evaluate("document.getElementById('picture').getBoundingClientRect().width")
        if shown_w != width * zoom:
            problems.append(f"Fit in a {window_w} x {window_h} window shows the picture {shown_w} wide, "
                            f"not {width * zoom} ({zoom}x)")
            continue
        if zoom == 1:
            continue
        left, top = browser.evaluate(
            "(r => [r.left, r.top])(document.getElementById('picture').getBoundingClientRect())")
        problem = differences(browser.screenshot(width * zoom, height * zoom, left, top), enlarged(picture, zoom))
        if problem:
            problems.append(f"Fit at {zoom}x is not the picture in whole blocks: {problem}")
    return problems


def language_problems(browser, web_port, width, height):
    """The page's words follow the browser's language: German for a German browser, the
    page's own English for any language its table lacks."""
    problems = []
    for languages, status, fit in (("de-DE,de", "Live dabei.", "Einpassen"), ("fr-FR,fr", "Watching live.", "Fit")):
        browser.open(f"http://127.0.0.1:{web_port}/", width, height, languages)
        try:
            browser.wait_for(f"document.getElementById('status').textContent === {json.dumps(status)}",
                             f"said {status!r} for a browser in {languages}")
        except RuntimeError as e:
            shown = browser.evaluate("document.getElementById('status').textContent")
            problems.append(f"{e} (it said {shown!r})")
            continue
        shown_fit = browser.evaluate("document.querySelector('#scales [data-scale=\"fit\"]').textContent")
        if shown_fit != fit:
            problems.append(f"the Fit button says {shown_fit!r} for a browser in {languages}, not {fit!r}")
    return problems


def read_port(stream, prefix, deadline):
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise RuntimeError(f"the server never printed '{prefix} N'")
        byte = os.read(stream.fileno(), 1)
        if not byte:
            raise RuntimeError(f"the server ended before printing '{prefix} N'")
        line += byte
    text = line.decode().strip()
    assert text.startswith(prefix + " "), f"expected '{prefix} N', got '{text}'"
    return int(text.split()[-1])


def sauce(data_type, font_name):
    """The SAUCE record that ends a file (end-of-file byte first): a data type and a font."""
    record = b"SAUCE00" + b" " * (35 + 20 + 20) + b"20240101" + struct.pack("<I", 0)
    record += bytes([data_type, 0]) + struct.pack("<4H", 0, 0, 0, 0) + bytes([0, 1])
    return b"\x1a" + record + font_name.encode().ljust(22, b"\0")


def exported(quorvel, picture, path, env, extra=()):
    """The picture as `--export-png` writes it, decoded."""
    subprocess.run([quorvel, "--export-png", picture, path, *extra], check=True, env=env, timeout=WAIT_S)
    with open(path, "rb") as f:
        return decode_png(f.read())


def page_drawn(browser_path, work, profile, web_port, image, what):
    """A browser of the image's size on the bare page, once the greeting is drawn, and the
    problem with its pixels against the image (empty when there is none)."""
    width, height = image[0], image[1]
    browser = Browser(browser_path, width, height, os.path.join(work, profile))
    browser.open(f"http://127.0.0.1:{web_port}/?bare", width, height)
    browser.wait_for("Number(document.body.dataset.records || 0) >= 2", what)
    return browser, differences(browser.screenshot(width, height), image)


def check_look(quorvel, browser_path, work, env, failures):
    """An XBin picture in IBM VGA50 (8 x 8) with colours of its own: the page draws it as
    the exported picture, in the look the server sends first thing."""
    picture = os.path.join(work, "vga50.xb")
    palette = bytes((i * 5 + c * 11) % 64 for i in range(16) for c in range(3))
    cells = bytes(b for i in range(COLUMNS * ROWS) for b in ((i * 3) % 256, (i * 11 + i // 256) % 256))
    with open(picture, "wb") as f:
        f.write(b"XBIN\x1a" + struct.pack("<HH", COLUMNS, ROWS) + bytes([8, 0x01 | 0x08]) + palette + cells)
        f.write(sauce(6, "IBM VGA50"))
    server = subprocess.Popen([quorvel, "--serve", "0", picture, "--web", "0", "--web-bind", "127.0.0.1",
                               "--bind", "127.0.0.1"], stdout=subprocess.PIPE, env=env)
    browser = None
    try:
        deadline = time.monotonic() + WAIT_S
        read_port(server.stdout, "listening on port", deadline)
        web_port = read_port(server.stdout, "web page on port", deadline)
        wanted = exported(quorvel, picture, os.path.join(work, "vga50.png"), env)
        if wanted[:2] != (COLUMNS * 8, ROWS * 8):
            failures.append(f"the exported 8 x 8 picture is {wanted[0]} x {wanted[1]} pixels")
        browser, problem = page_drawn(browser_path, work, "profile-vga50", web_port, wanted, "drew the 8 x 8 greeting")
        if problem:
            failures.append(f"the 8 x 8 page is not the exported picture: {problem}")
    finally:
        if browser:
            browser.close()
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=WAIT_S)


def extension_record(kind, numbers=b"", texts=()):
    """A record of the wire extension (its numbers packed, then its texts): its header
    word, then its payload 3 bytes a word."""
    payload = numbers
    for text in texts:
        data = text.encode()
        payload += struct.pack("<H", len(data)) + data
    words = bytes([len(payload) & 0xFF, len(payload) >> 8, kind, 0xE5])
    for at in range(0, len(payload), 3):
        words += payload[at:at + 3].ljust(3, b"\0") + b"\xe5"
    return words


def extension_records(stream):
    """(kind, payload) of each extension record among the words of stream."""
    records, at = [], 0
    while at + 4 <= len(stream):
        word = stream[at:at + 4]
        at += 4
        if word[3] != 0xE5:
            continue
        size, kind = word[0] | word[1] << 8, word[2]
        payload = b"".join(stream[at + 4 * i:at + 4 * i + 3] for i in range((size + 2) // 3))[:size]
        at += 4 * ((size + 2) // 3)
        records.append((kind, payload))
    return records


def announced(port, alias, greeting, then, until):
    """A copy that speaks the extension, announced as alias and greeted, then sent then,
    and the extension's records it has received once one of the kind until has come."""
    copy = socket.create_connection(("127.0.0.1", port), timeout=WAIT_S)
    copy.sendall(extension_record(1, struct.pack("<2i", 1, 0), (alias,)) + then)
    received = b""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        records = extension_records(received[greeting:]) if len(received) >= greeting else []
        if any(kind == until for kind, _ in records):
            return copy, records
        chunk = copy.recv(1 << 16)
        assert chunk, f"the server closed on {alias}: {extension_records(received[greeting:])}"
        received += chunk
    raise RuntimeError(f"{alias} was never answered")


def check_presence(quorvel, browser_path, work, env, failures):
    """A spectator page sees who is drawing: an announced participant's alias in the list,
    its cursor over the picture in its colour, its chat line and the picture's title."""
    picture = os.path.join(work, "presence.bin")
    with open(picture, "wb") as f:
        f.write(bytes([32, 0x07]) * (COLUMNS * ROWS))
    server = subprocess.Popen([quorvel, "--serve", "0", picture, "--width", str(COLUMNS), "--web", "0",
                               "--web-bind", "127.0.0.1", "--bind", "127.0.0.1"], stdout=subprocess.PIPE, env=env)
    browser = ann = bob = None
    try:
        deadline = time.monotonic() + WAIT_S
        port = read_port(server.stdout, "listening on port", deadline)
        web_port = read_port(server.stdout, "web page on port", deadline)
        greeting = 12 + 20 + 2 * COLUMNS * ROWS
        column, row = 5, 3
        # Ann's own chat line comes back to her once the server has taken it all.
        chat, description = 6, 9
        ann, _ = announced(port, "Ann", greeting,
                           extension_record(description, b"", ("Harbour", "Ann", "", "", "")) +
                           extension_record(chat, struct.pack("<iq", 0, 0), ("", "hello all")), chat)
        # Another copy is told Ann's colour, as the page is; the description ends its welcome.
        bob, told = announced(port, "Bob", greeting, b"", description)
        joins = [struct.unpack("<3i", payload[:12]) for kind, payload in told if kind == 4]
        colour = next(c for _, c, _ in joins)
        with urllib.request.urlopen(f"http://127.0.0.1:{web_port}/palette", timeout=WAIT_S) as answer:
            wanted = bytes.fromhex(json.load(answer)[colour][1:])
        width, height = COLUMNS * 8 * 2, ROWS * 16 * 2
        browser = Browser(browser_path, width, height, os.path.join(work, "profile-presence"))
        browser.open(f"http://127.0.0.1:{web_port}/", width, height)
        try:
            browser.wait_for("document.getElementById('people').textContent.includes('Ann') && "
                             "document.getElementById('chat').textContent.includes('hello all') && "
                             "document.getElementById('described').textContent.includes('Harbour')",
                             "showed Ann, her chat line and the title")
            ann.sendall(extension_record(3, struct.pack("<8i", 0, column, row, 0, 0, 0, 0, 0)))
            browser.wait_for("document.querySelector('#cursors .cursor') !== null", "showed Ann's cursor")
        except RuntimeError as e:
            shown = browser.evaluate("['people', 'chat', 'described'].map(id => document.getElementById(id)"
                                     ".textContent).join(' | ')")
            failures.append(f"{e} (it shows {shown!r})")
            return
        # The cursor's frame, in the middle of the cell's left edge.
        left, top = browser.evaluate(
            "(r => [r.left, r.top])(document.getElementById('picture').getBoundingClientRect())")
        x, y = round(left) + column * 8, round(top) + row * 16 + 8
        shot = browser.screenshot(1, 1, x, y)
        if shot[2][0] != wanted:
            failures.append(f"Ann's cursor is drawn in #{shot[2][0].hex()}, not her colour #{wanted.hex()}")
    finally:
        for copy in (ann, bob):
            if copy:
                copy.close()
        if browser:
            browser.close()
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=WAIT_S)


def main():
    quorvel = sys.argv[1]
    browser_path = find_browser()
    if not browser_path:
        print("browser test skipped: chromium-headless-shell is not installed (scripts/test installs it)")
        return 77
    work = tempfile.mkdtemp()
    server = browser = None
    failures = []
    try:
        # Every character in colours that change from cell to cell, the bright
        # backgrounds among them.
        picture = os.path.join(work, "picture.bin")
        with open(picture, "wb") as f:
            f.write(bytes(b for i in range(COLUMNS * ROWS) for b in (i % 256, (i * 7 + i // 256) % 256)))
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        server = subprocess.Popen([quorvel, "--serve", "0", picture, "--width", str(COLUMNS), "--web", "0",
                                   "--web-bind", "127.0.0.1", "--bind", "127.0.0.1"],
                                  stdout=subprocess.PIPE, env=env)
        deadline = time.monotonic() + WAIT_S
        port = read_port(server.stdout, "listening on port", deadline)
        web_port = read_port(server.stdout, "web page on port", deadline)

        expected = os.path.join(work, "expected.png")
        before = exported(quorvel, picture, expected, env, ("--width", str(COLUMNS)))
        width, height = before[0], before[1]
        browser, problem = page_drawn(browser_path, work, "profile", web_port, before, "drew the greeting")
        if problem:
            failures.append(f"the page is not the exported picture: {problem}")

        failures += fit_problems(browser, web_port, before)
        failures += language_problems(browser, web_port, width * 2, height * 2)
        browser.open(f"http://127.0.0.1:{web_port}/?bare", width, height)
        browser.wait_for("Number(document.body.dataset.records || 0) >= 2", "drew the greeting again")

        # A raw participant: takes its greeting, then sets a 3 x 2 block in white on red.
        with socket.create_connection(("127.0.0.1", port), timeout=WAIT_S) as participant:
            greeting = 12 + 20 + 2 * COLUMNS * ROWS
            got = 0
            while got < greeting:
                chunk = participant.recv(greeting - got)
                assert chunk, "the server closed before the greeting was whole"
                got += len(chunk)
            left, top, right, bottom = 5, 3, 8, 5
            cells = bytes([0x4F, ord("Q")]) * ((right - left) * (bottom - top))
            participant.sendall(struct.pack("<5i", 2, left, top, right, bottom) + cells)
            browser.wait_for("Number(document.body.dataset.records || 0) >= 3", "drew the participant's record")
            changed = browser.screenshot(width, height)
            participant.sendall(struct.pack("<i", 0))
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=WAIT_S)
        if server.returncode != 0:
            failures.append(f"the server exited {server.returncode}")
        after = exported(quorvel, picture, expected, env, ("--width", str(COLUMNS)))
        if not differences(after, before):
            failures.append("the participant's record did not reach the server's picture")
        problem = differences(changed, after)
        if problem:
            failures.append(f"the changed page is not the server's picture: {problem}")
        check_look(quorvel, browser_path, work, env, failures)
        check_presence(quorvel, browser_path, work, env, failures)
    finally:
        if browser:
            browser.close()
        if server and server.poll() is None:
            server.kill()
            server.wait(timeout=WAIT_S)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("browser: the page matches the exported picture before and after a participant's change, "
          "in a picture's own font and colours, Fit shows it at a whole zoom, its words follow the browser's "
          "language, and a spectator sees a participant's alias, cursor, chat line and the picture's title")
    return 0


if __name__ == "__main__":
    sys.exit(main())
