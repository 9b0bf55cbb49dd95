#pragma once
#include "platform/x11/TitleText.h"

#include <QByteArray>

#include <optional>

namespace horalume::x11 {

// The kept title as it is stored on the window itself, in a property of our own, and read back; nullopt
// for bytes that are not such a record.
QByteArray EncodeKeptTitle(const TitleProperties& kept);
std::optional<TitleProperties> DecodeKeptTitle(const QByteArray& bytes);

} // namespace horalume::x11
