/*
 * Keeps a cut stored text whole unless the user edited it.
 */
#include "core/FieldText.h"

namespace horalume {

QString TextToStore(const QString& shown, const QString& stored, int maxLength)
{
    return shown == stored.left(maxLength) ? stored : shown;
}

} // namespace horalume
