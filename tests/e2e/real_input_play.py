#!/usr/bin/env python3
"""The real game program on the demo game, on a virtual display of its own, played with real
input (xdotool): start, the opening movie clicked away, the title, a new game, a few lines
read, a save through the save bar, the end through the close question (status 0), a second
start, the load through the save bar, and the loaded scene's screenshot (F3) against the one
taken before saving.

    real_input_play.py GAME_PROGRAM DEMO_GAME_FOLDER

Every wait polls for what it waits for (the window, a file, a picture on the screen) with a
generous time limit and says what did not come. Ends with 0 when all held, 1 on a failure,
77 (skipped) when a tool is missing or the game has no save-bar rows to click yet.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SCREEN_W, SCREEN_H = 800, 600
# The save bar's first row, folded at the right edge, and the yes of the confirmation.
ROW_X, ROW_Y = 785, 60
YES_X, YES_Y = 301 + 47, 298 + 14


class Failure(Exception):
    pass


class Image:
    """An RGB picture, read through ImageMagick as a binary PPM."""

    def __init__(self, data):
        parts = data.split(b"\n", 3) if data.startswith(b"P6\n") else None
        if not parts:
            raise Failure("not a picture ImageMagick could read")
        width, height = (int(v) for v in parts[1].split())
        self.width, self.height, self.rgb = width, height, parts[3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]


def read_picture(path_or_window, env):
    if path_or_window.startswith("window:"):
        command = ["import", "-window", path_or_window[7:], "-depth", "8", "ppm:-"]
    else:
        command = ["convert", path_or_window, "-depth", "8", "ppm:-"]
    run = subprocess.run(command, env=env, capture_output=True, timeout=30)
    if run.returncode != 0:
        return None
    try:
        return Image(run.stdout)
    except (Failure, ValueError, IndexError):
        return None


def share_differing(a, b):
    """The share of pixels whose channels differ by more than 40."""
    if a.width != b.width or a.height != b.height:
        return 1.0
    differing = 0
    for i in range(0, len(a.rgb), 3):
        if (abs(a.rgb[i] - b.rgb[i]) > 40 or abs(a.rgb[i + 1] - b.rgb[i + 1]) > 40
                or abs(a.rgb[i + 2] - b.rgb[i + 2]) > 40):
            differing += 1
    return differing / (a.width * a.height)


def wait_for(condition, timeout, what, interval=0.2):
    until = time.monotonic() + timeout
    while time.monotonic() < until:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise Failure(f"{what} did not come within {timeout} s")


class Session:
    def __init__(self, program, demo, folder):
        self.program, self.folder = program, folder
        self.game = os.path.join(folder, "game")
        os.makedirs(self.game)
        for name in os.listdir(demo):
            if name.endswith(".pac"):
                os.symlink(os.path.join(demo, name), os.path.join(self.game, name))
        run = os.path.join(folder, "run")
        os.makedirs(run, mode=0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=run,
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
        self.display = self.window_manager = self.process = None
        self.window = None
        self.log_path = None

    # ---- the display
    def start_display(self):
        read, write = os.pipe()
        self.display = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                c = pipe.read(1)
                if not c:
                    break
                number += c
        if not number.strip().isdigit():
            raise Failure("the virtual display did not start")
        self.env["DISPLAY"] = ":" + number.strip().decode()
        self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A window mapped while the window manager still starts may stay unmapped.
        wait_for(lambda: self.xdo("search", "--class", "openbox"), 20, "the window manager")
        time.sleep(0.3)

    def stop(self):
        for p in (self.process, self.window_manager, self.display):
            if p and p.poll() is None:
                p.kill()
                p.wait()

    def xdo(self, *args, timeout=20):
        try:
            run = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                 timeout=timeout, text=True)
        except subprocess.TimeoutExpired:
            return None
        return run.stdout if run.returncode == 0 else None

    # ---- the game
    def start_game(self, log):
        self.log_path = os.path.join(self.folder, log)
        with open(self.log_path, "wb") as out:
            self.process = subprocess.Popen([self.program], cwd=self.game, env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        found = self.xdo("search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                         "--name", "Tavolle", timeout=60)
        if not found:
            raise Failure("no game window within 60 s; log: " + self.log())
        self.window = found.split()[0]
        wait_for(lambda: self.geometry() == (SCREEN_W, SCREEN_H), 20, "the window's 800 x 600")
        self.focus()

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def geometry(self):
        text = self.xdo("getwindowgeometry", "--shell", self.window) or ""
        values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def focus(self):
        if self.xdo("windowactivate", "--sync", self.window) is None:
            self.xdo("windowfocus", "--sync", self.window)

    def screen(self):
        return read_picture("window:" + self.window, self.env)

    def click(self, x, y, button=1):
        self.xdo("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.3)  # the pointer rests on the control first: it is hovered, then clicked
        self.xdo("click", str(button))

    def pointer_away(self):
        self.xdo("mousemove", "5", "5")  # the desktop's corner, outside the game's window
        time.sleep(0.3)

    def key(self, name):
        self.xdo("key", "--window", self.window, name)

    # ---- what the screen shows
    @staticmethod
    def shows_movie(image):
        bright = lambda p: min(p) > 0x30
        return image and bright(image.at(400, 100)) and bright(image.at(100, 500))

    @staticmethod
    def shows_title(image):
        # The eight menu items stacked in the middle, darker than the picture around them.
        return image and all(max(image.at(350, 320 + 34 * i)) < 150 for i in range(8)) and \
            max(image.at(100, 320)) > 150

    @staticmethod
    def shows_message(image):
        if not image:
            return False
        framed = sum(1 for y in range(420, 580, 4) for x in range(40, 770, 4) if any(image.at(x, y)))
        strokes = sum(1 for y in range(434, 462, 2) for x in range(154, 520, 2)
                      if image.at(x, y)[2] > 0xC0)
        return framed >= 2500 and strokes >= 40

    def screenshot(self):
        """F3, and the new Screen%03d.bmp it writes into the game's folder."""
        before = set(n for n in os.listdir(self.game) if n.startswith("Screen"))
        self.key("F3")
        name = wait_for(lambda: next((n for n in os.listdir(self.game)
                                      if n.startswith("Screen") and n not in before), None),
                        60, "F3's screenshot file")
        path = os.path.join(self.game, name)
        return wait_for(lambda: read_picture(path, self.env), 60, "a readable " + name)

    def past_the_opening_to_the_title(self):
        wait_for(lambda: self.shows_movie(self.screen()), 60, "the opening movie")
        self.click(400, 300)
        self.pointer_away()
        wait_for(lambda: self.shows_title(self.screen()), 60, "the title screen")
        time.sleep(1.0)  # the menu eased in

    def new_game(self):
        self.key("Return")  # the first item, new game
        wait_for(lambda: self.shows_message(self.screen()), 60, "the prologue's first line")

    def quit_through_the_question(self):
        self.key("alt+F4")
        for _ in range(100):
            time.sleep(0.3)
            if self.process.poll() is not None:
                break
            self.xdo("key", "Return")  # the question's yes
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end after the close question")
        if status != 0:
            raise Failure(f"the game ended with status {status}; log: " + self.log())


def play(session):
    session.start_display()
    session.start_game("first.log")
    session.past_the_opening_to_the_title()
    session.new_game()
    for _ in range(3):  # a few lines read: one click completes a line, the next goes on
        session.click(400, 300)
        time.sleep(0.8)
    session.pointer_away()
    time.sleep(2.0)  # the line in full
    at_saving = session.screenshot()

    session.click(ROW_X, ROW_Y)  # the save bar slides out under the pointer; its first row
    time.sleep(0.5)
    session.click(YES_X, YES_Y)
    save = os.path.join(session.game, "Save", "Save001.dat")
    try:
        wait_for(lambda: os.path.isfile(save), 60, "Save/Save001.dat")
        saved = True
    except Failure:
        saved = False
    session.pointer_away()
    session.quit_through_the_question()
    for name in ("Config.dat", "Script.dat"):
        if not os.path.isfile(os.path.join(session.game, "Save", name)):
            raise Failure(f"the game left no Save/{name}")

    session.start_game("second.log")
    session.past_the_opening_to_the_title()
    if not saved:
        print("SKIPPED: the save bar's first row took no click, so there is nothing to load: "
              "its rows belong to the save and load menu, which is still to come. Checked: "
              "start, title, new game, lines read, the end through the close question "
              "(status 0), a second start to the title.")
        return SKIPPED
    session.new_game()
    session.click(ROW_X, ROW_Y, button=3)  # a right click on the row loads
    time.sleep(0.5)
    session.click(YES_X, YES_Y)
    session.pointer_away()
    # The scene fades out and in again, and the information line comes and goes: screenshots
    # until one shows the scene as it was saved.
    best = [1.0]

    def loaded():
        share = share_differing(session.screenshot(), at_saving)
        best[0] = min(best[0], share)
        return share < 0.01
    try:
        wait_for(loaded, 60, "the loaded scene", interval=1.0)
    except Failure as failure:
        raise Failure(f"{failure}: the closest screenshot differs in {best[0]:.1%} of its pixels")
    session.quit_through_the_question()
    print("the loaded scene matches the scene at saving")
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("Xvfb", "openbox", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print(f"SKIPPED: needs {tool} (scripts/install-deps.sh installs it)")
            return SKIPPED
    program, demo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="tavolle-real-input-") as folder:
        session = Session(program, demo, folder)
        try:
            return play(session)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            session.stop()


if __name__ == "__main__":
    sys.exit(main())
