"""The programs' settings file as QSettings (IniFormat, Qt 6) writes it: its key and value escaping, and
the desktop's part that writes and reads keys in the test's own settings folder."""

import pathlib

# QSettings' INI escaping (IniFormat, Qt 6), so settings written here read back as the same text.
_INI_ESCAPES = {"\0": "\\0", "\a": "\\a", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r",
                "\t": "\\t", "\v": "\\v", '"': '\\"', "\\": "\\\\"}
_INI_UNESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v", '"': '"',
                  "?": "?", "'": "'", "\\": "\\"}


def ini_escape_key(key):
    if key == "General":
        return "%General"
    out = []
    for ch in key:
        if ch.isascii() and (ch.isalnum() or ch in "_-."):
            out.append(ch)
        elif ch == "/":
            out.append("\\")
        elif ord(ch) <= 0xFF:
            out.append(f"%{ord(ch):02X}")
        else:
            out.append(f"%U{ord(ch):04X}")
    return "".join(out)


def ini_escape_value(value):
    if value.startswith("@"):
        value = "@" + value
    out = []
    needs_quotes = False
    escape_next_if_hex = False
    for ch in value:
        if ch in ";,=":
            needs_quotes = True
        if escape_next_if_hex and ch in "0123456789abcdefABCDEF":
            out.append(f"\\x{ord(ch):x}")
            continue
        escape_next_if_hex = False
        if ch in _INI_ESCAPES:
            out.append(_INI_ESCAPES[ch])
            escape_next_if_hex = ch == "\0"
        elif ord(ch) <= 0x1F:
            out.append(f"\\x{ord(ch):x}")
            escape_next_if_hex = True
        else:
            out.append(ch)
    text = "".join(out)
    if needs_quotes or text.startswith(" ") or text.endswith(" "):
        text = f'"{text}"'
    return text


def ini_unescape_value(raw):
    """One stored string; a value QSettings would read as a list comes back joined with ", "."""
    items = []
    current = []
    in_quotes = False
    i = 0
    while i < len(raw):
        ch = raw[i]
        if ch == '"':
            in_quotes = not in_quotes
        elif ch == "\\" and i + 1 < len(raw):
            i += 1
            nxt = raw[i]
            if nxt in _INI_UNESCAPES:
                current.append(_INI_UNESCAPES[nxt])
            elif nxt == "x":
                j = i + 1
                while j < len(raw) and raw[j] in "0123456789abcdefABCDEF":
                    j += 1
                current.append(chr(int(raw[i + 1:j] or "0", 16)))
                i = j - 1
            elif nxt in "01234567":
                j = i
                while j < len(raw) and j < i + 3 and raw[j] in "01234567":
                    j += 1
                current.append(chr(int(raw[i:j], 8)))
                i = j - 1
            else:
                current.append(nxt)
        elif ch == "," and not in_quotes:
            items.append("".join(current).strip())
            current = []
        else:
            current.append(ch)
        i += 1
    items.append("".join(current) if len(items) == 0 and raw.startswith('"') else "".join(current).strip())
    text = ", ".join(items)
    return text[1:] if text.startswith("@@") else text


def read_ini(path):
    """Groups of raw (still escaped) keys and values, in file order."""
    groups = {}
    current = None
    if not path.exists():
        return groups
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line or line.startswith(";") or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = groups.setdefault(line[1:-1], {})
        elif "=" in line:
            key, value = line.split("=", 1)
            if current is None:
                current = groups.setdefault("General", {})
            current[key.strip()] = value.strip()
    return groups


class SettingsFiles:
    """The programs' settings below the desktop's XDG_CONFIG_HOME. Needs env and give_to_user (Desktop)."""

    def settings_path(self, application="Horalume"):
        return pathlib.Path(self.env["XDG_CONFIG_HOME"]) / application / f"{application}.ini"

    def write_settings(self, section, values, application="Horalume"):
        """Writes keys the way QSettings (IniFormat) does, so the programs read back exactly the text
        given: values with commas, quotes, control characters or outer blanks are quoted and escaped.
        Every other key in the file stays as it is."""
        path = self.settings_path(application)
        path.parent.mkdir(parents=True, exist_ok=True)
        groups = read_ini(path)
        group = groups.setdefault(ini_escape_key(section), {})
        for key, value in values.items():
            group[ini_escape_key(str(key))] = ini_escape_value(str(value))
        lines = []
        for name, keys in groups.items():
            lines.append(f"[{name}]")
            lines.extend(f"{k}={v}" for k, v in keys.items())
            lines.append("")
        path.write_text("\n".join(lines), encoding="utf-8")
        self.give_to_user(path)
        return path

    def read_setting(self, section, key, application="Horalume"):
        """The text a program stored under section/key (QSettings escaping undone), or None."""
        raw = read_ini(self.settings_path(application)).get(ini_escape_key(section), {}).get(
            ini_escape_key(key))
        return None if raw is None else ini_unescape_value(raw)
