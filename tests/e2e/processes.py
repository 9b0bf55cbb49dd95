"""The processes of a test's desktop: each started in its own process group, its output kept in the
desktop's log folder, stopped by its process id (SIGTERM, then SIGKILL); on request run as an unprivileged
user, for tests where file permissions matter (root ignores them). Also the line-by-line test tools."""

import os
import pathlib
import select
import signal
import subprocess
import time

from timing import STOP_SECONDS, scaled, wait_until


class ProcessHost:
    """Needs tmp, env, user, program_dir, _processes, _outputs and _counter (Desktop)."""

    def _spawn(self, name, argv, env=None, stdout=None, stderr=None, pass_fds=(), track=True, cwd=None):
        self._counter += 1
        log = self.tmp / "logs" / f"{self._counter:02d}-{name}"
        out_path, err_path = log.with_suffix(".out"), log.with_suffix(".err")
        own_out = open(out_path, "wb") if stdout is None else None
        own_err = open(err_path, "wb") if stderr is None else None
        try:
            popen = subprocess.Popen(
                argv, env=env or self.env, stdin=subprocess.DEVNULL,
                stdout=own_out if own_out else stdout, stderr=own_err if own_err else stderr,
                pass_fds=pass_fds, start_new_session=True, cwd=cwd or str(self.tmp / "home"))
        finally:
            for f in (own_out, own_err):
                if f:
                    f.close()
        self._outputs[popen.pid] = (out_path, err_path)
        if track:
            self._processes.append((name, popen))
        return popen

    def _stop_process(self, popen):
        """Ends the process group we started for `popen` (its leader's id), politely first."""
        if popen.poll() is None:
            try:
                os.killpg(popen.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                popen.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(popen.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                popen.wait(timeout=5)
        else:
            # The leader is gone; members it left behind in its group still go.
            try:
                os.killpg(popen.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        for stream in (popen.stdout, popen.stderr):
            if stream:
                stream.close()

    def _fail_if_dead(self, popen, what):
        if popen.poll() is not None:
            raise AssertionError(f"{what} ended with exit code {popen.returncode}:\n{self._log_text(popen)}")

    def _log_text(self, popen):
        out, err = self._outputs.get(popen.pid, (None, None))
        text = ""
        for path in (out, err):
            if path and path.exists():
                text += path.read_text(errors="replace")
        return text

    def _read_first_line(self, popen, name, fd, what, timeout=20):
        """What a starting server writes to fd up to its first newline; fails when it dies or takes longer."""
        line = b""
        timeout = scaled(timeout)
        deadline = time.monotonic() + timeout
        while not line.endswith(b"\n"):
            self._fail_if_dead(popen, name)
            if time.monotonic() > deadline:
                raise AssertionError(f"{name} did not {what} within {timeout} s")
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                chunk = os.read(fd, 4096)
                if not chunk:
                    self._fail_if_dead(popen, name)
                    time.sleep(0.05)
                line += chunk
        return line


    def _run(self, argv, check=True, timeout=20, env=None):
        r = subprocess.run(argv, env=env or self.env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=scaled(timeout), cwd=str(self.tmp / "home"))
        r.stdout = r.stdout.decode("utf-8", errors="replace")
        r.stderr = r.stderr.decode("utf-8", errors="replace")
        if check and r.returncode != 0:
            raise AssertionError(f"{' '.join(map(str, argv))} failed ({r.returncode}): {r.stderr.strip()}")
        return r

    def run(self, argv, check=True, timeout=20, env=None):
        """Runs a command on this desktop (d.env plus `env`); returns the CompletedProcess with text output."""
        return self._run([str(a) for a in argv], check=check, timeout=timeout,
                         env=dict(self.env, **(env or {})))

    def wait_for(self, predicate, timeout=5.0, interval=0.05, what="the condition"):
        """predicate()'s first true value within timeout seconds (scaled); raises AssertionError after that."""
        return wait_until(predicate, timeout, what=what, interval=interval)

    def reached(self, predicate, timeout=5.0, interval=0.05, what="the condition"):
        """wait_for that answers True or False instead of raising, for a check that counts a miss."""
        try:
            return bool(self.wait_for(predicate, timeout=timeout, interval=interval, what=what))
        except AssertionError:
            return False


    def start_program(self, name, args=(), env=None):
        if self.program_dir is None:
            raise AssertionError("HORALUME_PROGRAM_DIR is not set")
        path = self.program_dir / name
        if not path.exists():
            raise AssertionError(f"program {path} does not exist (is it built?)")
        return self._spawn_as_user(name, [str(path), *map(str, args)], dict(self.env, **(env or {})))

    def start_command(self, argv, env=None, name=None):
        """Starts any command on this desktop, stopped with the desktop; output as for programs."""
        argv = [str(a) for a in argv]
        return self._spawn_as_user(name or pathlib.Path(argv[0]).name, argv, dict(self.env, **(env or {})))

    def _spawn_as_user(self, name, argv, env):
        if self.user and os.geteuid() == 0 and "LD_PRELOAD" in env:
            # A library preloaded into setpriv starts there as root and leaves the program, once it runs as
            # the user, state it may not open (libfaketime's semaphore): only the program itself gets it.
            env = dict(env)
            argv = ["env", f"LD_PRELOAD={env.pop('LD_PRELOAD')}", *argv]
        return self._spawn(name, self._as_user(argv), env=env)

    def _as_user(self, argv):
        if not self.user or os.geteuid() != 0:
            return argv
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                "--inh-caps=-all", "--", *argv]

    def give_to_user(self, *paths):
        """Hands files this test made (and the folders between them and the temporary folder) to the user
        the programs run as; nothing without one."""
        if not self.user or os.geteuid() != 0:
            return
        for path in map(pathlib.Path, paths):
            while path != self.tmp and self.tmp in path.parents:
                os.chown(path, self.user.pw_uid, self.user.pw_gid)
                path = path.parent

    def program_output(self, popen):
        """Everything the process wrote so far: standard output followed by standard error."""
        return self._log_text(popen)

    def program_stderr(self, popen):
        err = self._outputs.get(popen.pid, (None, None))[1]
        return err.read_text(errors="replace") if err and err.exists() else ""

    def stop_program(self, popen, timeout=5):
        """Ends a process this desktop started (SIGTERM to its group, then SIGKILL); returns its exit code."""
        self._stop_process(popen)
        self._processes = [(n, p) for n, p in self._processes if p is not popen]
        return popen.returncode

    def unread_socket_bytes(self, pid):
        """How many bytes wait unread in the receive queues of the Unix sockets of process `pid` (its X
        connection's events not yet read, for one): what `ss` reports."""
        total = 0
        for line in self._run(["ss", "-x", "-p", "-H"]).stdout.splitlines():
            if f"pid={pid}," in line:
                fields = line.split()
                total += int(fields[2])
        return total

    def process(self, name):
        """The running process this desktop started under `name` ("Xvfb", "icewm", "pulseaudio", a program's
        name ...), the latest one when there are several; None when there is none."""
        for started, popen in reversed(self._processes):
            if started == name:
                return popen
        return None



class LineTool:
    """A test tool started on a desktop that reads commands from a pipe, one a line with tab-separated
    fields, and answers each with one line, so what it holds lives across commands."""

    def __init__(self, desktop, argv, name):
        self.name = name
        self.stderr_path = desktop.tmp / f"{name}-{time.monotonic_ns()}.err"
        self._stderr = open(self.stderr_path, "wb")
        self.popen = subprocess.Popen([str(a) for a in argv], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self._stderr, env=desktop.env, text=True, encoding="utf-8")

    def ask(self, *words):
        self.popen.stdin.write("\t".join(str(w) for w in words) + "\n")
        self.popen.stdin.flush()
        line = self.popen.stdout.readline()
        if not line:
            raise AssertionError(f"{self.name} ended while asked {words}: {self.stderr()}")
        return line.rstrip("\n")

    def stderr(self):
        self._stderr.flush()
        return self.stderr_path.read_text(errors="replace")

    def close(self):
        """Ends the tool (end of its input) and returns its exit code."""
        self.popen.stdin.close()
        code = self.popen.wait(timeout=scaled(10))
        self._stderr.close()
        return code
