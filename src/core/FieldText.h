#pragma once
#include <QString>

namespace horalume {

// A line edit holds at most maxLength characters, so a longer stored text shows cut. The text to store
// for such a field: the whole stored text while the field still shows what it was filled with, else
// what the user made of it.
QString TextToStore(const QString& shown, const QString& stored, int maxLength);

} // namespace horalume
