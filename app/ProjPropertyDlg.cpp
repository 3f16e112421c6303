/*
 * Copies the values of a CProjProperty into widgets, and back again when OK is pressed. The
 * constructor initialises the logic and builds the form from what it then holds. While the dialog
 * is open, only name edits and the folder button reach the logic, which works out the folder text
 * to show. The other fields are handed over in accept(), which closes the dialog or moves the
 * focus to the control the logic refused.
 */
#include "ProjPropertyDlg.h"

#include "ProjProperty.h"

#include "platform/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps only a reference to the logic, which must outlive the dialog; callers read the results
// from it afterwards.
CProjPropertyDlg::CProjPropertyDlg(CProjProperty& logic, QWidget* parent) : QDialog(parent), m_logic(logic)
{
    setObjectName("ProjPropertyDlg");
    // Must come before the widgets are built, since the lists, selections and folder below are
    // read from the logic once.
    m_logic.OnInitDialog();
    setWindowTitle(QString::fromStdString(m_logic.Title()));
    // A new project from a foreign program shows the file it imports and the
    // project it makes in two groups; the other modes show one plain form.
    QFormLayout* form = nullptr;
    QFormLayout* fileForm = nullptr;
    QVBoxLayout* groups = nullptr;
    if (m_logic.ForeignMode()) {
        groups = new QVBoxLayout(this);
        auto* fileGroup = new QGroupBox("导入文件信息", this);
        fileGroup->setObjectName("ImportFileGroup");
        fileForm = new QFormLayout(fileGroup);
        auto* projectGroup = new QGroupBox("生成工程信息", this);
        projectGroup->setObjectName("NewProjectGroup");
        form = new QFormLayout(projectGroup);
        groups->addWidget(fileGroup);
        groups->addWidget(projectGroup);
    } else {
        form = new QFormLayout(this);
    }
    m_pName = new QLineEdit(QString::fromStdString(m_logic.m_strName));
    m_pName->setMaxLength(128);
    m_pName->setEnabled(m_logic.NameEnabled());
    m_pFolder = new QLineEdit(QString::fromStdString(m_logic.m_strFolder));
    // The path changes only through the name field and the folder button, so it always matches
    // what the logic holds.
    m_pFolder->setReadOnly(true);
    m_pFolderButton = new QPushButton("…");
    m_pFolderButton->setEnabled(m_logic.NameEnabled());
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_pFolder, 1);
    folderRow->addWidget(m_pFolderButton);
    m_pModels = new QComboBox;
    for (const std::string& model : m_logic.ModelNames()) m_pModels->addItem(QString::fromStdString(model));
    // Needed even for -1: a combo box selects its first item when filled, and this clears it again
    // so that OnOK can ask for a model.
    m_pModels->setCurrentIndex(m_logic.m_nModelSel);
    m_pModels->setEnabled(m_logic.ModelListEnabled());
    m_pEditors = new QComboBox(this); // owned even where the form leaves it out (a foreign import)
    for (const std::string& editor : m_logic.EditorNames()) m_pEditors->addItem(QString::fromStdString(editor));
    m_pEditors->setCurrentIndex(m_logic.m_nDefaultEditor);
    // Follows the model list, so an upload project has both choices locked.
    m_pEditors->setEnabled(m_logic.ModelListEnabled());
    m_pDescription = new QLineEdit(QString::fromStdString(m_logic.m_strDescription));
    m_pDescription->setMaxLength(128);
    if (m_logic.ForeignMode()) {
        m_pForeignFile = new QLineEdit(QString::fromStdString(m_logic.m_strForeignFile));
        auto* fileButton = new QPushButton("…");
        fileButton->setObjectName("ForeignFileButton");
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(m_pForeignFile, 1);
        fileRow->addWidget(fileButton);
        fileForm->addRow("文件名：", fileRow);
        connect(fileButton, &QPushButton::clicked, this, [this] {
            std::string path;
            const std::vector<platform::structFileFilter> filters = {{"wpg文件", "*.wpg"}};
            // A cancelled file choice keeps the text already in the field.
            if (platform::g_fPrompter().OpenFile(std::string(), filters, "", path) && !path.empty())
                m_pForeignFile->setText(QString::fromStdString(path));
        });
    }
    form->addRow("工程名：", m_pName);
    form->addRow("保存路径：", folderRow);
    form->addRow("PLC类型：", m_pModels);
    if (!m_logic.ForeignMode()) {
        form->addRow("默认编辑器：", m_pEditors);
    } else {
        // It is a child of the dialog but in no layout, so it would otherwise appear on top of the
        // other controls. Its index still counts, because accept() reads it back.
        m_pEditors->hide();
    }
    form->addRow("工程描述：", m_pDescription);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    if (groups) groups->addWidget(buttons);
    else form->addRow(buttons);
    // QDialog::accept is virtual, so OK arrives in the override below and its checks run before
    // anything closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires for the user's typing only, not for setText.
    connect(m_pName, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic.OnChangeName(text.toStdString());
        m_pFolder->setText(QString::fromStdString(m_logic.m_strFolder));
        // Shows the end of a long path, where the typed name appears.
        m_pFolder->setCursorPosition(m_pFolder->text().size());
    });
    connect(m_pFolderButton, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), QString::fromStdString(m_logic.m_strBaseFolder));
        // An empty result means the choice was cancelled; the folder stays.
        if (folder.isEmpty()) return;
        m_logic.OnFolderChosen(folder.toStdString());
        m_pFolder->setText(QString::fromStdString(m_logic.m_strFolder));
    });
}

// The folder is not copied back, because the logic already holds it. When OnOK refuses, the base
// accept() is not called, so the dialog stays open with the user's input.
void CProjPropertyDlg::accept()
{
    m_logic.m_strName = m_pName->text().toStdString();
    m_logic.m_nModelSel = m_pModels->currentIndex();
    m_logic.m_nDefaultEditor = m_pEditors->currentIndex();
    m_logic.m_strDescription = m_pDescription->text().toStdString();
    // The field exists only in foreign mode and is null otherwise.
    if (m_pForeignFile) m_logic.m_strForeignFile = m_pForeignFile->text().toStdString();
    if (m_logic.OnOK()) {
        QDialog::accept();
        return;
    }
    switch (m_logic.Focus()) {
    // Selects the whole name so that typing replaces the refused one.
    case CProjProperty::EnumFocus::Name: m_pName->setFocus(); m_pName->selectAll(); break;
    case CProjProperty::EnumFocus::FolderButton: m_pFolderButton->setFocus(); break;
    case CProjProperty::EnumFocus::ModelList: m_pModels->setFocus(); break;
    case CProjProperty::EnumFocus::EditorList: m_pEditors->setFocus(); break;
    case CProjProperty::EnumFocus::ForeignFile:
        if (m_pForeignFile) m_pForeignFile->setFocus();
        break;
    // Reached when a refusal names no control, such as a model change the user declined; the focus
    // stays where it is.
    default: break;
    }
}
