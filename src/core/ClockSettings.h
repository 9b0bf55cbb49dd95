#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

namespace horalume {

// The main program's in-memory copy of section "Settings". Fields are named like their keys; after
// start-up this copy is the truth and the store is only written.
struct ClockSettings {
    qint16 DateTime = 3;
    qint16 FormDate = 1;
    qint16 FormTime = 2;
    qint16 FormTimeAddSec = 1;
    qint16 FormTimeAddDes = 0;
    qint16 AddSecClock = 0;
    QString SecClockDiff_ = QStringLiteral("+");
    QString SecClockDiffH = QStringLiteral("00");
    QString SecClockDiffM = QStringLiteral("00");
    QString SecClockZone;
    qint16 SecClockZoneLabel = 0;
    QString SecClockZoneText;
    qint16 AddGMT = 0;
    qint16 GMTSuf = 1;
    qint16 AddSIT = 0;
    qint16 FormSIT = 1;
    qint16 AddWeek = 0;
    qint16 WeekIso = 2;
    qint16 WeekPre = 1;
    qint16 Sound = 0;
    qint16 SoundTime = 1;
    std::array<QString, 10> DisabledClasses;
    qint16 AddOn_Horaface = 0;
    qint16 AddOn_Calface = 0;
    qint16 AddOn_Twinface = 0;
    QString TimeFormat = QStringLiteral("hh:mm:ss");
};

// Stored "FormTime" 3 and 5 mean 1, 4 and 6 mean 2 (older versions' values); others stay as they are.
qint16 MapLegacyFormTime(qint16 formTime);

// "h:mm" (1) or "hh:mm" (2), then ":ss" when addSec is 1, then " AMPM" when addDes is 1. Any other
// formTime leaves the hour-and-minute part empty.
QString BuildTimeFormat(int formTime, int addSec, int addDes);

// Pads a one-digit offset ("5" -> "05"); anything else is kept as it is.
QString PadOffset(const QString& offset);

// The start-up reads of section "Settings" in their order, split where start-up does other work between
// them: the formats and extras first, then the class patterns. The add-on switches are read by start-up
// itself right before each add-on is started.
void LoadClockFormats(ClockSettings& settings);
void LoadDisabledClasses(ClockSettings& settings);
// Everything at once, for programs that need no step in between.
ClockSettings LoadClockSettings();

} // namespace horalume
