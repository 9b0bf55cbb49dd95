/*
 * Serializes a window's two title properties into one byte string and parses it back: a
 * four-character marker, then, for _NET_WM_NAME and then WM_NAME, a presence byte and, when
 * present, the type, format, length and bytes. Integers are stored least significant byte first
 * whatever the host order. Decoding moves a shared cursor through TakeProperty and TakeUint32, and
 * accepts the record only when both properties parse and the cursor stops exactly at the end, so
 * truncated or trailing bytes give nullopt.
 */
#include "platform/x11/KeptTitleFormat.h"

#include <utility>

namespace horalume::x11 {

namespace {

constexpr char kKeptTitleMagic[] = "HRL1";

// Least significant byte first: 0x01020304 appends 04 03 02 01.
void AppendUint32(QByteArray& bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

bool TakeUint32(const QByteArray& bytes, qsizetype& at, quint32& value)
{
    // Fails before touching `at` or `value` when fewer than four bytes remain.
    if (at + 4 > bytes.size())
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

void AppendProperty(QByteArray& bytes, const std::optional<PropertyValue>& value)
{
    bytes.append(char(value ? 1 : 0));
    if (!value)
        return;
    AppendUint32(bytes, value->type);
    bytes.append(char(value->format));
    AppendUint32(bytes, quint32(value->bytes.size()));
    bytes.append(value->bytes);
}

bool TakeProperty(const QByteArray& bytes, qsizetype& at, std::optional<PropertyValue>& value)
{
    // A record that ends before the presence byte is rejected.
    if (at >= bytes.size())
        return false;
    const char present = bytes[at++];
    if (present == 0) {
        value.reset();
        return true;
    }
    // Presence byte 0 means the property was absent; any byte other than 0 or 1 rejects the
    // record.
    if (present != 1)
        return false;
    PropertyValue read;
    quint32 length = 0;
    if (!TakeUint32(bytes, at, read.type) || at >= bytes.size())
        return false;
    read.format = static_cast<quint8>(bytes[at++]);
    // The length is checked against the bytes left, so a corrupt length cannot reach past the end.
    if (!TakeUint32(bytes, at, length) || length > quint32(bytes.size() - at))
        return false;
    read.bytes = bytes.mid(at, length);
    at += length;
    value = std::move(read);
    return true;
}

} // namespace

QByteArray EncodeKeptTitle(const TitleProperties& kept)
{
    QByteArray bytes(kKeptTitleMagic);
    AppendProperty(bytes, kept.netWmName);
    AppendProperty(bytes, kept.wmName);
    return bytes;
}

std::optional<TitleProperties> DecodeKeptTitle(const QByteArray& bytes)
{
    if (!bytes.startsWith(kKeptTitleMagic))
        return std::nullopt;
    // Skips the marker; sizeof counts the terminating NUL, hence minus one.
    qsizetype at = qsizetype(sizeof kKeptTitleMagic) - 1;
    TitleProperties kept;
    if (!TakeProperty(bytes, at, kept.netWmName) || !TakeProperty(bytes, at, kept.wmName) || at != bytes.size())
        return std::nullopt;
    return kept;
}

} // namespace horalume::x11
