"""A test's checks: each failure is said on stderr as it happens, and the closing count decides the exit
code."""

import sys
import time


class Checks:
    """A test's checks: each failure is said on stderr as it happens, so the log shows it beside what the
    test did around it, and the closing count decides the exit code."""

    def __init__(self):
        self.passed = 0
        self.failed = []

    def __call__(self, condition, message):
        if condition:
            self.passed += 1
        else:
            self.failed.append(message)
            print("FAIL:", message, file=sys.stderr)
        return condition

    def scenario(self, desktop, run, *args, name=None):
        """Runs one scenario of a test on the desktop: an AssertionError it raises counts as a failed check
        and ends only that scenario; a Horlum it left running is stopped. Prints how long it took."""
        name = name or run.__name__
        started = time.monotonic()
        try:
            run(desktop, *args)
        except AssertionError as error:
            self(False, f"{name}: {error}")
            horlum = desktop.process("Horlum")
            if horlum is not None and horlum.poll() is None:
                desktop.stop_program(horlum)
        print(f"{name}: {time.monotonic() - started:.1f} s")

    def report(self, passed_label="passed"):
        """Prints the closing count and returns the exit code: 1 when anything failed."""
        print(f"{self.passed} {passed_label}, {len(self.failed)} failed")
        return 1 if self.failed else 0

    def finish(self):
        sys.exit(self.report())
