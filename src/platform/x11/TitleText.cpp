#include "platform/x11/TitleText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace horalume::x11 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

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

// Compound text switches between the ISO 2022 character sets that X clients have used for titles. The
// sets that glibc's iconv knows are decoded through it: a character's bytes are handed over in the EUC or
// ISO 8859 form that holds the set (high bits set, after a prefix where the set is not the EUC's first).
struct CharacterSet {
    enum class Kind { Ascii, JisRoman, JisKatakana, Latin1Right, Converted, Unknown };
    Kind kind = Kind::Unknown;
    int width = 1;          // bytes per character
    bool has96 = false;     // a 96-character set: 0xA0 and 0xFF are characters too
    const char* encoding = nullptr; // iconv's name, for Converted
    const char* prefix = "";        // bytes the encoding puts before this set's characters
};

// ESC ( F and ESC ) F: sets of 94 characters.
CharacterSet Set94(unsigned char final)
{
    using Kind = CharacterSet::Kind;
    switch (final) {
    case 'B':
        return {Kind::Ascii};
    case 'J':
        return {Kind::JisRoman};
    case 'I':
        return {Kind::JisKatakana};
    default:
        return {Kind::Unknown};
    }
}

// ESC - F: right halves of ISO 8859, 96 characters each.
CharacterSet Set96(unsigned char final)
{
    using Kind = CharacterSet::Kind;
    const auto part = [](const char* encoding) { return CharacterSet{Kind::Converted, 1, true, encoding}; };
    switch (final) {
    case 'A':
        return {Kind::Latin1Right, 1, true};
    case 'B':
        return part("ISO-8859-2");
    case 'C':
        return part("ISO-8859-3");
    case 'D':
        return part("ISO-8859-4");
    case 'F':
        return part("ISO-8859-7");
    case 'G':
        return part("ISO-8859-6");
    case 'H':
        return part("ISO-8859-8");
    case 'L':
        return part("ISO-8859-5");
    case 'M':
        return part("ISO-8859-9");
    case 'T':
        return part("ISO-8859-11");
    case 'V':
        return part("ISO-8859-10");
    case 'Y':
        return part("ISO-8859-13");
    case '_':
        return part("ISO-8859-14");
    case 'b':
        return part("ISO-8859-15");
    case 'f':
        return part("ISO-8859-16");
    default:
        return {Kind::Unknown, 1, true};
    }
}

// ESC $ ( F and ESC $ ) F: sets of 94 x 94 characters (ISO 2022 gives finals from 0x60 three bytes a
// character and from 0x70 four, so even an unknown set is skipped a whole character at a time).
CharacterSet Set94x94(unsigned char final)
{
    using Kind = CharacterSet::Kind;
    const auto set = [](const char* encoding, const char* prefix = "") {
        return CharacterSet{Kind::Converted, 2, false, encoding, prefix};
    };
    switch (final) {
    case '@': // JIS C 6226-1978, read as its successor like ISO-2022-JP readers do
    case 'B':
        return set("EUC-JP");
    case 'A':
        return set("EUC-CN");
    case 'C':
        return set("EUC-KR");
    case 'D':
        return set("EUC-JP", "\x8f"); // JIS X 0212
    case 'G':
        return set("EUC-TW"); // CNS 11643 plane 1
    case 'H':
        return set("EUC-TW", "\x8e\xa2");
    case 'I':
        return set("EUC-TW", "\x8e\xa3");
    case 'J':
        return set("EUC-TW", "\x8e\xa4");
    case 'K':
        return set("EUC-TW", "\x8e\xa5");
    case 'L':
        return set("EUC-TW", "\x8e\xa6");
    case 'M':
        return set("EUC-TW", "\x8e\xa7");
    default:
        return {Kind::Unknown, final >= 0x70 ? 4 : final >= 0x60 ? 3 : 2};
    }
}

// The iconv names of the encodings X clients name in extended segments (ESC % / ...); a fixed list, so a
// window's title never chooses what iconv loads.
const char* ExtendedSegmentEncoding(const QByteArray& lowerName)
{
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"iso8859-1", "ISO-8859-1"},   {"iso8859-2", "ISO-8859-2"},
        {"iso8859-3", "ISO-8859-3"},   {"iso8859-4", "ISO-8859-4"},
        {"iso8859-5", "ISO-8859-5"},   {"iso8859-6", "ISO-8859-6"},
        {"iso8859-7", "ISO-8859-7"},   {"iso8859-8", "ISO-8859-8"},
        {"iso8859-9", "ISO-8859-9"},   {"iso8859-10", "ISO-8859-10"},
        {"iso8859-11", "ISO-8859-11"}, {"iso8859-13", "ISO-8859-13"},
        {"iso8859-14", "ISO-8859-14"}, {"iso8859-15", "ISO-8859-15"},
        {"iso8859-16", "ISO-8859-16"}, {"koi8-r", "KOI8-R"},
        {"koi8-u", "KOI8-U"},          {"armscii-8", "ARMSCII-8"},
        {"ibm-cp1133", "IBM1133"},     {"viscii1.1-1", "VISCII"},
        {"tcvn-5712", "TCVN5712-1"},   {"georgian-academy", "GEORGIAN-ACADEMY"},
        {"georgian-ps", "GEORGIAN-PS"}, {"microsoft-cp1251", "CP1251"},
        {"microsoft-cp1255", "CP1255"}, {"microsoft-cp1256", "CP1256"},
        {"big5-0", "BIG5"},            {"big5hkscs-0", "BIG5-HKSCS"},
        {"gbk-0", "GBK"},              {"utf-8", "UTF-8"},
    };
    for (const auto& [name, encoding] : kNames) {
        if (lowerName == name)
            return encoding;
    }
    return nullptr;
}

// The iconv converters one decoding needs, each opened once and closed at the end.
class Converters {
public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters()
    {
        for (const auto& [name, cd] : open_) {
            if (cd != kNone)
                iconv_close(cd);
        }
    }

    // One character, given as the encoding's bytes: its text, or U+FFFD when the encoding has no such
    // character.
    void appendCharacter(const char* encoding, const QByteArray& input, QString& text)
    {
        const iconv_t cd = get(encoding);
        if (cd == kNone) {
            text += QChar(kReplacement);
            return;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char output[32];
        char* in = const_cast<char*>(input.constData());
        std::size_t inLeft = std::size_t(input.size());
        char* out = output;
        std::size_t outLeft = sizeof output;
        const std::size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (converted == kFailed || inLeft != 0 || iconv(cd, nullptr, nullptr, &out, &outLeft) == kFailed
            || out == output) {
            text += QChar(kReplacement);
            return;
        }
        text += QString::fromUtf8(output, out - output);
    }

    // A run of text in the encoding; each byte that does not begin a character, and a character cut off
    // at the end, gives U+FFFD.
    void appendRun(const char* encoding, const QByteArray& input, QString& text)
    {
        const iconv_t cd = get(encoding);
        if (cd == kNone) {
            if (!input.isEmpty())
                text += QChar(kReplacement);
            return;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.constData());
        std::size_t inLeft = std::size_t(input.size());
        QByteArray utf8;
        char output[256];
        bool flushing = false; // all input read: what the converter still holds is asked for
        while (true) {
            char* out = output;
            std::size_t outLeft = sizeof output;
            flushing = flushing || inLeft == 0;
            const std::size_t converted = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                                   : iconv(cd, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            utf8.append(output, out - output);
            if (converted != kFailed) {
                if (flushing)
                    break;
                continue;
            }
            if (error == E2BIG)
                continue;
            text += QString::fromUtf8(utf8);
            utf8.clear();
            text += QChar(kReplacement);
            if (flushing || error != EILSEQ)
                break; // a character cut off at the end, or a failure that skipping cannot mend
            ++in;
            --inLeft;
        }
        text += QString::fromUtf8(utf8);
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

    iconv_t get(const char* encoding)
    {
        for (const auto& [name, cd] : open_) {
            if (qstrcmp(name, encoding) == 0)
                return cd;
        }
        const iconv_t cd = iconv_open("UTF-8", encoding);
        open_.emplace_back(encoding, cd);
        return cd;
    }

    std::vector<std::pair<const char*, iconv_t>> open_;
};

// One character of `set` beginning at bytes[i] (a graphic byte of the set's half); returns where the next
// one begins. A character whose bytes do not all belong to the set gives U+FFFD and ends before the first
// byte that does not, so an escape sequence or a control character after it is still read.
qsizetype DecodeCharacter(const CharacterSet& set, const QByteArray& bytes, qsizetype i, Converters& converters,
                          QString& text)
{
    using Kind = CharacterSet::Kind;
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char first = at(i);
    const unsigned char high = first & 0x80;
    const unsigned char seven = first & 0x7F;
    // 0x20 and 0x7F themselves never get here; their right-half twins belong to 96-character sets only.
    if (!set.has96 && (seven == 0x20 || seven == 0x7F)) {
        text += QChar(kReplacement);
        return i + 1;
    }
    QByteArray input(set.prefix);
    input += char(first | 0x80);
    for (int k = 1; k < set.width; ++k) {
        const qsizetype next = i + k;
        if (next >= bytes.size() || (at(next) & 0x80) != high || (at(next) & 0x7F) < 0x21
            || (at(next) & 0x7F) > 0x7E) {
            text += QChar(kReplacement);
            return next;
        }
        input += char(at(next) | 0x80);
    }
    switch (set.kind) {
    case Kind::Ascii:
        text += QChar(seven);
        break;
    case Kind::JisRoman:
        text += seven == 0x5C ? QChar(0x00A5) : seven == 0x7E ? QChar(0x203E) : QChar(seven);
        break;
    case Kind::JisKatakana:
        text += seven <= 0x5F ? QChar(0xFF61 + (seven - 0x21)) : QChar(kReplacement);
        break;
    case Kind::Latin1Right:
        text += QChar(seven | 0x80);
        break;
    case Kind::Converted:
        converters.appendCharacter(set.encoding, input, text);
        break;
    case Kind::Unknown:
        text += QChar(kReplacement);
        break;
    }
    return i + set.width;
}

// An extended segment's text, in the encoding it names; `width` is its bytes per character, 0 when they
// vary.
void DecodeExtendedSegment(const QByteArray& name, const QByteArray& data, int width, Converters& converters,
                           QString& text)
{
    if (data.isEmpty())
        return;
    const QByteArray lowerName = name.toLower();
    if (lowerName == "utf-8") {
        text += QString::fromUtf8(data);
        return;
    }
    if (lowerName == "iso8859-1") {
        text += QString::fromLatin1(data);
        return;
    }
    if (const char* encoding = ExtendedSegmentEncoding(lowerName)) {
        converters.appendRun(encoding, data, text);
        return;
    }
    // An encoding we cannot read: one replacement a character where the segment says how long they are.
    const qsizetype characters = width > 0 ? (data.size() + width - 1) / width : 1;
    text += QString(characters, QChar(kReplacement));
}

// The escape sequence at bytes[i]: designates a set, or decodes a segment that carries its own encoding.
// Returns where the text goes on. A sequence cut off at the end ends the text; one that is not a
// sequence at all drops only its ESC and intermediate bytes.
qsizetype ReadEscape(const QByteArray& bytes, qsizetype i, CharacterSet& gl, CharacterSet& gr,
                     Converters& converters, QString& text)
{
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    if (i + 2 < size && at(i + 1) == '%' && at(i + 2) == 'G') {
        // UTF-8 up to ESC % @ (or the end).
        const qsizetype start = i + 3;
        qsizetype end = bytes.indexOf("\x1b%@", start);
        if (end >= 0) {
            text += QString::fromUtf8(bytes.constData() + start, end - start);
            return end + 3;
        }
        // No end mark: the run goes to the end, less an end mark cut off there.
        end = size;
        if (end > start && at(end - 1) == 0x1B)
            end -= 1;
        else if (end - 1 > start && at(end - 2) == 0x1B && at(end - 1) == '%')
            end -= 2;
        text += QString::fromUtf8(bytes.constData() + start, end - start);
        return size;
    }
    if (i + 2 < size && at(i + 1) == '%' && at(i + 2) == '/') {
        // ESC % / F M L name STX data: an extended segment; M and L give the length of what follows them,
        // F the bytes per character.
        if (i + 5 >= size)
            return size;
        const unsigned char widthByte = at(i + 3);
        const int width = widthByte >= '1' && widthByte <= '4' ? widthByte - '0' : 0;
        const qsizetype length = (at(i + 4) & 0x7F) * 128 + (at(i + 5) & 0x7F);
        const qsizetype start = i + 6;
        const qsizetype end = qMin(size, start + length);
        const qsizetype stx = bytes.indexOf('\x02', start);
        if (stx >= 0 && stx < end)
            DecodeExtendedSegment(bytes.mid(start, stx - start), bytes.mid(stx + 1, end - stx - 1), width,
                                  converters, text);
        else if (end > start)
            text += QChar(kReplacement);
        return end;
    }
    // Designations: ESC, intermediate bytes 0x20-0x2F, one final byte 0x30-0x7E.
    qsizetype j = i + 1;
    while (j < size && at(j) >= 0x20 && at(j) <= 0x2F)
        ++j;
    if (j >= size)
        return size;
    const unsigned char final = at(j);
    if (final < 0x30 || final > 0x7E)
        return j;
    const QByteArray intermediates = bytes.mid(i + 1, j - i - 1);
    if (intermediates == "(")
        gl = Set94(final);
    else if (intermediates == ")")
        gr = Set94(final);
    else if (intermediates == "-")
        gr = Set96(final);
    else if (intermediates == "$(" || intermediates == "$")
        gl = Set94x94(final);
    else if (intermediates == "$)")
        gr = Set94x94(final);
    // Anything else (ESC % @ outside UTF-8, version or direction marks, G2/G3) changes no character.
    return j + 1;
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
    CharacterSet gl = Set94('B');
    CharacterSet gr = Set96('A');
    Converters converters;

    QString text;
    text.reserve(bytes.size());
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };

    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = at(i);
        if (b == 0x1B) {
            i = ReadEscape(bytes, i, gl, gr, converters, text);
            continue;
        }
        if (b == 0x9B) { // CSI: direction changes, which do not change the characters
            qsizetype j = i + 1;
            while (j < size && at(j) >= 0x20 && at(j) <= 0x3F)
                ++j;
            i = (j < size && at(j) >= 0x40 && at(j) <= 0x7E) ? j + 1 : j;
            continue;
        }
        if (b == 0x20 || b == '\t' || b == '\n') {
            text += QChar(b);
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) { // other control characters carry no text
            ++i;
            continue;
        }
        i = DecodeCharacter(b < 0x80 ? gl : gr, bytes, i, converters, text);
    }
    return text;
}

QString DecodeTitleProperty(const PropertyValue& value, const TextAtoms& atoms)
{
    if (value.format != 8)
        return {};
    if (value.type == atoms.utf8String)
        return QString::fromUtf8(value.bytes);
    if (value.type == atoms.compoundText)
        return DecodeCompoundText(value.bytes);
    return QString::fromLatin1(value.bytes);
}

QString ShownTitle(const TitleProperties& properties, const TextAtoms& atoms)
{
    if (properties.netWmName)
        return DecodeTitleProperty(*properties.netWmName, atoms);
    if (properties.wmName)
        return DecodeTitleProperty(*properties.wmName, atoms);
    return {};
}

TitleProperties EncodeTitle(const QString& title, const TextAtoms& atoms)
{
    TitleProperties properties;
    properties.netWmName = PropertyValue{atoms.utf8String, 8, title.toUtf8()};
    if (FitsLatin1(title))
        properties.wmName = PropertyValue{atoms.string, 8, title.toLatin1()};
    else
        properties.wmName = PropertyValue{atoms.utf8String, 8, title.toUtf8()};
    return properties;
}

QString ClassFromWmClass(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        return {};
    QByteArray classPart = bytes.mid(end + 1);
    const qsizetype classEnd = classPart.indexOf('\0');
    if (classEnd >= 0)
        classPart.truncate(classEnd);
    return QString::fromLatin1(classPart);
}

} // namespace horalume::x11
