#include "dialogs/CalendarWindow.h"

#include "ui/FrameCaption.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowHints.h"
#include "ui/DialogTwips.h"
#include "ui/WindowOpenFlags.h"
#include "ui/DesignGridLayout.h"
#include "ui/TextButton.h"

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

CalendarWindow::CalendarWindow(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent)
    : QDialog(parent, FixedDialogFlags),
      flags_(flags)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Horalume"));

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (weekPre == 1)
        calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setSelectedDate(today);
    calendar_->setCurrentPage(today.year(), today.month());

    // The intended size is 155 x 148 pixels for the calendar; a calendar or a button that needs more room to
    // be readable gets it, and the window grows around them.
    UseDesignLayout(this, Twips(2325, 2610));
    // Between the step buttons and Close: a wider calendar keeps Close at the right edge.
    PlaceAsDesigned(calendar_, Twips(0, 0, 2325, 2220), Twips(1400, 2000, 1, 1).topLeft());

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
    if (flags_)
        flags_->holdWhileOpen(WindowOpenFlags::frmCalendarOpen, this);
}

void CalendarWindow::step(CalendarStep step)
{
    const QDate target = StepCalendarDate(calendar_->selectedDate(), step);
    calendar_->setSelectedDate(target);
    calendar_->setCurrentPage(calendar_->selectedDate().year(), calendar_->selectedDate().month());
}

CalendarWindow* ShowCalendar(const QDate& today, int weekPre, WindowOpenFlags* flags, QWidget* parent)
{
    auto* window = new CalendarWindow(today, weekPre, flags, parent);
    CentreOnScreen(window);
    ShowOffTaskbar(window);
    return window;
}

} // namespace horalume

#include "moc_CalendarWindow.cpp"
