/*
 * Builds the radio buttons and a check box per output, and keeps them in step with the page. The
 * two kinds travel differently: a radio click writes the choice to the page at once, while the
 * marks reach it through Push. ShowChoice derives the radios, the text and the enabled state from
 * the page's choice, both after a click and at the end of Pull.
 */
#include "sysblock/OutTPageView.h"

#include "model/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

COutTPageView::COutTPageView(COutTPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    layout->addLayout(radios);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false); // "no choice" must be possible for an unknown stored mode
    const char* captions[] = {"冻结", "禁止", "组态"};
    for (int choice = 0; choice < 3; ++choice) {
        m_radios[choice] = new QRadioButton(QString::fromUtf8(captions[choice]), this);
        // An auto-exclusive button that is checked cannot simply be unchecked, which ShowChoice
        // needs for CHOICE_NONE.
        m_radios[choice]->setAutoExclusive(false);
        radios->addWidget(m_radios[choice]);
        // A click on the button already chosen would switch it off; ShowChoice checks it again.
        // setChecked does not emit clicked, so this cannot loop.
        connect(m_radios[choice], &QRadioButton::clicked, this, [this, choice] {
            m_page.Choose(choice);
            ShowChoice();
        });
    }
    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    layout->addWidget(m_pText);
    auto* grids = new QHBoxLayout;
    layout->addLayout(grids);
    for (int half = 0; half < 2; ++half) {
        auto* box = new QGroupBox(this);
        auto* grid = new QGridLayout(box);
        for (int column = 0; column < 8; ++column)
            grid->addWidget(new QLabel(QString::number(column)), 0, column + 1);
        for (int r = 0; r < 8; ++r) {
            const int row = half * 8 + r;
            // Printed in base 8: row 8 gives Y10 and row 15 gives Y17, with the column as the last
            // octal digit.
            auto* label = new QLabel(QStringLiteral("Y%1").arg(row, 0, 8), box);
            grid->addWidget(label, r + 1, 0);
            bool rowShown = false;
            for (int column = 0; column < 8; ++column) {
                const int output = row * 8 + column;
                // Hidden outputs get a box too, because Pull, Push and ShowChoice go through the
                // whole array without null checks.
                m_boxes[output] = new QCheckBox(box);
                m_boxes[output]->setVisible(page.Visible(output));
                rowShown |= page.Visible(output);
                grid->addWidget(m_boxes[output], r + 1, column + 1);
            }
            label->setVisible(rowShown);
        }
        // The half's first output decides for the group: with table size 1 or 3, output 64 is
        // hidden and so is the second group.
        box->setVisible(page.Visible(half * 64));
        grids->addWidget(box);
    }
    layout->addWidget(MakeDownloadNote());
}

void COutTPageView::ShowChoice()
{
    for (int choice = 0; choice < 3; ++choice)
        m_radios[choice]->setChecked(m_page.Choice() == choice);
    const unsigned text = m_page.ExplanationId();
    m_pText->setText(text ? QString::fromStdString(g_fLoadString(text)) : QString());
    for (QCheckBox* box : m_boxes)
        box->setEnabled(m_page.MarksEnabled());
}

void COutTPageView::Pull()
{
    for (int output = 0; output < 128; ++output)
        m_boxes[output]->setChecked(m_page.Marked(output));
    ShowChoice();
}

// Hidden boxes are read as well and return the marks that Pull gave them. The choice is left out,
// as the page already has it.
void COutTPageView::Push()
{
    for (int output = 0; output < 128; ++output)
        m_page.SetMarked(output, m_boxes[output]->isChecked());
}
