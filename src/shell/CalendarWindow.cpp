#include "CalendarWindow.h"

#include "DialogWindows.h"
#include "ShellGeometry.h"
#include "WindowOpenFlags.h"
#include "platform/desktop/DesignGridLayout.h"
#include "platform/desktop/TextButton.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <algorithm>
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

    // The intended size is 155 x 148 pixels for the calendar; a calendar or a button that needs more room to
    // be readable gets it, and the window grows around them.
    UseDesignLayout(this, Twips(2325, 2610));
    // Between the step buttons and Close: a wider calendar keeps Close at the right edge.
    PlaceAsDesigned(m_calendar, Twips(0, 0, 2325, 2220), Twips(1400, 2000, 1, 1).topLeft());

    constexpr int RowTop = 2220 + 30;
    constexpr int ButtonSize = 330;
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
    int left = 30;
    QList<QPushButton*> stepButtons;
    for (const StepButton& entry : buttons) {
        auto* button = new TextButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setAutoDefault(false);
        stepButtons.append(button);
        PlaceAsDesigned(button, Twips(left, RowTop, ButtonSize, ButtonSize));
        const CalendarStep step = entry.step;
        connect(button, &QPushButton::clicked, this, [this, step] { this->step(step); });
        left += ButtonSize + 15;
    }
    // Square and all of one size, however large the font makes the captions.
    int side = 0;
    for (const QPushButton* button : stepButtons)
        side = std::max({side, button->sizeHint().width(), button->sizeHint().height()});
    for (QPushButton* button : stepButtons)
        button->setMinimumSize(side, side);
    auto* close = new TextButton(QCoreApplication::translate("Calendar", "&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    constexpr int CloseWidth = 765;
    PlaceAsDesigned(close, Twips(2325 - CloseWidth - 30, RowTop, CloseWidth, ButtonSize));
    // Esc rejects the dialog, which closes it like the button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();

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

#include "moc_CalendarWindow.cpp"
