/*
 * Decodes and encodes X11 window titles without a server. DecodeTitleProperty picks a decoder by
 * type atom, and the COMPOUND_TEXT decoder keeps ASCII, Latin-1 and UTF-8 while replacing
 * characters of other sets with U+FFFD. EncodeTitle writes a title so that both properties keep
 * every character. EffectiveTitle and DecideGiveBack compare the current properties with a
 * TitleRecord of what was last written, to tell the title the application set and whether a saved
 * title must be written back.
 */
#include "X11Titles.h"

namespace horalume::x11 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Tab and newline are allowed, along with the printable ranges 0x20-0x7E and 0xA0-0xFF; C0
// controls, DEL, C1 controls and anything past 0xFF are refused.
bool IsLatin1TextCharacter(char16_t c)
{
    if (c == u'\t' || c == u'\n')
        return true;
    if (c < 0x20 || c == 0x7F)
        return false;
    if (c >= 0x80 && c < 0xA0)
        return false;
    return c <= 0xFF;
}

// The title a window manager shows: _NET_WM_NAME when present, else WM_NAME.
QString ShownTitle(const TitleProperties& current, const TextAtoms& atoms)
{
    if (current.netWmName)
        return DecodeTitleProperty(*current.netWmName, atoms);
    if (current.wmName)
        return DecodeTitleProperty(*current.wmName, atoms);
    return {};
}

} // namespace

bool FitsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (!IsLatin1TextCharacter(c.unicode()))
            return false;
    }
    return true;
}

QString DecodeCompoundText(const QByteArray& bytes)
{
    // Character sets in use for the left (GL, bytes 0x21-0x7E) and right (GR, bytes 0xA0-0xFF) halves.
    enum class Set { Ascii, Latin1Right, OneByteOther, TwoByteOther };
    Set gl = Set::Ascii;
    Set gr = Set::Latin1Right;

    QString text;
    // No byte yields more than one character, so the text never outgrows this reserve.
    text.reserve(bytes.size());
    const auto size = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };

    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = at(i);
        if (b == 0x1B) {
            // ESC % G: UTF-8 up to ESC % @ (or the end).
            if (i + 2 < size && at(i + 1) == '%' && at(i + 2) == 'G') {
                const qsizetype start = i + 3;
                // Without ESC % @ the rest of the bytes are UTF-8; with it, decoding resumes after
                // its three bytes. For example, ESC % G 'h' 'i' ESC % @ 'x' gives "hix".
                qsizetype end = bytes.indexOf("\x1b%@", start);
                if (end < 0)
                    end = size;
                text += QString::fromUtf8(bytes.constData() + start, end - start);
                i = end < size ? end + 3 : size;
                continue;
            }
            // ESC % / n M L name STX data: an extended segment whose length is given by M and L.
            if (i + 5 < size && at(i + 1) == '%' && at(i + 2) == '/') {
                // M and L each carry 7 bits: M=0x81 and L=0x82 give 1*128+2 = 130 bytes after
                // them, and a length past the end is cut at the end.
                const qsizetype length = (at(i + 4) & 0x7F) * 128 + (at(i + 5) & 0x7F);
                const qsizetype start = i + 6;
                const qsizetype end = qMin(size, start + length);
                const qsizetype stx = bytes.indexOf('\x02', start);
                // Without an STX inside the segment, the whole segment is skipped and yields
                // nothing.
                if (stx >= 0 && stx < end) {
                    const QByteArray name = bytes.mid(start, stx - start).toLower();
                    const QByteArray data = bytes.mid(stx + 1, end - stx - 1);
                    if (name == "utf-8")
                        text += QString::fromUtf8(data);
                    else if (name == "iso8859-1")
                        text += QString::fromLatin1(data);
                    else if (!data.isEmpty())
                        text += QChar(kReplacement);
                }
                i = end;
                continue;
            }
            // Designations: ESC, intermediate bytes 0x20-0x2F, one final byte.
            qsizetype j = i + 1;
            // For example, ESC $ ) A has intermediates "$)" and final 'A', so GR becomes a
            // two-byte set.
            while (j < size && at(j) >= 0x20 && at(j) <= 0x2F)
                ++j;
            // An escape that has no final byte ends the text.
            if (j >= size)
                break;
            const QByteArray intermediates = bytes.mid(i + 1, j - i - 1);
            const unsigned char final = at(j);
            if (intermediates == "(")
                gl = (final == 'B' || final == 'J') ? Set::Ascii : Set::OneByteOther;
            else if (intermediates == ")")
                gr = Set::OneByteOther;
            else if (intermediates == "-")
                gr = final == 'A' ? Set::Latin1Right : Set::OneByteOther;
            else if (intermediates == "$(" || intermediates == "$")
                gl = Set::TwoByteOther;
            else if (intermediates == "$)")
                gr = Set::TwoByteOther;
            i = j + 1;
            continue;
        }
        if (b == 0x9B) { // CSI: direction changes, which do not change the characters
            qsizetype j = i + 1;
            while (j < size && at(j) >= 0x20 && at(j) <= 0x3F)
                ++j;
            // Skips the parameter bytes and then the final byte after them.
            i = j + 1;
            continue;
        }
        if (b == 0x20 || b == '\t' || b == '\n') {
            text += QChar(b);
            ++i;
            continue;
        }
        if (b < 0x20 || (b >= 0x80 && b < 0xA0)) { // other control characters carry no text
            ++i;
            continue;
        }
        // Bytes below 0x80 follow GL and the rest follow GR, whichever set each half last
        // designated.
        const Set set = b < 0x80 ? gl : gr;
        switch (set) {
        case Set::Ascii:
        case Set::Latin1Right:
            text += QChar(b);
            i += 1;
            break;
        case Set::OneByteOther:
            text += QChar(kReplacement);
            i += 1;
            break;
        case Set::TwoByteOther:
            text += QChar(kReplacement);
            // A two-byte character consumes two bytes and gives one U+FFFD; on a lone last byte, i
            // passes size and the loop ends.
            i += 2;
            break;
        }
    }
    return text;
}

QString DecodeTitleProperty(const PropertyValue& value, const TextAtoms& atoms)
{
    // Titles are 8-bit text; a 16- or 32-bit value gives an empty title.
    if (value.format != 8)
        return {};
    if (value.type == atoms.utf8String)
        return QString::fromUtf8(value.bytes);
    if (value.type == atoms.compoundText)
        return DecodeCompoundText(value.bytes);
    return QString::fromLatin1(value.bytes);
}

QString EffectiveTitle(const TitleProperties& current, const TitleRecord* record, const TextAtoms& atoms)
{
    // Our _NET_WM_NAME still stands while WM_NAME differs from our write, so the application
    // retitled through WM_NAME alone and WM_NAME is the title. For example, if we wrote both as "A
    // 12:00" and the application then set WM_NAME to "B", this returns "B" although a window
    // manager still shows "A 12:00".
    if (record && current.netWmName && current.wmName && current.netWmName == record->lastWritten.netWmName
        && current.wmName != record->lastWritten.wmName) {
        return DecodeTitleProperty(*current.wmName, atoms);
    }
    return ShownTitle(current, atoms);
}

TitleProperties EncodeTitle(const QString& title, const TextAtoms& atoms)
{
    TitleProperties properties;
    properties.netWmName = PropertyValue{atoms.utf8String, 8, title.toUtf8()};
    // Falls back to UTF8_STRING only when Latin-1 would lose a character.
    if (FitsLatin1(title))
        properties.wmName = PropertyValue{atoms.string, 8, title.toLatin1()};
    else
        properties.wmName = PropertyValue{atoms.utf8String, 8, title.toUtf8()};
    return properties;
}

QString ClassFromWmClass(const QByteArray& bytes)
{
    // No NUL means there is no class part. "xterm\0XTerm\0" gives "XTerm", and a class without a
    // trailing NUL runs to the end.
    const qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        return {};
    QByteArray classPart = bytes.mid(end + 1);
    const qsizetype classEnd = classPart.indexOf('\0');
    if (classEnd >= 0)
        classPart.truncate(classEnd);
    return QString::fromLatin1(classPart);
}

GiveBack DecideGiveBack(const TitleRecord* record, const TitleProperties& current, const QString& savedTitle,
                        const TextAtoms& atoms)
{
    // Both properties still hold our write, and the original shows the saved title: restoring the
    // original gives back its exact bytes and types.
    if (record && current == record->lastWritten && current != record->original
        && ShownTitle(record->original, atoms) == savedTitle) {
        return GiveBack::RestoreOriginal;
    }
    // Both what the window manager shows and what the application last set must be the saved title; a
    // stale _NET_WM_NAME of ours over a newer WM_NAME needs a write even when WM_NAME matches.
    if (ShownTitle(current, atoms) == savedTitle && EffectiveTitle(current, record, atoms) == savedTitle)
        return GiveBack::Nothing;
    // Any other mismatch with the saved title needs a write.
    return GiveBack::WriteSaved;
}

} // namespace horalume::x11
