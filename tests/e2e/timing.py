"""Every wait and every lateness limit of the end-to-end tests goes through here, so that all of them
stretch together on a slow machine: HORALUME_E2E_TIME_SCALE (3 in the sanitized run) multiplies each.

A state reached in time stays the same test; only a late one fails later. Where a test must show that
something does NOT happen, it waits for a positive marker that the program has passed the point where it
would have happened (a later tick in a stamped title, a later reply), not for a fixed while."""

import os
import time

# Every wait for a state may take this many times as long: a sanitized build runs several times slower.
TIME_SCALE = max(1.0, float(os.environ.get("HORALUME_E2E_TIME_SCALE", "1")))
# How long a process may take to end after SIGTERM before it is killed; a sanitizer build checks for leaks
# while it ends, which takes longer.
STOP_SECONDS = float(os.environ.get("HORALUME_E2E_STOP_SECONDS", "5"))
# The double-click interval Qt gives the programs when no desktop setting says otherwise. A program judges
# two clicks by the times it handles them at; a test that means one click or a double click makes sure of
# it by the times the clicks are known to have been handled (see tray_host.StatusNotifierHost).
DOUBLE_CLICK_SECONDS = 0.4


def scaled(seconds):
    """A wait or a lateness limit, in seconds, stretched by the run's time factor."""
    return seconds * TIME_SCALE


def wait_until(predicate, timeout, what="the condition", interval=0.05):
    """predicate()'s first true value within scaled(timeout) seconds; raises AssertionError after that.
    Errors of a tool asked while the thing is not there yet count as not yet; an AssertionError ends the
    wait at once."""
    timeout = scaled(timeout)
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except AssertionError:
            raise
        except Exception as error:  # a tool failing while the thing is not there yet
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(interval)


def eventually(predicate, timeout, interval=0.05):
    """Whether predicate() comes true within scaled(timeout) seconds; for a check of a state that is reached
    a little later (wait_until raises instead)."""
    deadline = time.monotonic() + scaled(timeout)
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(interval)
    return True


def holds_for(predicate, seconds, interval=0.1):
    """Whether predicate() stays true all through scaled(seconds): for a state with no later marker to wait
    for (a title that must stay unstamped, where nothing ticks)."""
    end = time.monotonic() + scaled(seconds)
    while time.monotonic() < end:
        if not predicate():
            return False
        time.sleep(interval)
    return True


def within(seconds, limit):
    """Whether a measured delay is within a lateness limit, the limit stretched like every wait."""
    return seconds <= scaled(limit)
