#include "LadderEditCommDlg.h"

#include "LadderDialogButtons.h"
#include "LadderDoc.h"

#include "docview/EditorHost.h"
#include "docview/MDIDocBase.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "model/VarTable.h"
#include "project/ProjCenter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned k_nMsgNothing = 63256;

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

CLadderEditCommDlg::CLadderEditCommDlg(const std::vector<std::string>& operands,
                                       const std::vector<uint16_t>& constFlags, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("全局变量添加或更改"));
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    m_pList = dc ? dc->GetGVTList() : nullptr;
    if (!m_pList) return;
    auto* grid = new QGridLayout;
    const char* headings[] = {"元件", "变量名称", "变量注释", "添加至变量表"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c);
    const std::vector<std::string> tables = CLadderVarComm::TableNames(*m_pList);
    int r = 1;
    for (const CLadderVarComm::structRow& row : CLadderVarComm::BuildRows(operands, constFlags, *m_pList)) {
        structRowControls c{new QLabel(q(row.strElement), this), new QLineEdit(q(row.strName), this),
                            new QLineEdit(q(row.strComment), this), new QComboBox(this)};
        c.pName->setMaxLength(16);
        c.pComment->setMaxLength(40);
        c.pName->setEnabled(row.bNameEditable);
        for (const std::string& t : tables) c.pTable->addItem(q(t));
        c.pTable->setCurrentIndex(c.pTable->findText(q(row.strTable)));
        c.pTable->setEnabled(row.bTableEditable);
        grid->addWidget(c.pElement, r, 0);
        grid->addWidget(c.pName, r, 1);
        grid->addWidget(c.pComment, r, 2);
        grid->addWidget(c.pTable, r, 3);
        m_rows.push_back(c);
        ++r;
    }
    QDialogButtonBox* buttons = g_fLadderOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    if (!m_rows.empty()) m_rows.front().pName->setFocus();
}

int CLadderEditCommDlg::exec()
{
    if (m_rows.empty()) {
        CLadderDoc::ShowMessage(k_nMsgNothing);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CLadderEditCommDlg::accept()
{
    if (!m_pList) return;
    IEditorHost* host = g_fEditorHost();
    // The table file, and its open editor given the chance to save first.
    std::string path;
    if (CProjCenter* pc = host ? host->ProjectCenter() : nullptr)
        for (const structFileProp& f : pc->GetFileList())
            if (f.FileType == k_nFileGVT) {
                path = pc->GetFilePath(f);
                if (CMDIDocBase* open = host->FindOpenDocument(f.nFileID)) open->SaveModified();
                break;
            }
    std::vector<CLadderVarComm::structRow> rows;
    for (const structRowControls& c : m_rows)
        rows.push_back({c.pElement->text().toStdString(), c.pName->text().toStdString(),
                        c.pComment->text().toStdString(), c.pTable->currentText().toStdString(),
                        c.pName->isEnabled(), c.pTable->isEnabled()});
    const auto isKeyword = [host](const std::string& word) { return host && host->IsKeyword(word); };
    const CLadderVarComm::structOutcome outcome = CLadderVarComm::Enter(rows, *m_pList, isKeyword);
    if (!outcome.bOk) {
        const structRowControls& c = m_rows[static_cast<size_t>(outcome.nRow)];
        (outcome.bTableMissing ? static_cast<QWidget*>(c.pTable) : c.pName)->setFocus();
        CLadderDoc::ShowText(outcome.strMessage);
        return;
    }
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    // A project open read-only keeps the table for its next save (under a new name).
    if (dc && !g_fIsProjectWritable()) dc->SetModifyFlag(true);
    else if (dc && !path.empty() && !dc->SaveGVTTable(path)) CLadderDoc::ShowText(dc->GetLastError());
    QDialog::accept();
}
