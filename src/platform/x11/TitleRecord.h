#pragma once
#include "platform/x11/TitleText.h"

// The record of our writes to a window's title: what the application's own title is, what we wrote last,
// and which of the two title properties still holds our write. Plain functions without a connection.
namespace horalume::x11 {

// What we keep about a window whose title carries our write: the client's own value of each title
// property (nullopt where it never set one), what our last write put there, and, property by property,
// whether that write still stands (the client may have set one of them since).
struct TitleRecord {
    TitleProperties clients;
    TitleProperties lastWritten;
    bool netWmNameOurs = false;
    bool wmNameOurs = false;
};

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

} // namespace horalume::x11
