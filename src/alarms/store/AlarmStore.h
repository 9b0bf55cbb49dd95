#pragma once
#include "alarms/model/AlarmRecord.h"
#include "alarms/model/AlarmSnoozes.h"

namespace horalume {

class AlarmSwitches;

// The five alarms as section "Alarms" of the settings file holds them: read once at start-up, and written
// whole by the alarm dialog's OK. The keys and their texts are the store's; the records only hold them.

// Reads alarm n from section "Alarms", each field with its key's default when absent. Stored texts that
// do not read as a number (weekday flags, AlarmTextOn, AlarmFileOn) are taken as the key's default, the
// same rule the settings readers follow for every numeric key; the program itself never writes such texts.
AlarmRecord ReadAlarmRecord(int n);

// Start-up: fills all five records and sets the five switches from "Alarm<n>On" (absent or unreadable:
// off) without writing anything back. Called once; afterwards the records are the truth and the store is
// only written.
void ReadAlarmSettings(AlarmTable& table, AlarmSwitches& switches);

// Start-up: what "SnoozeMinutes" and "Snooze1".."Snooze5" hold. A length that is not one of the choices
// reads as the default; a moment that does not read as one (hand-edited, cut short, a time local time
// skips) as no snooze, and is left in the file as it is.
AlarmSnoozes::Stored ReadSnoozeSettings();

// Stores alarm n as the alarm dialog's OK does, with its switch on ("Alarm<n>On" = "True"): the time, the
// weekday flags as decimal text, the popup text, its switch and picture, the Execute entry, its switch and
// parameters, all in one write that lands whole or not at all. False when the store cannot be written.
bool SaveAlarmRecord(int n, const AlarmRecord& record);

} // namespace horalume
