/*
 * Puts the outline editor on screen, with two edits for the values of the current step. New,
 * Update and OK pass those values to CPTOOutline, while the other step buttons only delete or
 * move. ShowStep copies the outline's state back into the widgets and so overwrites what was
 * typed. The chart reads the same outline object each time it paints, so update() is enough after
 * a change.
 */
#include "wizards/pto/PTOOutlineDlg.h"

#include "model/StringTable.h"
#include "wizards/pto/PTOAsk.h"
#include "wizards/pto/PTOStrings.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The speed-over-position chart of the outline, in the logical units of CPTOOutline.
class CPTOOutlineChart : public QWidget {
public:
    CPTOOutlineChart(const CPTOOutline& outline, int minSpeed) : m_outline(outline), m_nMinSpeed(minSpeed)
    {
        setMinimumSize(330, 180);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Logical x -100..2100, y 1100 (top) .. -100 (bottom).
        p.setWindow(-100, -1100, 2200, 1200);
        p.setViewport(rect());
        // The painter's y grows downwards and the chart's upwards, so y is negated: 200 becomes
        // -200 in a window that runs from -1100 to 100.
        auto pt = [](double x, double y) { return QPointF(x, -y); };
        // The dotted line marks the minimum speed, which ChartLines puts at y 200. Width 0 keeps
        // the pens one pixel wide at any scale.
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.drawLine(pt(0, 200), pt(2000, 200));
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(pt(0, 0), pt(2000, 0));
        p.drawLine(pt(0, 0), pt(0, 1000));
        QFont font(QString::fromStdString(g_fPTOString(9027)));
        font.setStyleHint(QFont::Serif);
        // Measured in chart units, so the text grows with the widget: at a height of 180 it is 80
        // * 180 / 1200 = 12 pixels.
        font.setPixelSize(80);
        p.setFont(font);
        p.drawText(pt(-80, 1080 - 80), QString::fromStdString(g_fPTOString(9028)));
        p.drawText(pt(20, 180 - 80), QString::number(m_nMinSpeed));
        QString position = QString::fromStdString(g_fPTOString(9025));
        // Given in the painter's own y, so 10 to 100 lies just below the axis.
        p.drawText(QRectF(0, 10, 2000, 90), Qt::AlignRight | Qt::AlignTop, position);
        for (const auto& line : m_outline.ChartLines()) {
            p.setPen(QPen(line.bCurrent ? QColor(0, 0, 255) : QColor(Qt::black), 0));
            p.drawLine(pt(line.x1, line.y1), pt(line.x2, line.y2));
        }
    }

private:
    const CPTOOutline& m_outline;
    int m_nMinSpeed;
};

CPTOOutlineDlg::CPTOOutlineDlg(structPTOGuideData& config, QWidget* parent)
    : QDialog(parent), m_outline(config)
{
    setWindowTitle(g_fIsEnglishUI() ? "Motion Outline Define" : QString::fromUtf8("运动轮廓定义"));
    bool en = g_fIsEnglishUI();
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(en ? "Data Step" : QString::fromUtf8("步骤数据"));
    auto* grid = new QGridLayout(group);
    m_pCurrent = new QLabel;
    grid->addWidget(m_pCurrent, 0, 0, 1, 3);
    // Each field with its label in front of it.
    auto label = [&](const char* zh, const char* enText, QWidget* field, int row) {
        auto* text = new QLabel(en ? QString(enText) : QString::fromUtf8(zh));
        text->setBuddy(field);
        grid->addWidget(text, row, 0);
        grid->addWidget(field, row, 1);
    };
    m_pSpeed = new QSpinBox;
    m_pSpeed->setObjectName("speed");
    // The range comes before the value because a new spin box stops at 99. Unlike the wizard's
    // boxes, this one holds the speed within the limits.
    m_pSpeed->setRange(config.nMinSpeed, config.nMaxSpeed);
    m_pSpeed->setValue(config.nMinSpeed);
    label("目标速度：", "Target speed:", m_pSpeed, 1);
    grid->addWidget(new QLabel(QString::fromStdString(g_fPTOFormat(4, config.nMinSpeed, config.nMaxSpeed))), 1, 2);
    m_pPulses = new QSpinBox;
    m_pPulses->setObjectName("pulses");
    // Allows 0, which PulsesRange then refuses with a message.
    m_pPulses->setRange(0, static_cast<int>(CPTOOutline::k_nMaxPulses));
    m_pPulses->setValue(10);
    label("脉冲个数：", "Pulse number:", m_pPulses, 2);
    m_pTotal = new QLabel;
    m_pTotal->setObjectName("total");
    label("总脉冲数：", "Total pulses:", m_pTotal, 3);
    layout->addWidget(group);
    m_pChart = new CPTOOutlineChart(m_outline, config.nMinSpeed);
    layout->addWidget(m_pChart, 1);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* zh, const char* enText, void (CPTOOutlineDlg::*slot)()) {
        auto* b = new QPushButton(en ? QString(enText) : QString::fromUtf8(zh));
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    m_pNew = button("增加步骤", "New Step", &CPTOOutlineDlg::OnNewStep);
    m_pNew->setObjectName("newStep");
    m_pUpdate = button("更新步骤", "Update Step", &CPTOOutlineDlg::OnUpdateStep);
    m_pDelete = button("删除步骤", "Delete Step", &CPTOOutlineDlg::OnDeleteStep);
    m_pLast = button("<<上一步骤", "<<Last Step", &CPTOOutlineDlg::OnLastStep);
    m_pNext = button("下一步骤>>", "Next Step>>", &CPTOOutlineDlg::OnNextStep);
    layout->addLayout(row);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &CPTOOutlineDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CPTOOutlineDlg::reject);
    layout->addWidget(box);
    // Fills the widgets created above, so it comes last.
    ShowStep();
}

QWidget* CPTOOutlineDlg::Chart() const { return m_pChart; }

QPushButton* CPTOOutlineDlg::Button(int id) const
{
    switch (id) {
    case 9009: return m_pNew;
    case 9010: return m_pUpdate;
    case 9007: return m_pDelete;
    case 9008: return m_pLast;
    case 9015: return m_pNext;
    default: return nullptr;
    }
}

// A stored speed outside the present limits is shown as the nearest limit, because the spin box
// clamps it.
void CPTOOutlineDlg::ShowStep()
{
    int i = m_outline.Current();
    m_pCurrent->setText(QString::fromStdString(i < 0 ? g_fPTOString(9017) : g_fPTOFormat(9016, i + 1)));
    m_pSpeed->setValue(static_cast<int>(m_outline.ShownSpeed()));
    m_pPulses->setValue(static_cast<int>(m_outline.ShownPulses()));
    m_pTotal->setText(QString::number(m_outline.Total()));
    m_pLast->setEnabled(m_outline.CanPrevious());
    m_pNext->setEnabled(m_outline.CanNext());
    m_pUpdate->setEnabled(m_outline.HasCurrent());
    m_pDelete->setEnabled(m_outline.HasCurrent());
    m_pChart->update();
}

// Returns true when there was a refusal, so that callers can stop. Focus moves after the message;
// a field of None leaves it where it was.
bool CPTOOutlineDlg::Refused(const std::optional<structPTORefusal>& refusal)
{
    if (!refusal) return false;
    pto::Ask(this, refusal->strText, false);
    if (refusal->field == EnumPTOField::Speed) m_pSpeed->setFocus();
    if (refusal->field == EnumPTOField::Pulses) m_pPulses->setFocus();
    return true;
}

void CPTOOutlineDlg::OnNewStep()
{
    if (!Refused(m_outline.NewStep(m_pSpeed->value(), m_pPulses->value()))) ShowStep();
}

void CPTOOutlineDlg::OnUpdateStep()
{
    // After a successful update the edits already hold the step's values, so only the total and
    // the chart need refreshing.
    if (Refused(m_outline.UpdateStep(m_pSpeed->value(), m_pPulses->value()))) return;
    m_pTotal->setText(QString::number(m_outline.Total()));
    m_pChart->update();
}

void CPTOOutlineDlg::OnDeleteStep()
{
    m_outline.DeleteStep();
    ShowStep();
}

void CPTOOutlineDlg::OnLastStep()
{
    m_outline.Previous();
    ShowStep();
}

void CPTOOutlineDlg::OnNextStep()
{
    m_outline.Next();
    ShowStep();
}

void CPTOOutlineDlg::accept()
{
    // OK also stores the edits in the current step, without Update Step being pressed. If Accept
    // then stops at another step, the edits are reloaded to show that one before the message
    // appears; if the current step is the same, the typed values stay for correction.
    int before = m_outline.Current();
    auto refusal = m_outline.Accept(m_pSpeed->value(), m_pPulses->value());
    if (refusal) {
        if (m_outline.Current() != before) ShowStep();
        Refused(refusal);
        return;
    }
    QDialog::accept();
}

// Nothing has to be undone here: the configuration still has its old steps, since only a passed
// Accept replaces them. Escape comes this way too.
void CPTOOutlineDlg::reject()
{
    if (pto::Ask(this, g_fPTOString(9), true)) QDialog::reject();
}
