/*
 * Turns an alarm record into the dialog's control values and back, and decides OK's path checks,
 * the exit-command refusal and what Test does, all as plain functions the dialog calls. Loading
 * runs ValuesOfRecord, which goes through ListEntryFor and CheckValueFor; OK runs TrimmedForOk,
 * then CheckAlarmPaths, then RecordOfValues. The file-dialog filters are built from the image
 * formats Qt reads and the sound extensions passed in.
 */
#include "alarms/ui/AlarmDialogRules.h"

#include "alarms/run/ExecuteEntry.h"

#include "core/PatternMatch.h"
#include "core/SettingsSchema.h"
#include "core/EntryArguments.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace horalume {

namespace {

// Zero-padded decimal items from 0 to count-1, so a count of 24 gives "00" ... "23".
QStringList TwoDigitItems(int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return items;
}

// A text ToInteger16 cannot read counts as 0, which CheckValueFor then shows as a clear box.
int NumberOrZero(const QString& text)
{
    return ToInteger16(text).value_or(0);
}

} // namespace

QStringList HourItems()
{
    return TwoDigitItems(24);
}

QStringList MinuteItems()
{
    return TwoDigitItems(60);
}

QString ListEntryFor(const QString& stored, const QStringList& items)
{
    if (items.contains(stored))
        return stored;
    // Spaces around the digits are allowed: " 7 " captures "7", toInt gives 7, padding gives "07",
    // which HourItems holds; "24" pads to "24", which HourItems lacks, so no entry.
    static const QRegularExpression oneOrTwoDigits(QStringLiteral("^\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = oneOrTwoDigits.match(stored);
    if (!match.hasMatch())
        return {};
    const QString entry = QStringLiteral("%1").arg(match.captured(1).toInt(), 2, 10, QLatin1Char('0'));
    return items.contains(entry) ? entry : QString();
}

// Out-of-range values such as 3 or -1 become 0 (clear).
int CheckValueFor(int stored)
{
    return stored >= 0 && stored <= 2 ? stored : 0;
}

AlarmDialogValues ValuesOfRecord(const AlarmRecord& record)
{
    AlarmDialogValues v;
    v.hour = ListEntryFor(record.AlarmTimeH, HourItems());
    v.minute = ListEntryFor(record.AlarmTimeM, MinuteItems());
    for (std::size_t d = 0; d < 7; ++d)
        v.days[d] = CheckValueFor(record.DayOn[d]);
    v.text = record.AlarmText;
    // AlarmTextOn is stored as text; it is read as a number before the range check.
    v.textChecked = CheckValueFor(NumberOrZero(record.AlarmTextOn));
    v.picture = record.AlarmPicture;
    v.file = record.AlarmFile;
    v.fileChecked = CheckValueFor(NumberOrZero(record.AlarmFileOn));
    v.parameter = record.AlarmParameter;
    return v;
}

AlarmRecord RecordOfValues(const AlarmDialogValues& values)
{
    AlarmRecord r;
    r.AlarmTimeH = values.hour;
    r.AlarmTimeM = values.minute;
    for (std::size_t d = 0; d < 7; ++d)
        r.DayOn[d] = static_cast<qint16>(values.days[d]);
    r.AlarmText = values.text;
    // Written back as the text "0", "1" or "2", the form ValuesOfRecord reads.
    r.AlarmTextOn = QString::number(values.textChecked);
    r.AlarmPicture = values.picture;
    r.AlarmFile = values.file;
    r.AlarmFileOn = QString::number(values.fileChecked);
    r.AlarmParameter = values.parameter;
    // Keeps AlarmTimeText in step with the hour and minute just set.
    r.RebuildTimeText();
    return r;
}

AlarmDialogValues TrimmedForOk(AlarmDialogValues values)
{
    values.picture = values.picture.trimmed();
    values.file = values.file.trimmed();
    values.parameter = values.parameter.trimmed();
    return values;
}

std::optional<bool> GroupEnabledBy(int checkValue)
{
    if (checkValue == 1)
        return true;
    if (checkValue == 0)
        return false;
    // Value 2 (grey) gives no value, so the caller leaves the group's enabled state as it is.
    return std::nullopt;
}

QString ExitEntryRefusal(const QString& entry, EntrySource source, bool exitCommandsAvailable)
{
    // Nothing is refused while exit commands are available or the entry is no exit command; only
    // then does the source pick the wording.
    if (exitCommandsAvailable || !ExitCommandOfEntry(entry))
        return {};
    if (source == EntrySource::ListChoice)
        return QCoreApplication::translate("AlarmDialog", "These items are only available when the session manager can be reached.");
    return QCoreApplication::translate("AlarmDialog", "The @ShutDown, @ReBoot and @LogOff options are only available when the session "
                          "manager can be reached.");
}

QString NonExistingFileMessage(const QString& path)
{
    return QCoreApplication::translate("AlarmDialog", "Non-existing file: %1").arg(path);
}

std::optional<PathProblem> CheckAlarmPaths(const QString& picture, const QString& file)
{
    // The picture is checked first, so when both paths are wrong only the picture's problem is
    // reported.
    if (!picture.isEmpty() && !EntryFileExists(picture))
        return PathProblem{PathProblem::Field::Picture, NonExistingFileMessage(picture)};
    // Exit commands and addresses are never tested for existence.
    if (!file.isEmpty() && !ExitCommandOfEntry(file) && !IsAddressEntry(file) && !EntryFileExists(file))
        return PathProblem{PathProblem::Field::File, NonExistingFileMessage(file)};
    return std::nullopt;
}

TestDecision DecideTest(const QString& entry, bool exitCommandsAvailable)
{
    if (entry.isEmpty())
        return {};
    // The exit-command test comes before the file test, so such an entry never reaches
    // EntryFileExists.
    if (const auto command = ExitCommandOfEntry(entry)) {
        if (!exitCommandsAvailable)
            return {TestStep::Refused};
        return {TestStep::ExitCommand, *command};
    }
    if (IsAddressEntry(entry) || EntryFileExists(entry))
        return {TestStep::Execute};
    return {TestStep::MissingFile};
}

QString AnyCasePattern(const QString& extension)
{
    QString pattern = QStringLiteral("*.");
    for (const QChar c : extension) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        // Characters without case, such as digits, are kept as they are: "mp3" gives
        // "*.[mM][pP]3".
        if (lower == upper)
            pattern += c;
        else
            pattern += QLatin1Char('[') + lower + upper + QLatin1Char(']');
    }
    return pattern;
}

QList<FileFilter> PictureFileFilters()
{
    QStringList patterns;
    QSet<QString> seen;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Lowercasing and the seen set keep one pattern per extension when formats differ only in
        // case.
        const QString extension = QString::fromLatin1(format).toLower();
        if (!seen.contains(extension)) {
            seen.insert(extension);
            patterns.append(AnyCasePattern(extension));
        }
    }
    return {{QCoreApplication::translate("AlarmDialog", "Pictures"), patterns, false}};
}

QList<FileFilter> ExecuteFileFilters(const QStringList& soundExtensions)
{
    QStringList sounds;
    for (const QString& extension : soundExtensions)
        sounds.append(AnyCasePattern(extension));
    // Programs shares the "*" pattern with All Files; only its programsOnly flag narrows the
    // listing.
    return {
        {QCoreApplication::translate("AlarmDialog", "All Files"), {QStringLiteral("*")}, false},
        {QCoreApplication::translate("AlarmDialog", "Programs"), {QStringLiteral("*")}, true},
        {QCoreApplication::translate("AlarmDialog", "Sound Files"), sounds, false},
    };
}

} // namespace horalume
