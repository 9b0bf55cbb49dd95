#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Window titles as X11 stores them: the text encodings of the title properties, how a title is written so
// no character is lost, and when a title can be handed back byte for byte. Plain functions without a
// connection, so they run without an X server.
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

// What we keep about a window whose title carries our write: the client's own value of each title
// property (nullopt where it never set one), what our last write put there, and, property by property,
// whether that write still stands (the client may have set one of them since).
struct TitleRecord {
    TitleProperties clients;
    TitleProperties lastWritten;
    bool netWmNameOurs = false;
    bool wmNameOurs = false;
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

// The title the window shows, seen past what is left of our write: once the application has set one of
// the two properties since, a property that still holds our write counts with the client's own value, so
// an application that retitles itself through WM_NAME alone is seen past the _NET_WM_NAME we added.
QString EffectiveTitle(const TitleProperties& current, const TitleRecord* record, const TextAtoms& atoms);

// What we keep once `written` is on the window: the client's own title as the record held it, or, for a
// window that carried nothing of ours, the properties it had before; both properties hold our write.
TitleRecord RecordOfWrite(const TitleRecord* record, const TitleProperties& before,
                          const TitleProperties& written);

// The properties as they are now, when the client's changes since our write were not seen one by one (a
// connection opened again): a property counts as our write while it holds exactly what we wrote last.
void MatchLastWrite(TitleRecord& record, const TitleProperties& current);

// A read of the properties: one the client has set since our write holds its own title, which is what a
// give-back leaves and what the copy kept on the window must follow.
void TakeClientsTitle(TitleRecord& record, const TitleProperties& current);

// The properties a write of `title` puts on a window: _NET_WM_NAME as UTF8_STRING, WM_NAME as STRING when
// the title fits Latin-1, else as UTF8_STRING.
TitleProperties EncodeTitle(const QString& title, const TextAtoms& atoms);

// The class part (second string) of a WM_CLASS value "instance\0class\0"; empty when missing.
QString ClassFromWmClass(const QByteArray& bytes);

// One title property in a give-back: left as it is, or set again (deleted when `value` is nullopt).
struct PropertyRestore {
    bool restore = false;
    std::optional<PropertyValue> value;
    friend bool operator==(const PropertyRestore&, const PropertyRestore&) = default;
};

struct GiveBackPlan {
    PropertyRestore netWmName;
    PropertyRestore wmName;
    friend bool operator==(const GiveBackPlan&, const GiveBackPlan&) = default;
};

// How to give a window its title back: each property that still holds our write gets the client's own
// value again, deleted where the client never set one; a property the client has set since is its own
// and stays as it is.
GiveBackPlan PlanGiveBack(const TitleRecord& record);

// The properties after a give-back.
TitleProperties AfterGiveBack(const TitleProperties& current, const GiveBackPlan& plan);

// One request of a give-back, in the order it goes to the server: a property set to `value`, or deleted
// when `value` is nullopt.
struct TitleWrite {
    enum class Property { NetWmName, WmName };
    Property property = Property::NetWmName;
    std::optional<PropertyValue> value;
    // Sent only once window managers and compositors have had time to read the write before it.
    bool afterReaders = false;
    friend bool operator==(const TitleWrite&, const TitleWrite&) = default;
};

// The requests that carry out `plan` on a window that has `after` once it is done. WM_NAME comes first,
// _NET_WM_NAME last. A _NET_WM_NAME that is to go (the client never set one) is first written with the
// title the window shows afterwards, as UTF8_STRING, and deleted only later (afterReaders): some window
// managers and compositors (wlroots) ignore the deletion and, once they have seen a UTF-8 title, a WM_NAME
// in any other type, so the last title they see must be the plain one; and they read a property only when
// the news of its change reaches them, so a delete sent at once would leave them nothing to read. Where
// that text would not fit a request (maxRequestBytes), the property is only deleted, at once. After a
// later delete, WM_NAME is written again with its value (afterReaders too), for window managers that show
// nothing once _NET_WM_NAME is gone until WM_NAME changes.
std::vector<TitleWrite> GiveBackWrites(const GiveBackPlan& plan, const TitleProperties& after,
                                       const TextAtoms& atoms, quint64 maxRequestBytes);

// A window still carries the kept title of a run that ended without giving it back (a crash, a kill):
// each property that shows a stamp of that run, the kept title followed by a clock text (three blanks
// and more) written the way we write titles, gets the kept value back; one the client has set since stays.
GiveBackPlan PlanLeftoverGiveBack(const TitleProperties& kept, const TitleProperties& current,
                                  const TextAtoms& atoms);

// The kept title as it is stored on the window itself, in a property of our own, and read back; nullopt
// for bytes that are not such a record.
QByteArray EncodeKeptTitle(const TitleProperties& kept);
std::optional<TitleProperties> DecodeKeptTitle(const QByteArray& bytes);

// Whether a ChangeProperty request carrying `bytes` fits the server's largest request.
bool FitsRequest(qsizetype bytes, quint64 maxRequestBytes);

} // namespace horalume::x11
