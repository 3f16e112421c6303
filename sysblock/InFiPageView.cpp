/*
 * Lays out both groups and moves their text between the controls and the page. Each group gets an
 * edit and a list whatever the kind, and visibility alone picks the one in use, so Pull can fill
 * both without testing the kind.
 */
#include "sysblock/InFiPageView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CInFiPageView::CInFiPageView(CInFiPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* grid = new QGridLayout(this);
    const bool known = page.Kind() >= 1 && page.Kind() <= 4;
    for (int field : {CInFiPage::FIELD_GROUP1, CInFiPage::FIELD_GROUP2}) {
        auto* label = new QLabel(field == 0 ? QStringLiteral("第一组滤波常数") : QStringLiteral("第二组滤波常数"), this);
        m_edits[field] = DigitEdit(2, this);
        m_lists[field] = new QComboBox(this);
        // Both groups share the same entries; for edit kinds and unknown kinds the list stays
        // empty.
        for (const std::string& entry : page.Entries())
            m_lists[field]->addItem(QString::fromStdString(entry));
        auto* unit = new QLabel(QStringLiteral("ms"), this);
        grid->addWidget(label, field, 0);
        grid->addWidget(m_edits[field], field, 1);
        grid->addWidget(m_lists[field], field, 2);
        grid->addWidget(unit, field, 3);
        // An unknown kind shows every control, empty.
        m_edits[field]->setVisible(!known || (page.GroupUsed(field) && !page.IsList()));
        m_lists[field]->setVisible(!known || (page.GroupUsed(field) && page.IsList()));
        label->setVisible(!known || page.GroupUsed(field));
        unit->setVisible(!known || page.GroupUsed(field));
    }
    m_pDefaults = MakeDefaultsButton(page);
    grid->addWidget(m_pDefaults, 2, 3);
    grid->addWidget(MakeDownloadNote(), 3, 0, 1, 4);
}

void CInFiPageView::Pull()
{
    for (int field : {CInFiPage::FIELD_GROUP1, CInFiPage::FIELD_GROUP2}) {
        const QString text = QString::fromStdString(m_page.Text(field));
        m_edits[field]->setText(text);
        // findText gives -1 when the text is no entry, which leaves the list with nothing selected
        // rather than a wrong constant.
        m_lists[field]->setCurrentIndex(m_lists[field]->findText(text, Qt::MatchExactly));
    }
}

void CInFiPageView::Push()
{
    for (int field : {CInFiPage::FIELD_GROUP1, CInFiPage::FIELD_GROUP2}) {
        // The page's text for an unused group is left alone, since its controls hold no user
        // input.
        if (!m_page.GroupUsed(field))
            continue;
        m_page.SetText(field, m_page.IsList() ? m_lists[field]->currentText().toStdString()
                                              : m_edits[field]->text().toStdString());
    }
}

void CInFiPageView::FocusField(int field)
{
    // Keeps an error without a field, or with any other number, from indexing outside the
    // two-element arrays.
    if (field < 0 || field > 1)
        return;
    if (m_page.IsList())
        m_lists[field]->setFocus();
    else
        SelectAll(m_edits[field]);
}
