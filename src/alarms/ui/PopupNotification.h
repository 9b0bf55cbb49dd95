#pragma once

namespace horalume {

class AlarmNotifier;
struct AlarmNotice;
class AlarmPopup;

// Announces the popup, which says `notice`, through the notifier and ties the two together: the notification's OK and Snooze
// press the popup's own buttons (so they do exactly what those do, and nothing while Snooze is greyed),
// and the popup's closing, however it comes, takes the notification away. Call once, after the popup
// was built.
void AnnounceAlongside(AlarmPopup& popup, const AlarmNotice& notice, AlarmNotifier& notifier);

} // namespace horalume
