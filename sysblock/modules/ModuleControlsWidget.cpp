#include "sysblock/modules/ModuleControlsWidget.h"

#include "docview/EditorHost.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CModuleControlsWidget::CModuleControlsWidget(CModuleDlg& dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg)
{
    auto* layout = new QVBoxLayout(this);
    for (const auto& [caption, ids] : dlg.Areas()) {
        auto* box = new QGroupBox(QString::fromStdString(caption), this);
        auto* form = new QFormLayout(box);
        auto* buttons = new QHBoxLayout;
        for (int id : ids) {
            const structModuleControl& c = dlg.Control(id);
            switch (c.eKind) {
            case MCTRL_STATIC: {
                auto* label = new QLabel(box);
                m_labels[id] = label;
                m_widgets[id] = label;
                form->addRow(label);
                break;
            }
            case MCTRL_BUTTON: {
                auto* button = new QToolButton(box);
                const bool previous = buttons->count() == 0;
                button->setArrowType(previous ? Qt::LeftArrow : Qt::RightArrow);
                button->setToolTip(QString::fromStdString(c.strLabel));
                connect(button, &QToolButton::clicked, this, [this, id] { OnButton(id); });
                buttons->addWidget(button);
                m_widgets[id] = button;
                break;
            }
            case MCTRL_COMBO:
            case MCTRL_EDIT: {
                QWidget* field = nullptr;
                if (c.eKind == MCTRL_COMBO) {
                    auto* combo = new QComboBox(box);
                    connect(combo, &QComboBox::activated, this, [this, id] {
                        Push();
                        m_dlg.OnComboChanged(id);
                        Pull();
                    });
                    field = combo;
                } else {
                    auto* edit = new QLineEdit(box);
                    edit->installEventFilter(this);
                    field = edit;
                }
                auto* row = new QHBoxLayout;
                row->addWidget(field);
                if (!c.strUnit.empty())
                    row->addWidget(new QLabel(QString::fromStdString(c.strUnit), box));
                auto* label = new QLabel(QString::fromStdString((c.bDMark ? "D  " : "") + c.strLabel), box);
                form->addRow(label, row);
                m_labels[id] = label;
                m_widgets[id] = field;
                break;
            }
            }
        }
        if (buttons->count() > 0)
            form->addRow(buttons);
        else
            delete buttons;
        layout->addWidget(box);
    }
    for (const std::string& note : dlg.Notes()) {
        auto* label = new QLabel(QString::fromStdString(note), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    Pull();
}

QLineEdit* CModuleControlsWidget::Edit(int id) const
{
    auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : qobject_cast<QLineEdit*>(it->second);
}

QComboBox* CModuleControlsWidget::Combo(int id) const
{
    auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : qobject_cast<QComboBox*>(it->second);
}

QToolButton* CModuleControlsWidget::Button(int id) const
{
    auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : qobject_cast<QToolButton*>(it->second);
}

QLabel* CModuleControlsWidget::Label(int id) const
{
    auto it = m_labels.find(id);
    return it == m_labels.end() ? nullptr : it->second;
}

void CModuleControlsWidget::Push()
{
    for (const auto& [id, widget] : m_widgets) {
        structModuleControl& c = m_dlg.Control(id);
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !c.bReadOnly)
            c.strText = edit->text().toStdString();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            c.nSelected = combo->currentIndex();
    }
}

void CModuleControlsWidget::Pull()
{
    for (const auto& [id, widget] : m_widgets) {
        const structModuleControl& c = m_dlg.Control(id);
        widget->setEnabled(c.bEnabled);
        widget->setVisible(c.bVisible);
        if (QLabel* label = Label(id); label && label != widget) {
            label->setVisible(c.bVisible);
            label->setText(QString::fromStdString((c.bDMark ? "D  " : "") + c.strLabel));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setMaxLength(c.nLimit > 0 ? c.nLimit : 32767);
            edit->setReadOnly(c.bReadOnly);
            if (edit->text().toStdString() != c.strText)
                edit->setText(QString::fromStdString(c.strText));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (combo->count() != static_cast<int>(c.items.size())) {
                combo->clear();
                for (const auto& [data, text] : c.items)
                    combo->addItem(QString::fromStdString(text), data);
            }
            combo->setCurrentIndex(c.nSelected);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(QString::fromStdString(c.strText));
        }
    }
}

void CModuleControlsWidget::FocusField(int id)
{
    if (QLineEdit* edit = Edit(id)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void CModuleControlsWidget::ShowError(const structPageError& error, CModuleControlsWidget* controls)
{
    platform::IPrompter& prompter = g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
    prompter.Message(error.Text(), platform::EnumPromptIcon::Warning);
    if (controls)
        controls->FocusField(error.nField);
}

void CModuleControlsWidget::OnButton(int id)
{
    Push();
    const CModuleDlg::Error error = m_dlg.OnButton(id);
    Pull();
    if (error) {
        ShowError(*error, this);
        return;
    }
    // The pressed button became disabled: the focus goes to the other one.
    if (QToolButton* pressed = Button(id); pressed && !pressed->isEnabled())
        for (const CModuleDlg::structSection& section : m_dlg.Sections())
            if (id == section.nPrevId || id == section.nNextId)
                if (QToolButton* other = Button(id == section.nPrevId ? section.nNextId : section.nPrevId))
                    other->setFocus();
}

bool CModuleControlsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)
        for (const auto& [id, widget] : m_widgets)
            if (widget == watched && (event->type() == QEvent::FocusOut) != m_dlg.Control(id).bReadOnly) {
                Push();
                m_dlg.OnFieldLeft(id);
                Pull();
                break;
            }
    return QWidget::eventFilter(watched, event);
}
