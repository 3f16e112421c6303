#include "sysblock/SavePageView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSavePageView::CSavePageView(CSavePage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("元件类型")), 0, 0);
    for (int group = 0; group < 2; ++group) {
        grid->addWidget(new QLabel(group == 0 ? QStringLiteral("第一组") : QStringLiteral("第二组")), 0, 1 + group * 3, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("保存元件的起始位置")), 1, 1 + group * 3);
        grid->addWidget(new QLabel(QStringLiteral("保存元件的数目")), 1, 2 + group * 3);
    }
    // The rows as the page shows them: M, S, D, C, T.
    const std::pair<int, const char*> rows[] = {{CSavePage::CLASS_M, "M元件："}, {CSavePage::CLASS_S, "S元件："},
                                                {CSavePage::CLASS_D, "D元件："}, {CSavePage::CLASS_C, "C元件："},
                                                {CSavePage::CLASS_T, "T元件："}};
    int row = 2;
    for (const auto& [cls, label] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        for (int group = 0; group < 2; ++group) {
            for (int count = 0; count < 2; ++count) {
                const int field = CSavePage::Field(cls, group, count);
                m_edits[field] = DigitEdit(page.MaxLength(field), this);
                m_edits[field]->setEnabled(page.FieldEnabled(field));
                grid->addWidget(m_edits[field], row, 1 + group * 3 + count);
            }
            auto* clear = new QPushButton(QStringLiteral("清除"), this);
            clear->setEnabled(page.FieldEnabled(CSavePage::Field(cls, group, 0)));
            grid->addWidget(clear, row, 3 + group * 3);
            m_clears[cls * 2 + group] = clear;
            connect(clear, &QPushButton::clicked, this, [this, c = cls, group] {
                Push();
                m_page.Clear(c, group);
                Pull();
                m_edits[CSavePage::Field(c, group, 0)]->setFocus();
            });
        }
        ++row;
    }
    m_pDefaults = MakeDefaultsButton(page);
    layout->addWidget(m_pDefaults, 0, Qt::AlignRight);
    layout->addWidget(MakeDownloadNote());
}

void CSavePageView::Pull()
{
    for (int field = 0; field < 20; ++field)
        m_edits[field]->setText(QString::fromStdString(m_page.Text(field)));
}

void CSavePageView::Push()
{
    for (int field = 0; field < 20; ++field)
        m_page.SetText(field, m_edits[field]->text().toStdString());
}

void CSavePageView::FocusField(int field)
{
    if (field >= 0 && field < 20)
        SelectAll(m_edits[field]);
}
