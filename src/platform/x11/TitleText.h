#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Window titles as X11 stores them: the text encodings of the title properties and how a title is written
// so no character is lost. Plain functions without a connection.
namespace horalume::x11 {

// One property's value as the server holds it: type atom, format (8, 16 or 32) and raw bytes.
struct PropertyValue {
    quint32 type = 0;
    quint8 format = 8;
    QByteArray bytes;
    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

// The two title properties of a window; nullopt where the window lacks one.
struct TitleProperties {
    std::optional<PropertyValue> netWmName; // _NET_WM_NAME
    std::optional<PropertyValue> wmName;    // WM_NAME
    friend bool operator==(const TitleProperties&, const TitleProperties&) = default;
};

// The atoms of the text types; the values come from the server.
struct TextAtoms {
    quint32 string = 31; // predefined STRING
    quint32 utf8String = 0;
    quint32 compoundText = 0;
};

// Titles longer than this many bytes are not read whole and never carry the clock: the window keeps its
// own title untouched.
constexpr int kMaxTitleBytes = 64 * 1024;

// True when STRING (ISO 8859-1, with tab and newline as its only control characters) holds the text.
bool FitsLatin1(const QString& text);

// COMPOUND_TEXT as clients write it: ASCII on the left half and the ISO 8859-1 right half until escape
// sequences designate other sets. Read are the 94-character sets ASCII and JIS X 0201 (Roman, Katakana),
// the right halves of ISO 8859 (96 characters), the 94 x 94 sets GB 2312, JIS X 0208, JIS X 0212,
// KS C 5601 and CNS 11643, UTF-8 between ESC % G and ESC % @, and extended segments (ESC % /) in the
// encodings X clients name there. A character of an unknown set or one its set lacks becomes U+FFFD;
// tab and newline are kept, other control characters dropped.
QString DecodeCompoundText(const QByteArray& bytes);

// The text of one title property, by its type. UTF8_STRING as UTF-8, STRING as Latin-1, COMPOUND_TEXT
// as above; any other 8-bit type is read as Latin-1.
QString DecodeTitleProperty(const PropertyValue& value, const TextAtoms& atoms);

// The title a window manager shows: _NET_WM_NAME when present, else WM_NAME.
QString ShownTitle(const TitleProperties& properties, const TextAtoms& atoms);

// The properties a write of `title` puts on a window: _NET_WM_NAME as UTF8_STRING, WM_NAME as STRING when
// the title fits Latin-1, else as UTF8_STRING.
TitleProperties EncodeTitle(const QString& title, const TextAtoms& atoms);

// The class part (second string) of a WM_CLASS value "instance\0class\0"; empty when missing.
QString ClassFromWmClass(const QByteArray& bytes);

} // namespace horalume::x11
