#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>

class QCalendarWidget;

namespace horalume {

class WindowOpenFlags;

enum class CalendarStep { BackYear, BackMonth, ForwardMonth, ForwardYear };

// The selected date moved by one step. A day the target month lacks becomes that month's last day.
QDate StepCalendarDate(const QDate& date, CalendarStep step);

// The month calendar, `CalendarWindow`: opens on today's date, weeks starting on Monday when the week prefix
// setting "WeekPre" is 1 (otherwise the locale's first day), paged by month and year with four buttons.
// It keeps frmCalendarOpen set while it is loaded and deletes itself when it closes.
class CalendarWindow : public QDialog {
    Q_OBJECT
public:
    CalendarWindow(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    void step(CalendarStep step);

private:
    QCalendarWidget* calendar_ = nullptr;
    QPointer<WindowOpenFlags> flags_;
};

// Creates, centres and shows the calendar.
CalendarWindow* ShowCalendar(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent = nullptr);

} // namespace horalume
