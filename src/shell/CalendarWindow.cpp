#include "CalendarWindow.h"

#include "DialogWindows.h"
#include "ShellGeometry.h"
#include "WindowOpenFlags.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QPushButton>

namespace horalume {

QDate StepCalendarDate(const QDate& date, CalendarStep step)
{
    switch (step) {
    case CalendarStep::BackYear:
        return date.addYears(-1);
    case CalendarStep::BackMonth:
        return date.addMonths(-1);
    case CalendarStep::ForwardMonth:
        return date.addMonths(1);
    case CalendarStep::ForwardYear:
        return date.addYears(1);
    }
    return date;
}

frmCalendar::frmCalendar(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent)
    : QDialog(parent, FixedDialogFlags),
      m_flags(flags)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Horalume"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (weekPre == 1)
        m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setSelectedDate(today);
    m_calendar->setCurrentPage(today.year(), today.month());

    // The intended size is 155 x 148 pixels; a calendar that needs more room to be readable gets it.
    const QSize wanted = Twips(2325, 2220);
    const QSize needed = m_calendar->minimumSizeHint();
    const QSize calendarSize = wanted.expandedTo(needed);
    m_calendar->setGeometry(QRect(QPoint(0, 0), calendarSize));

    const int rowTop = calendarSize.height() + Twips(30);
    const int buttonSize = Twips(330);
    struct StepButton {
        const char* name;
        const char* caption;
        CalendarStep step;
    };
    const StepButton buttons[] = {
        {"BackYearButton", "<<", CalendarStep::BackYear},
        {"BackMonthButton", "<", CalendarStep::BackMonth},
        {"ForwardMonthButton", ">", CalendarStep::ForwardMonth},
        {"ForwardYearButton", ">>", CalendarStep::ForwardYear},
    };
    int left = Twips(30);
    for (const StepButton& entry : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setAutoDefault(false);
        button->setGeometry(left, rowTop, buttonSize, buttonSize);
        const CalendarStep step = entry.step;
        connect(button, &QPushButton::clicked, this, [this, step] { this->step(step); });
        left += buttonSize + Twips(15);
    }
    auto* close = new QPushButton(QCoreApplication::translate("Calendar", "&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    const int closeWidth = Twips(765);
    close->setGeometry(calendarSize.width() - closeWidth - Twips(30), rowTop, closeWidth, buttonSize);
    // Esc rejects the dialog, which closes it like the button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(calendarSize.width(), rowTop + buttonSize + Twips(30));

    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (m_flags)
        m_flags->holdWhileOpen(WindowOpenFlags::frmCalendarOpen, this);
}

void frmCalendar::step(CalendarStep step)
{
    const QDate target = StepCalendarDate(m_calendar->selectedDate(), step);
    m_calendar->setSelectedDate(target);
    m_calendar->setCurrentPage(m_calendar->selectedDate().year(), m_calendar->selectedDate().month());
}

frmCalendar* ShowCalendar(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent)
{
    auto* window = new frmCalendar(today, weekPre, flags, parent);
    CentreOnScreen(window);
    ShowOffTaskbar(window);
    return window;
}

} // namespace horalume
