/*
 * Converts single INI values between their stored QSettings form and plain text, and edits a
 * settings file as a list of raw lines. TextFromIniValue strips enclosing quotes, undoes escapes
 * and the doubled '@', and falls back to the raw UTF-8 bytes when an escape cannot be read;
 * IniValueFromText does the reverse. IniLines splits the file on newlines and keeps each line's
 * bytes, a trailing '\r' included, trimming only copies for comparison, so untouched lines are
 * written back unchanged. Its find pass drives both storedValue and setStoredValue, and
 * storedValues repeats the same section and key rules in one sweep.
 */
#include "core/IniText.h"

#include <QStringDecoder>

#include <utility>

namespace horalume {

namespace {

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Gives -1 for any byte that is not a hex digit, which the hex escape loop in Unescaped uses as
// its stop test.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-8 bytes as text. Unlike QString::fromUtf8 this keeps a U+FEFF at the start: within a value it is
// a character the user typed, not a byte-order mark (the file's own mark is taken off with its first line).
QString Utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// True when the bytes hold a double quote that no backslash escapes.
bool HasBareQuote(const QByteArray& bytes)
{
    // The byte after a backslash is skipped, so in a\"b the quote counts as escaped; a lone
    // trailing backslash just ends the loop.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\')
            ++i;
        else if (bytes[i] == '"')
            return true;
    }
    return false;
}

// Undoes the escapes QSettings writes; nullopt for a backslash it never writes.
std::optional<QString> Unescaped(const QByteArray& bytes)
{
    QString text;
    QByteArray plain; // bytes between escapes, decoded together so multi-byte characters stay whole
    const auto flush = [&] {
        text += Utf8Text(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\\') {
            plain += c;
            continue;
        }
        // A backslash as the last byte has nothing to escape, so the whole value counts as
        // unreadable.
        if (++i >= bytes.size())
            return std::nullopt;
        // Plain bytes collected so far are decoded before the escaped character is appended, so
        // the text keeps its order.
        flush();
        const char e = bytes[i];
        switch (e) {
        case 'a': text += QChar(u'\a'); break;
        case 'b': text += QChar(u'\b'); break;
        case 'f': text += QChar(u'\f'); break;
        case 'n': text += QChar(u'\n'); break;
        case 'r': text += QChar(u'\r'); break;
        case 't': text += QChar(u'\t'); break;
        case 'v': text += QChar(u'\v'); break;
        // These four stand for themselves; QLatin1Char is enough since each is ASCII.
        case '"': case '\\': case '\'': case '?': text += QLatin1Char(e); break;
        case 'x': {
            uint value = 0;
            qsizetype digits = 0;
            // At most four hex digits are taken, one UTF-16 unit's worth: \x41g gives "Ag", and
            // \x12345 gives U+1234 followed by "5".
            while (i + 1 < bytes.size() && HexValue(bytes[i + 1]) >= 0 && digits < 4) {
                value = value * 16 + uint(HexValue(bytes[++i]));
                ++digits;
            }
            if (digits == 0)
                return std::nullopt;
            text += QChar(char16_t(value));
            break;
        }
        default:
            // Any escape letter not listed above and not an octal digit is rejected.
            if (e < '0' || e > '7')
                return std::nullopt;
            uint value = uint(e - '0');
            qsizetype digits = 1;
            // Up to six octal digits in all: \101 gives "A", while \200000 exceeds 0xFFFF, fits no
            // single UTF-16 unit and is rejected below.
            while (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '7' && digits < 6) {
                value = value * 8 + uint(bytes[++i] - '0');
                ++digits;
            }
            if (value > 0xFFFF)
                return std::nullopt;
            text += QChar(char16_t(value));
        }
    }
    // Decodes the bytes left after the last escape, or the whole value when it had no escapes.
    flush();
    return text;
}

// Lines of a CRLF file keep their '\r' in lines_; only the copies used for matching drop it.
QByteArray WithoutCarriageReturn(const QByteArray& line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// "[Section]" gives the section's name.
std::optional<QByteArray> SectionOf(const QByteArray& trimmed)
{
    if (!trimmed.startsWith('['))
        return std::nullopt;
    // Anything after the first ']' is ignored, so "[A] ; note" names section A; "[]" gives an
    // empty name.
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QByteArray key;
    QByteArray value;
};

std::optional<KeyLine> KeyLineOf(const QByteArray& trimmed)
{
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#') || trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf('=');
    // No '=' (-1) or an '=' at the start (0, an empty key) makes no key line; later '=' signs stay
    // in the value, so "a=b=c" gives key a and value b=c.
    if (equals <= 0)
        return std::nullopt;
    return KeyLine{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

} // namespace

QString TextFromIniValue(const QByteArray& stored)
{
    QByteArray body = stored;
    // Quotes are taken off only when the inner part has no unescaped quote, so the stored "x"y"
    // keeps all three quotes as text.
    if (body.size() >= 2 && body.startsWith('"') && body.endsWith('"')) {
        const QByteArray inner = body.mid(1, body.size() - 2);
        if (!HasBareQuote(inner))
            body = inner;
    }
    std::optional<QString> text = Unescaped(body);
    // An unreadable escape makes the whole stored bytes the text, quotes and backslashes included.
    if (!text)
        return Utf8Text(stored);
    // A leading "@@" is the writer's doubled '@'; one is dropped, so "@@x" reads as "@x" while a
    // single "@x" is left as it is.
    if (text->startsWith(QLatin1String("@@")))
        text->remove(0, 1);
    return *text;
}

QByteArray IniValueFromText(const QString& text)
{
    // TextFromIniValue drops one '@' of a leading "@@", so "@x" is written "@@x" and reads back as
    // "@x".
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // after "\x41" or "\0" a hex digit would run into the escape
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        // Any of these anywhere forces quotes around the whole value: a;b is written "a;b".
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        // A hex digit right after a hex or \0 escape is itself written as a hex escape, and
        // continue leaves the flag set, so a NUL followed by "12" becomes \0\x31\x32.
        if (escapeNextIfHex && IsHexDigit(u)) {
            out += "\\x" + QByteArray::number(uint(u), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
        case 0: out += "\\0"; escapeNextIfHex = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            // Other C0 controls and DEL become hex escapes in lowercase, e.g. U+001B gives \x1b.
            if (u < 0x20 || u == 0x7F) {
                out += "\\x" + QByteArray::number(uint(u), 16);
                escapeNextIfHex = true;
            } else if (QChar::isHighSurrogate(u) && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                out += value.mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(u)) {
                out += "\\x" + QByteArray::number(uint(u), 16);
                escapeNextIfHex = true;
            } else {
                out += value.mid(i, 1).toUtf8();
            }
        }
    }
    // The reader trims the value in KeyLineOf, so quotes are what keep blanks at either end.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        return '"' + out + '"';
    return out;
}

IniLines::IniLines(const QByteArray& fileBytes)
{
    if (fileBytes.isEmpty())
        return;
    // A trailing newline leaves an empty last piece, removed so that fileBytes does not add a
    // blank line on each save.
    lines_ = fileBytes.split('\n');
    if (fileBytes.endsWith('\n'))
        lines_.removeLast();
    // The UTF-8 byte-order mark is taken off the first line so a "[Section]" there still parses;
    // fileBytes does not put it back.
    if (!lines_.isEmpty() && lines_.first().startsWith("\xEF\xBB\xBF"))
        lines_.first().remove(0, 3);
}

IniLines::Found IniLines::find(const QString& section, const QString& key) const
{
    const QByteArray wantedSection = section.toUtf8();
    const QByteArray wantedKey = key.toUtf8();
    Found found;
    bool inSection = false;
    // A section may occur in several blocks; every block of the wanted one is scanned, so the last
    // matching key line and the last block's end win.
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray trimmed = WithoutCarriageReturn(lines_[i]).trimmed();
        if (const auto name = SectionOf(trimmed)) {
            // sectionEnd starts right after the header, so a key is added directly below a header
            // that has no lines yet.
            inSection = *name == wantedSection;
            if (inSection)
                found.sectionEnd = i + 1;
            continue;
        }
        if (!inSection || trimmed.isEmpty())
            continue;
        // Every non-blank line of the section, comments included, moves sectionEnd past itself;
        // blank lines do not, so with "[A]", "x=1", "", "[B]" a new key of A goes in at index 2,
        // before the blank line.
        found.sectionEnd = i + 1;
        if (const auto line = KeyLineOf(trimmed); line && line->key == wantedKey)
            found.keyLine = i;
    }
    return found;
}

std::optional<QByteArray> IniLines::storedValue(const QString& section, const QString& key) const
{
    const Found found = find(section, key);
    if (found.keyLine < 0)
        return std::nullopt;
    // find sets keyLine only on a line KeyLineOf accepted, so this dereference always has a value.
    return KeyLineOf(WithoutCarriageReturn(lines_[found.keyLine]).trimmed())->value;
}

StoredValues IniLines::storedValues() const
{
    StoredValues values;
    std::optional<QByteArray> section; // none before the first section line: keys there belong to none
    for (const QByteArray& raw : lines_) {
        const QByteArray trimmed = WithoutCarriageReturn(raw).trimmed();
        // Any section line switches the current section, an empty "[]" name included.
        if (auto name = SectionOf(trimmed)) {
            section = std::move(name);
            continue;
        }
        if (!section)
            continue;
        if (auto line = KeyLineOf(trimmed))
            values[*section].insert(line->key, line->value); // a later line of the key wins, as in find
    }
    return values;
}

void IniLines::setStoredValue(const QString& section, const QString& key, const QByteArray& stored)
{
    // The new line has no '\r' and no blanks around '=', whatever the file's other lines use.
    const QByteArray line = key.toUtf8() + '=' + stored;
    const Found found = find(section, key);
    if (found.keyLine >= 0) {
        lines_[found.keyLine] = line;
    } else if (found.sectionEnd >= 0) {
        lines_.insert(found.sectionEnd, line);
    } else {
        // Before a new section a blank separator line is added, unless the file is empty or
        // already ends in a blank line.
        if (!lines_.isEmpty() && !WithoutCarriageReturn(lines_.last()).trimmed().isEmpty())
            lines_.append(QByteArray());
        lines_.append('[' + section.toUtf8() + ']');
        lines_.append(line);
    }
}

QByteArray IniLines::fileBytes() const
{
    // Joining with '\n' restores each line's own bytes; a final '\n' is added even when the file
    // had none, and an empty file stays empty.
    QByteArray bytes = lines_.join('\n');
    if (!lines_.isEmpty())
        bytes += '\n';
    return bytes;
}

} // namespace horalume
