/*
 * Asks the user for the options of a project-wide find or replace, starts the run and puts its
 * results on the find page of the error center. The constructor fills the controls from the stored
 * options, and takeValues reads them back into one structure when Run starts. Run checks and
 * stores that structure, passes it to CProjectFind and shows the outcome through showPlace and
 * showLine. What concerns the open project, such as its paths, saving and reloading, goes through
 * the callbacks in m_services, each of which may be left unset.
 */
#include "ProjectFindDlg.h"

#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CProjectFindDlg::CProjectFindDlg(bool bReplace, structProjectFindServices services, QWidget* parent)
    : QDialog(parent), m_bReplace(bReplace), m_services(std::move(services))
{
    setWindowTitle(QString::fromUtf8(bReplace ? "工程内替换" : "工程内查找"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QString::fromUtf8("查找内容：")), 0, 0);
    m_pFind = new QLineEdit;
    fields->addWidget(m_pFind, 0, 1);
    if (bReplace) {
        fields->addWidget(new QLabel(QString::fromUtf8("替换为：")), 1, 0);
        // Made only for a replace dialog, which is why the other methods test m_pReplace before
        // using it.
        m_pReplace = new QLineEdit;
        fields->addWidget(m_pReplace, 1, 1);
    }
    layout->addLayout(fields);
    m_pWord = new QCheckBox(QString::fromUtf8("全字匹配"));
    m_pCase = new QCheckBox(QString::fromUtf8("区分大小写"));
    layout->addWidget(m_pWord);
    layout->addWidget(m_pCase);

    auto* scopeBox = new QGroupBox(QString::fromUtf8("查找范围"));
    auto* scopeLayout = new QVBoxLayout(scopeBox);
    m_pScope = new QButtonGroup(this);
    const char* scopes[] = {"所有程序", "已打开的程序", "当前程序"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(scopes[i]));
        // The button id is the scope value itself: 0, 1 and 2 match EnumProjectFindScope, so the
        // order of the labels must follow the enum.
        m_pScope->addButton(radio, i);
        scopeLayout->addWidget(radio);
    }
    layout->addWidget(scopeBox);
    auto* kindBox = new QGroupBox(QString::fromUtf8("程序类型"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    const char* kinds[] = {"指令列表", "梯形图", "顺序功能图"};
    // The order is fixed by position: index 0 is instruction lists, 1 ladder and 2 SFC, both where
    // the stored options are loaded and in takeValues.
    for (int i = 0; i < 3; ++i) {
        m_pKinds[i] = new QCheckBox(QString::fromUtf8(kinds[i]));
        kindLayout->addWidget(m_pKinds[i]);
    }
    layout->addWidget(kindBox);
    if (bReplace) {
        layout->addWidget(new QLabel(QString::fromUtf8("严重警告:")));
        auto* warning = new QLabel(QString::fromUtf8(
            "    替换时不校验指令是否正确,替换后可能导致工程编译不能通过(比如步进符的替换、不同类型的元件之间的替换等等),请慎重使用！"));
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    auto* buttons = new QDialogButtonBox;
    QPushButton* run = buttons->addButton(QString::fromUtf8(bReplace ? "全部替换" : "查找"), QDialogButtonBox::AcceptRole);
    run->setDefault(true);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // The dialog closes only when Run went through; after a refused input or a failed save it
    // stays open with the entries kept.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Run()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // idClicked reports the user's clicks and not setChecked, so the call SetScope makes on a
    // button does not lead back here.
    connect(m_pScope, &QButtonGroup::idClicked, this, [this](int id) { SetScope(id); });

    // The stored options; the replace text is never stored.
    structProjectFindOptions options;
    CProjectFind::LoadSettings(CResourceCenter::m_pSimpleDatas, options);
    m_pFind->setText(QString::fromStdString(options.strFind));
    m_pCase->setChecked(options.bMatchCase != 0);
    m_pWord->setChecked(options.bWholeWord != 0);
    m_pKinds[0]->setChecked(options.bFindInIL != 0);
    m_pKinds[1]->setChecked(options.bFindInLD != 0);
    m_pKinds[2]->setChecked(options.bFindInSFC != 0);
    // Goes through SetScope instead of checking the button directly, so the kind boxes start out
    // enabled or disabled to suit the stored scope.
    SetScope(options.nScope);
}

// The kind boxes are only disabled, not cleared, so their checks return when another scope is
// picked, and takeValues still reads them meanwhile.
void CProjectFindDlg::SetScope(int scope)
{
    if (QAbstractButton* button = m_pScope->button(scope)) button->setChecked(true);
    // The current program is searched whatever its kind.
    for (QCheckBox* box : m_pKinds) box->setEnabled(scope != PROJECT_FIND_CURRENT);
}

// A button group without a checked button reports -1, which is taken as scope 0, all programs.
int CProjectFindDlg::Scope() const { return m_pScope->checkedId() < 0 ? 0 : m_pScope->checkedId(); }

structProjectFindOptions CProjectFindDlg::takeValues() const
{
    structProjectFindOptions o;
    o.strFind = m_pFind->text().toStdString();
    if (m_pReplace) o.strReplace = m_pReplace->text().toStdString();
    o.bMatchCase = m_pCase->isChecked();
    o.bWholeWord = m_pWord->isChecked();
    o.bFindInIL = m_pKinds[0]->isChecked();
    o.bFindInLD = m_pKinds[1]->isChecked();
    o.bFindInSFC = m_pKinds[2]->isChecked();
    o.nScope = Scope();
    return o;
}

void CProjectFindDlg::showLine(const std::string& text)
{
    auto* record = new structErrorMessage;
    record->nDisplayPage = ERROR_PAGE_FIND;
    record->strMessage = text;
    CErrorCenter::AddMessage(record);
}

void CProjectFindDlg::showPlace(const structProjectFindPlace& found)
{
    const structFindPlace& at = found.place;
    std::string name = m_services.fnProgramName ? m_services.fnProgramName(found.strPath) : std::string();
    // Without a name from the service the file name serves: "p/main.il" gives "main.il". For a
    // path without a slash, npos + 1 wraps to 0 and the whole path is kept.
    if (name.empty()) name = found.strPath.substr(found.strPath.find_last_of("/\\") + 1);
    auto* record = new structErrorMessage;
    record->nDisplayPage = ERROR_PAGE_FIND;
    record->strFile = found.strPath;
    record->strMessage = CProjectFind::PlaceLine(name, at);
    record->nILLine = at.nLine;
    record->nLDRow = at.nLDRow;
    record->nLDCol = at.nLDCol;
    record->nSFCRow = at.nSFCRow;
    record->nSFCCol = at.nSFCCol;
    // Tests the fields in the same order as PlaceLine, so the position kind of the record agrees
    // with the text of its line.
    if (at.nLine >= 0) record->nPosKind = ERROR_POS_IL;
    else if (at.nSFCRow < 0) record->nPosKind = ERROR_POS_LD;
    else record->nPosKind = at.nLDRow < 0 ? ERROR_POS_SFC : ERROR_POS_LD_IN_SFC;
    CErrorCenter::AddMessage(record);
}

// Returns false when the input is refused or saving fails, and in both cases the earlier results
// on the find page stay. Finding nothing still counts as a completed run.
bool CProjectFindDlg::Run()
{
    structProjectFindOptions o = takeValues();
    const int refusal = m_bReplace ? CProjectFind::CheckReplaceInput(o) : CProjectFind::CheckFindInput(o);
    if (refusal) {
        if (refusal == 62939) m_pFind->setFocus();
        if (refusal == 62267 && m_pReplace) m_pReplace->setFocus();
        platform::g_fPrompter().Message(g_fLoadString(static_cast<unsigned>(refusal)), platform::EnumPromptIcon::Warning);
        return false;
    }
    // Stored only after the checks, which for a replace run have trimmed the search text, and
    // before the save, so the options are kept even when the save stops the run.
    CProjectFind::StoreSettings(CResourceCenter::m_pSimpleDatas, o);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run reads the files and not the editors, so this has to come before the search. Leaving
    // early must also restore the cursor, as the override otherwise stays on the application.
    if (m_services.fnSaveAll && !m_services.fnSaveAll()) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    CErrorCenter::ClearMessage(ERROR_PAGE_FIND);
    showLine(CProjectFind::StartLine(m_bReplace, o.strFind));
    const std::vector<std::string> paths = m_services.fnProgramPaths ? m_services.fnProgramPaths(o.nScope) : std::vector<std::string>{};
    // No write callback is passed, so a changed program is written by its data object's SaveFile.
    m_result = m_bReplace ? CProjectFind::Replace(paths, o) : CProjectFind::Find(paths, o);
    // Follows the replacement because the files may just have changed beneath the open programs; a
    // find run changes none and skips it.
    if (m_bReplace && m_services.fnReloadOpenPrograms) m_services.fnReloadOpenPrograms();
    // Filled by find runs only, while the failures below come from replace runs only, so at most
    // one of these two loops adds lines.
    for (const structProjectFindPlace& found : m_result.vecPlaces) showPlace(found);
    for (const std::string& line : CProjectFind::FailureLines(m_result)) showLine(line);
    showLine(CProjectFind::SummaryLine(m_bReplace, o.strFind, m_result));
    QApplication::restoreOverrideCursor();
    return true;
}
