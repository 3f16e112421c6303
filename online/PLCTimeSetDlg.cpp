/*
 * Lets the user edit a date and time in six spin boxes and hands them to CPLCTimeSetLogic to be
 * set. Values flow from the logic's members into the boxes through showValues, and back as text
 * when the set button is pressed. The day box depends on year and month, so its range is renewed
 * whenever either changes. A successful set closes the dialog; a failed one keeps it open and
 * points to the field the logic names.
 */
#include "PLCTimeSetDlg.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSpinBox* makeSpin(QWidget* parent, const CPLCTimeSetLogic::structRange& range, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(range.nLow, range.nHigh);
    // Stepping past an end continues at the other, so a minute of 59 goes on to 0.
    spin->setWrapping(true);
    spin->setGroupSeparatorShown(false);
    return spin;
}
} // namespace

CPLCTimeSet::CPLCTimeSet(CPLCTimeSetLogic& logic, IOnlineFrame& frame, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_frame(frame)
{
    using L = CPLCTimeSetLogic;
    setObjectName("PLCTimeSet");
    setWindowTitle(QString::fromUtf8("PLC时间"));
    auto* layout = new QVBoxLayout(this);
    auto* timeBox = new QGroupBox(QString::fromUtf8("时间设置"), this);
    auto* timeForm = new QFormLayout(timeBox);
    m_pHour = makeSpin(timeBox, L::HourRange(), "Hour");
    m_pMinute = makeSpin(timeBox, L::MinuteRange(), "Minute");
    m_pSecond = makeSpin(timeBox, L::SecondRange(), "Second");
    timeForm->addRow(QString::fromUtf8("时(Hours)："), m_pHour);
    timeForm->addRow(QString::fromUtf8("分(Minutes)："), m_pMinute);
    timeForm->addRow(QString::fromUtf8("秒(Seconds)："), m_pSecond);
    auto* dateBox = new QGroupBox(QString::fromUtf8("日期设置"), this);
    auto* dateForm = new QFormLayout(dateBox);
    m_pYear = makeSpin(dateBox, L::YearRange(), "Year");
    m_pMonth = makeSpin(dateBox, L::MonthRange(), "Month");
    // A provisional range, replaced by updateDayRange once year and month hold values.
    m_pDay = makeSpin(dateBox, {1, 31}, "Day");
    dateForm->addRow(QString::fromUtf8("年(Years)："), m_pYear);
    dateForm->addRow(QString::fromUtf8("月(Months)："), m_pMonth);
    dateForm->addRow(QString::fromUtf8("日(Days)："), m_pDay);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(timeBox);
    boxes->addWidget(dateBox);
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    auto* set = new QPushButton(QString::fromUtf8("设置时间"), this);
    set->setObjectName("SetTime");
    auto* now = new QPushButton(QString::fromUtf8("当前时间"), this);
    now->setObjectName("CurrentTime");
    auto* close = new QPushButton(QString::fromUtf8("关闭窗口"), this);
    buttons->addWidget(set);
    buttons->addWidget(now);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(set, &QPushButton::clicked, this, &CPLCTimeSet::OnSetTime);
    connect(now, &QPushButton::clicked, this, &CPLCTimeSet::OnCurrentTime);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The days follow the month and the year shown.
    connect(m_pMonth, &QSpinBox::valueChanged, this, [this] { updateDayRange(); });
    connect(m_pYear, &QSpinBox::valueChanged, this, [this] { updateDayRange(); });
    // Comes last because it writes to all six boxes and, through the connections above, can
    // already trigger updateDayRange.
    showValues();
}

// Gives null for None, which OnSetTime relies on to leave the focus alone.
QSpinBox* CPLCTimeSet::Field(CPLCTimeSetLogic::EnumField field) const
{
    using F = CPLCTimeSetLogic::EnumField;
    switch (field) {
    case F::Year: return m_pYear;
    case F::Month: return m_pMonth;
    case F::Day: return m_pDay;
    case F::Hour: return m_pHour;
    case F::Minute: return m_pMinute;
    case F::Second: return m_pSecond;
    default: return nullptr;
    }
}

void CPLCTimeSet::updateDayRange()
{
    const auto range = CPLCTimeSetLogic::DayRange(m_pYear->value(), m_pMonth->value());
    // Qt clamps the current value to the new range: day 31 becomes 30 in a month of 30 days, and
    // does not return to 31 when a longer month is chosen again.
    m_pDay->setRange(range.nLow, range.nHigh);
}

void CPLCTimeSet::showValues()
{
    m_pYear->setValue(m_logic.m_nYear);
    m_pMonth->setValue(m_logic.m_nMonth);
    // The day range must match the new year and month before the day is written, or a 31 would be
    // cut to the limit of the month shown before. The explicit call is needed because valueChanged
    // is not emitted when a box already holds the value.
    updateDayRange();
    m_pDay->setValue(m_logic.m_nDay);
    m_pHour->setValue(m_logic.m_nHour);
    m_pMinute->setValue(m_logic.m_nMinute);
    m_pSecond->setValue(m_logic.m_nSecond);
}

void CPLCTimeSet::OnCurrentTime()
{
    // Replaces whatever was typed in the boxes; the frame is not involved until OnSetTime.
    m_logic.TakeCurrentTime();
    showValues();
}

void CPLCTimeSet::OnSetTime()
{
    auto text = [](QSpinBox* spin) { return spin->text().toStdString(); };
    // Starts as None, so a failure that names no field changes neither focus nor selection.
    CPLCTimeSetLogic::EnumField field = CPLCTimeSetLogic::EnumField::None;
    // Override cursors form a stack, so this call has to be paired with the restore below, which
    // runs before either outcome is handled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_logic.OnSetTime(m_frame, text(m_pYear), text(m_pMonth), text(m_pDay), text(m_pHour),
                                        text(m_pMinute), text(m_pSecond), field);
    QApplication::restoreOverrideCursor();
    if (done) {
        accept();
        return;
    }
    if (QSpinBox* spin = Field(field)) {
        spin->setFocus();
        // With the text selected, typing replaces the refused value at once.
        spin->selectAll();
    }
}
