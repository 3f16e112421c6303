#include "wizards/pos/POSWizardDlg.h"

#include "wizards/guide/GuideDWords.h"
#include "wizards/pos/DXFImportDlg.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/GraphicShow.h"
#include "wizards/pos/ImportSpeedDlg.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/POSPath.h"
#include "wizards/pos/POSStrings.h"
#include "wizards/pos/SegmentTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

using pos::Ask;
using pos::EnumAsk;

CPOSWizardDlg::CPOSWizardDlg(structPOSGuideData& config, const structGuideContext& context, int mode, QWidget* parent)
    : QDialog(parent), m_config(config), m_context(context), m_nMode(mode), m_step(config, [this] { drawSteps(); }), m_table(config)
{
    setObjectName("POSWizard");
    setWindowTitle(qs(g_fPOSString(mode == 1 ? 10032 : 10033)));
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QStackedWidget(this);
    m_pPages->addWidget(buildSettings());
    m_pPages->addWidget(buildStep());
    m_pPages->addWidget(buildTable());
    m_pPages->addWidget(buildName());
    m_pPages->addWidget(buildSummary());
    layout->addWidget(m_pPages, 1);
    auto* buttons = new QHBoxLayout;
    m_pPrevious = new QPushButton(qs(g_fPOSString(40028)), this);
    m_pNext = new QPushButton(qs(g_fPOSString(37)), this);
    m_pEnd = new QPushButton(qs(g_fPOSString(40029)), this);
    auto* cancel = new QPushButton(qs(g_fPOSString(40030)), this);
    buttons->addStretch(1);
    for (QPushButton* b : {m_pPrevious, m_pNext, m_pEnd, cancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_pPrevious, &QPushButton::clicked, this, &CPOSWizardDlg::OnPrevious);
    connect(m_pNext, &QPushButton::clicked, this, &CPOSWizardDlg::OnNext);
    connect(m_pEnd, &QPushButton::clicked, this, &CPOSWizardDlg::OnEnd);
    connect(cancel, &QPushButton::clicked, this, &CPOSWizardDlg::reject);
    show(k_nSettings);
}

QWidget* CPOSWizardDlg::buildSettings()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto* intro = new QLabel(qs(g_fPOSString(40034)), page);
    intro->setWordWrap(true);
    form->addRow(intro);
    m_pStartD = new QLineEdit(QString::number(m_nMode == 1 ? m_config.nStartD : 2000), page);
    m_pStartD->setMaxLength(4);
    // The start element: a "D" before the number.
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel("D", page));
    startRow->addWidget(m_pStartD, 1);
    form->addRow(qs(g_fPOSString(40037)), startRow);
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(startRow))) label->setBuddy(m_pStartD);
    m_pActionMode = new QComboBox(page);
    m_pActionMode->addItems({qs(g_fPOSString(10045)), qs(g_fPOSString(10046))});
    m_pPulseMode = new QComboBox(page);
    m_pPulseMode->addItems({qs(g_fPOSString(32)), qs(g_fPOSString(31))});
    if (m_nMode == 1) {
        m_pActionMode->setCurrentIndex(m_config.nActionMode == 1 ? 1 : 0);
        m_pPulseMode->setCurrentIndex(m_config.nPulseMode == 1 ? 1 : 0);
    }
    form->addRow(qs(g_fPOSString(40038)), m_pActionMode);
    form->addRow(qs(g_fPOSString(40039)), m_pPulseMode);
    const int selection[4] = {pos::EntryOfXPulsePort(m_config.nXPulsePort), m_config.nXDirPort, m_config.nYPulsePort,
                              m_config.nYDirPort};
    for (int i = 0; i < 4; ++i) {
        m_pPorts[i] = new QComboBox(page);
        if (i == 0)
            m_pPorts[i]->addItems({"Y0", "Y4", "Y5", "Y6", "Y7"});
        else
            for (int y = 0; y < 8; ++y) m_pPorts[i]->addItem(QString("Y%1").arg(y));
        m_pPorts[i]->setCurrentIndex(std::clamp(selection[i], 0, m_pPorts[i]->count() - 1));
        form->addRow(qs(g_fPOSString(10047 + i)), m_pPorts[i]);
    }
    auto* method = new QGroupBox(qs(g_fPOSString(40040)), page);
    auto* methods = new QHBoxLayout(method);
    auto* step = new QRadioButton(qs(g_fPOSString(40026)), method);
    m_pTableInput = new QRadioButton(qs(g_fPOSString(40027)), method);
    step->setChecked(true);
    methods->addWidget(step);
    methods->addWidget(m_pTableInput);
    form->addRow(method);
    return page;
}

QWidget* CPOSWizardDlg::buildStep()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    m_pStepType = new QComboBox(page);
    m_pStepType->addItems({qs(g_fPOSString(30)), qs(g_fPOSString(28)), qs(g_fPOSString(29))});
    m_pCenterMode = new QComboBox(page);
    m_pCenterMode->addItems({qs(g_fPOSString(35)), qs(g_fPOSString(34))});
    form->addRow(qs(g_fPOSString(40020)), m_pStepType);
    form->addRow(qs(g_fPOSString(40021)), m_pCenterMode);
    // The fields' labels are their label controls' texts (the checks name a field by them).
    const int labels[7] = {1056, 1057, 1055, 1059, 1061, 1050, 1051};
    for (int i = 0; i < 7; ++i) {
        m_pStepFields[i] = new QLineEdit(page);
        form->addRow(qs(g_fPOSString(labels[i])), m_pStepFields[i]);
    }
    m_pCurrentLabel = new QLabel(page);
    m_pTotalLabel = new QLabel(page);
    form->addRow(qs(g_fPOSString(40022)), m_pCurrentLabel);
    form->addRow(qs(g_fPOSString(40023)), m_pTotalLabel);
    auto* remove = new QPushButton(qs(g_fPOSString(40024)), page);
    auto* display = new QPushButton(qs(g_fPOSString(40025)), page);
    form->addRow(remove, display);
    row->addLayout(form);
    m_pGraphic = new CGraphicShow(page);
    row->addWidget(m_pGraphic, 1);
    connect(m_pStepType, &QComboBox::currentIndexChanged, this, [this](int index) {
        const bool arc = index > 0;
        m_pCenterMode->setEnabled(arc);
        m_pStepFields[5]->setEnabled(arc);
        m_pStepFields[6]->setEnabled(arc);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        m_step.Delete();
        stepToWidgets();
    });
    connect(display, &QPushButton::clicked, this, [this] {
        widgetsToStep();
        m_step.Display();
        stepToWidgets();
    });
    return page;
}

QWidget* CPOSWizardDlg::buildTable()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_pTable = new CSegmentTable(m_table, page);
    m_pTable->SetEditRule([this](int row, int column) { return m_table.CanEdit(row, column); });
    m_pTable->SetList(pos::k_cTableType, qs(g_fPOSString(23)).split('|'),
                      [this](int row, const std::string& type) { m_table.ChooseType(row, type); });
    m_pTable->SetList(pos::k_cTableCenterMode, qs(g_fPOSString(25)).split('|'));
    const int widths[4] = {40, 120, 130, 150};
    for (int c = 0; c < 4; ++c) m_pTable->setColumnWidth(c, widths[c]);
    m_pTable->Push();
    layout->addWidget(m_pTable, 1);
    auto* rows = new QHBoxLayout;
    auto* load = new QPushButton(qs(g_fPOSString(40019)), page);
    rows->addStretch(1);
    rows->addWidget(load);
    layout->addLayout(rows);
    connect(m_pTable, &CSegmentTable::MenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = BuildTableMenu();
        menu->exec(at);
        menu->deleteLater();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), qs(g_fPOSString(40044)), nullptr,
                                                          QFileDialog::ReadOnly);
        if (!path.isEmpty()) ImportDrawing(path.toStdString());
    });
    return page;
}

QTableWidget* CPOSWizardDlg::Table() const { return m_pTable; }

QMenu* CPOSWizardDlg::BuildTableMenu()
{
    m_pTable->Pull();
    const pos::structTableMenuStates states = m_table.MenuStates();
    auto* menu = new QMenu(this);
    auto add = &CSegmentTable::AddItem;
    auto command = [this](bool (pos::CSetTableLogic::*fn)()) {
        return [this, fn] { m_pTable->Run([this, fn] { (m_table.*fn)(); }); };
    };
    add(menu, 40017, true, command(&pos::CSetTableLogic::InsertSection));
    add(menu, 40018, true, command(&pos::CSetTableLogic::AddEmptyRow));
    add(menu, 40007, states.bDelete, command(&pos::CSetTableLogic::DeleteRow));
    QMenu* display = menu->addMenu(qs(g_fPOSString(40014)));
    add(display, 40015, states.bDisplay, [this] { m_pTable->DisplayRows(true); });
    add(display, 40016, states.bDisplay, [this] { m_pTable->DisplayRows(false); });
    return menu;
}

QWidget* CPOSWizardDlg::buildName()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_pName = new QLineEdit(qs(m_nMode == 1 ? m_config.SubName : std::string("POS_EXE")), page);
    m_pName->setMaxLength(20);
    m_pName->setReadOnly(m_nMode == 1);
    auto* purpose = new QLabel(qs(g_fPOSString(40032)), page);
    purpose->setWordWrap(true);
    form->addRow(purpose);
    form->addRow(qs(g_fPOSString(40031)), m_pName);
    auto* note = new QLabel(qs(g_fPOSString(40033)), page);
    note->setWordWrap(true);
    form->addRow(note);
    return page;
}

QWidget* CPOSWizardDlg::buildSummary()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int id : {40035, 40036}) {
        auto* text = new QLabel(qs(g_fPOSString(id)), page);
        text->setWordWrap(true);
        layout->addWidget(text);
        if (id == 40035) {
            m_pSummary = new QListWidget(page);
            layout->addWidget(m_pSummary);
        }
    }
    return page;
}

void CPOSWizardDlg::show(int page)
{
    m_nCurrent = page;
    m_pPages->setCurrentIndex(page);
    m_pPrevious->setEnabled(page != k_nSettings);
    m_pEnd->setEnabled(page == k_nStep);
    if (page == k_nSummary) {
        m_pSummary->clear();
        m_pSummary->addItem(qs(g_fPOSFormat(22, m_config.SubName.c_str())));
    }
}

bool CPOSWizardDlg::leaveSettings()
{
    bool number = false;
    const int startD = m_pStartD->text().toInt(&number);
    const std::string refusal = pos::CheckStartD(number ? startD : -1, m_config);
    if (!refusal.empty()) {
        m_pStartD->setFocus();
        Ask(this, refusal);
        return false;
    }
    m_config.nStartD = startD;
    m_config.nPulseMode = static_cast<int16_t>(m_pPulseMode->currentIndex());
    m_config.nActionMode = static_cast<int16_t>(m_pActionMode->currentIndex());
    m_config.nXPulsePort = pos::XPulsePortOfEntry(m_pPorts[0]->currentIndex());
    m_config.nXDirPort = m_pPorts[1]->currentIndex();
    m_config.nYPulsePort = m_pPorts[2]->currentIndex();
    m_config.nYDirPort = m_pPorts[3]->currentIndex();
    return true;
}

bool CPOSWizardDlg::leaveName()
{
    if (m_nMode == 1) return true;
    const std::string name = m_pName->text().toStdString();
    const std::string refusal = pos::CheckSubprogramName(name, m_context.Captions);
    if (!refusal.empty()) {
        m_pName->setFocus();
        Ask(this, refusal);
        return false;
    }
    m_config.SubName = name;
    return true;
}

void CPOSWizardDlg::stepToWidgets()
{
    const pos::structStepInputs& in = m_step.Inputs();
    m_pStepType->setCurrentIndex(in.nType - 1);
    m_pCenterMode->setCurrentIndex(in.nCenterMode);
    const std::string* texts[7] = {&in.strStartSpeed, &in.strMaxSpeed, &in.strAccTime, &in.strEndX,
                                   &in.strEndY, &in.strCenterX, &in.strCenterY};
    for (int i = 0; i < 7; ++i) m_pStepFields[i]->setText(qs(*texts[i]));
    m_pCurrentLabel->setText(QString::number(m_step.Current()));
    m_pTotalLabel->setText(QString::number(m_step.Total()));
}

void CPOSWizardDlg::widgetsToStep()
{
    pos::structStepInputs& in = m_step.Inputs();
    in.nType = m_pStepType->currentIndex() + 1;
    in.nCenterMode = m_pCenterMode->currentIndex();
    std::string* texts[7] = {&in.strStartSpeed, &in.strMaxSpeed, &in.strAccTime, &in.strEndX,
                             &in.strEndY, &in.strCenterX, &in.strCenterY};
    for (int i = 0; i < 7; ++i) *texts[i] = m_pStepFields[i]->text().trimmed().toStdString();
}

void CPOSWizardDlg::drawSteps()
{
    // The stored segments chained one after another, as the axes run them.
    std::vector<pos::structPathSegment> segments;
    for (const auto& [key, s] : m_config.mapSteps)
        if (s) segments.push_back({s->nType, s->nType != 1 && s->nCenterMode == 1, std::nullopt, s->nEndX, s->nEndY,
                                   s->nCenterX, s->nCenterY});
    m_pGraphic->SetSegments(pos::ChainPath(segments, m_config.nActionMode != 1), m_step.Current());
}

void CPOSWizardDlg::LoadTable()
{
    m_pTable->Pull();
    m_table.Load();
    m_pTable->Push();
}

bool CPOSWizardDlg::StoreTable(bool quiet)
{
    m_pTable->Pull();
    const bool ok = m_table.Store(quiet);
    m_pTable->Push();
    return ok;
}

bool CPOSWizardDlg::ImportDrawing(const std::string& path)
{
    CDXFReader reader;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<structPOSGuideData> drawing = reader.ReadFile(path);
    QApplication::restoreOverrideCursor();
    if (!drawing) {
        Ask(this, g_fPOSFormat(10014, path.c_str()) + "\n" + reader.LastError());
        return false;
    }
    CDXFImportDlg review(*drawing, m_config.nActionMode, this, &reader);
    if (review.exec() != QDialog::Accepted) return false;
    // The drawing gives no speeds: asked once, the table's own rows proposing theirs.
    m_pTable->Pull();
    CImportSpeedDlg speeds(
        pos::ProposedSpeeds(m_table, pos::k_cTableAccTime, pos::k_cTableStartSpeed, pos::k_cTableMaxSpeed), this);
    if (speeds.exec() != QDialog::Accepted) return false;
    pos::GiveSpeeds(*drawing, speeds.Speeds());
    m_table.LoadFrom(*drawing);
    m_pTable->Push();
    // How the drawing became the path: the mode's coordinates and any lines put in.
    Ask(this, review.Logic().ImportNotice());
    return true;
}

void CPOSWizardDlg::OnNext()
{
    switch (m_nCurrent) {
    case k_nSettings:
        if (!leaveSettings()) return;
        m_nInputMode = m_pTableInput->isChecked() ? 2 : 1;
        if (m_nInputMode == 1) {
            show(k_nStep);
            m_step.Start();
            stepToWidgets();
        } else {
            show(k_nTable);
            LoadTable();
        }
        return;
    case k_nStep:
        widgetsToStep();
        m_step.Next();
        stepToWidgets();
        return;
    case k_nTable:
        if (StoreTable(false) && programFits()) show(k_nName);
        return;
    case k_nName:
        if (!leaveName()) return;
        show(k_nSummary);
        m_pNext->setText(qs(g_fPOSString(38)));
        return;
    default:
        if (blockMayBeWritten()) accept();
        return;
    }
}

bool CPOSWizardDlg::programFits()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string refusal = pos::CheckProgramSteps(m_config, m_context);
    QApplication::restoreOverrideCursor();
    if (refusal.empty()) return true;
    Ask(this, refusal);
    return false;
}

bool CPOSWizardDlg::blockMayBeWritten()
{
    const int last = pos::LastBlockWord(m_config);
    const std::vector<std::string> taken = g_fDWordsTaken(m_context, m_config.nStartD, last);
    if (taken.empty()) return true;
    return Ask(this, g_fPOSFormat(10111, m_config.nStartD, last, g_fDWordsTakenText(taken).c_str()), EnumAsk::YesNo) ==
           1;
}

void CPOSWizardDlg::OnPrevious()
{
    if (m_nCurrent == k_nSummary) m_pNext->setText(qs(g_fPOSString(37)));
    switch (m_nCurrent) {
    case k_nStep: {
        const int noted = m_step.Current();
        widgetsToStep();
        const bool ok = m_step.Previous();
        stepToWidgets();
        if (ok && noted == 1) show(k_nSettings);
        return;
    }
    case k_nTable:
        if (StoreTable(true)) show(k_nSettings);
        return;
    case k_nName: show(m_nInputMode == 1 ? k_nStep : k_nTable); return;
    case k_nSummary: show(k_nName); return;
    default: return;
    }
}

void CPOSWizardDlg::OnEnd()
{
    if (m_nCurrent != k_nStep) return;
    widgetsToStep();
    if (m_step.End() && programFits()) show(k_nName);
    stepToWidgets();
}

void CPOSWizardDlg::reject()
{
    if (Ask(this, g_fPOSString(18), EnumAsk::YesNo) == 1) QDialog::reject();
}
