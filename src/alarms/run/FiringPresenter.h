#pragma once
#include "alarms/model/AlarmFiring.h"
#include "alarms/model/AlarmRecord.h"
#include "platform/Sound.h"

#include <functional>

namespace horalume {

// Takes a sound that a firing's Execute entry started; empty when nothing keeps it (it plays to its end).
using SoundKeeper = std::function<void(SoundId)>;

// Where every firing goes to be shown: the end of the one way an alarm takes from the tick to the user.
class FiringPresenter {
public:
    virtual ~FiringPresenter() = default;
    // Shows the firing of an alarm whose record, as it stood when it went off, is `record`; gives back who
    // keeps the sound its Execute entry starts next. Must not run a nested tick.
    virtual SoundKeeper present(const AlarmFiring& firing, const AlarmRecord& record) = 0;
};

} // namespace horalume
