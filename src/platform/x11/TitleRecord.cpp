/*
 * Keeps the bookkeeping on a TitleRecord without touching the server: RecordOfWrite starts or
 * updates a record when a title is written, MatchLastWrite and TakeClientsTitle bring it up to
 * date after a later read, and EffectiveTitle uses it to see the application's own title past our
 * stamp.
 */
#include "platform/x11/TitleRecord.h"

namespace horalume::x11 {

QString EffectiveTitle(const TitleProperties& current, const TitleRecord* record, const TextAtoms& atoms)
{
    // With both properties still ours the client has set neither since, so the current title is
    // taken as it stands.
    if (!record || (record->netWmNameOurs && record->wmNameOurs))
        return ShownTitle(current, atoms);
    // The application has set one of them since our write: what of ours is left is not its title.
    TitleProperties own = current;
    if (record->netWmNameOurs)
        own.netWmName = record->clients.netWmName;
    if (record->wmNameOurs)
        own.wmName = record->clients.wmName;
    return ShownTitle(own, atoms);
}

TitleRecord RecordOfWrite(const TitleRecord* record, const TitleProperties& before,
                          const TitleProperties& written)
{
    // A new record takes `before` as the client's own title; an existing one keeps its stored
    // value, since `before` may already hold an earlier write of ours.
    TitleRecord after = record ? *record : TitleRecord{before, {}, false, false};
    after.lastWritten = written;
    after.netWmNameOurs = true;
    after.wmNameOurs = true;
    return after;
}

void MatchLastWrite(TitleRecord& record, const TitleProperties& current)
{
    // A client that set exactly what we wrote last cannot be told apart and still counts as ours.
    record.netWmNameOurs = current.netWmName == record.lastWritten.netWmName;
    record.wmNameOurs = current.wmName == record.lastWritten.wmName;
}

void TakeClientsTitle(TitleRecord& record, const TitleProperties& current)
{
    if (!record.netWmNameOurs)
        record.clients.netWmName = current.netWmName;
    if (!record.wmNameOurs)
        record.clients.wmName = current.wmName;
}

} // namespace horalume::x11
