#include "sysblock/TimeSetpageView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CTimeSetpageView::CTimeSetpageView(CTimeSetpage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* grid = new QGridLayout(this);
    const std::pair<int, const char*> rows[] = {{CTimeSetpage::FIELD_WATCHDOG, "看门狗定时设置："},
                                                {CTimeSetpage::FIELD_CONSTSCAN, "恒定扫描时间设置："},
                                                {CTimeSetpage::FIELD_POWERLOSS, "失电检测时间设置："}};
    int row = 0;
    for (const auto& [field, label] : rows) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        m_edits[field] = DigitEdit(15, this);
        auto* unit = new QLabel(QStringLiteral("ms"), this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(m_edits[field], row, 1);
        grid->addWidget(unit, row, 2);
        if (field == CTimeSetpage::FIELD_POWERLOSS && !page.PowerLossShown()) {
            caption->hide();
            m_edits[field]->hide();
            unit->hide();
        }
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("注意：恒定扫描时间设置不能大于看门狗定时时间"), this), row++, 0, 1, 3);
    m_pDefaults = MakeDefaultsButton(page);
    grid->addWidget(m_pDefaults, row, 2);
}

void CTimeSetpageView::Pull()
{
    for (int field = 0; field < 3; ++field)
        m_edits[field]->setText(QString::fromStdString(m_page.Text(field)));
}

void CTimeSetpageView::Push()
{
    for (int field = 0; field < 3; ++field)
        m_page.SetText(field, m_edits[field]->text().toStdString());
}

void CTimeSetpageView::FocusField(int field)
{
    if (field >= 0 && field < 3)
        SelectAll(m_edits[field]);
}
