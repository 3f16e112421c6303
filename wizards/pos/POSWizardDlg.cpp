#include "wizards/pos/POSWizardDlg.h"

#include "wizards/pos/DXFReader.h"
#include "wizards/pos/GraphicShow.h"
#include "wizards/pos/POSArcCheck.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSStrings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QStringList entries(int id) { return qs(g_fPOSString(id)).split('|', Qt::SkipEmptyParts); }

// Table columns.
enum { k_cNumber = 0, k_cType, k_cCenterMode, k_cAccTime, k_cStartSpeed, k_cMaxSpeed, k_cEndX, k_cEndY, k_cCenterX, k_cCenterY, k_nColumns };

} // namespace

using pos::Ask;
using pos::EnumAsk;

CPOSWizardDlg::CPOSWizardDlg(structPOSGuideData& config, const structGuideContext& context, int mode, QWidget* parent)
    : QDialog(parent), m_config(config), m_context(context), m_nMode(mode), m_step(config, [this] { drawSteps(); })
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
    m_pPrevious = new QPushButton("Previous", this);
    m_pNext = new QPushButton(qs(g_fPOSString(37)), this);
    m_pEnd = new QPushButton("逐步输入结束", this);
    auto* cancel = new QPushButton("Cancel", this);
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
    m_pStartD = new QLineEdit(QString::number(m_nMode == 1 ? m_config.nStartD : 2000), page);
    m_pStartD->setMaxLength(4);
    form->addRow("D", m_pStartD);
    m_pActionMode = new QComboBox(page);
    m_pActionMode->addItems({qs(g_fPOSString(10045)), qs(g_fPOSString(10046))});
    m_pPulseMode = new QComboBox(page);
    m_pPulseMode->addItems({qs(g_fPOSString(32)), qs(g_fPOSString(31))});
    if (m_nMode == 1) {
        m_pActionMode->setCurrentIndex(m_config.nActionMode == 1 ? 1 : 0);
        m_pPulseMode->setCurrentIndex(m_config.nPulseMode == 1 ? 1 : 0);
    }
    form->addRow(m_pActionMode);
    form->addRow(m_pPulseMode);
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
    auto* step = new QRadioButton("Step by step", page);
    m_pTableInput = new QRadioButton("Table", page);
    step->setChecked(true);
    form->addRow(step);
    form->addRow(m_pTableInput);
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
    form->addRow("Instruction type", m_pStepType);
    form->addRow("Circle center determining mode", m_pCenterMode);
    const char* labels[7] = {"Initial speed(Hz)", "Maximum speed(Hz)", "Acc./Dec. time (ms)", "End(X)", "End(Y)",
                             "Circle(X)", "Circle(Y)"};
    for (int i = 0; i < 7; ++i) {
        m_pStepFields[i] = new QLineEdit(page);
        form->addRow(labels[i], m_pStepFields[i]);
    }
    m_pCurrentLabel = new QLabel(page);
    m_pTotalLabel = new QLabel(page);
    form->addRow("Current section No.", m_pCurrentLabel);
    form->addRow("Total section No.", m_pTotalLabel);
    auto* remove = new QPushButton("&Delete", page);
    auto* display = new QPushButton("Di&splay", page);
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
    m_pTable = new QTableWidget(0, k_nColumns, page);
    QStringList headers;
    const QStringList top = entries(1), bottom = entries(10040);
    for (int c = 0; c < k_nColumns; ++c) {
        const QString a = c < top.size() ? top[c] : QString(), b = c < bottom.size() ? bottom[c] : QString();
        headers << (a == b ? a : a + " " + b);
    }
    m_pTable->setHorizontalHeaderLabels(headers);
    m_pTable->verticalHeader()->hide();
    layout->addWidget(m_pTable, 1);
    auto* rows = new QHBoxLayout;
    auto* add = new QPushButton("&Add Empty Row", page);
    auto* remove = new QPushButton("&Delete Row", page);
    auto* load = new QPushButton("Load From &DXF File", page);
    rows->addWidget(add);
    rows->addWidget(remove);
    rows->addStretch(1);
    rows->addWidget(load);
    layout->addLayout(rows);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_pTable->rowCount() >= pos::k_nMaxSegments) {
            Ask(this, g_fPOSFormat(10043, pos::k_nMaxSegments));
            return;
        }
        const int r = m_pTable->rowCount();
        m_pTable->insertRow(r);
        m_pTable->setItem(r, k_cNumber, new QTableWidgetItem(QString::number(r + 1)));
        m_pTable->setItem(r, k_cType, new QTableWidgetItem(qs(g_fPOSString(30))));
        for (int c = k_cAccTime; c <= k_cEndY; ++c) m_pTable->setItem(r, c, new QTableWidgetItem("0"));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int r = m_pTable->currentRow();
        if (r < 0 || Ask(this, g_fPOSString(10012), EnumAsk::YesNo) != 1) return;
        m_pTable->removeRow(r);
        for (int i = 0; i < m_pTable->rowCount(); ++i)
            m_pTable->setItem(i, k_cNumber, new QTableWidgetItem(QString::number(i + 1)));
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), "DXF Files (*.DXF *.dxf)");
        if (!path.isEmpty()) ImportDrawing(path.toStdString());
    });
    return page;
}

QWidget* CPOSWizardDlg::buildName()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_pName = new QLineEdit(qs(m_nMode == 1 ? m_config.SubName : std::string("POS_EXE")), page);
    m_pName->setMaxLength(20);
    m_pName->setReadOnly(m_nMode == 1);
    form->addRow("Name of executed subprogram", m_pName);
    form->addRow(new QLabel("Please note: subprogram cannot use the same name with that in the project.", page));
    return page;
}

QWidget* CPOSWizardDlg::buildSummary()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_pSummary = new QListWidget(page);
    layout->addWidget(m_pSummary);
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
    std::vector<structTrajectorySegment> segments;
    for (const auto& [key, s] : m_config.mapSteps)
        if (s) segments.push_back({s->nType, s->nStartX, s->nStartY, s->nEndX, s->nEndY, s->nCenterX, s->nCenterY});
    m_pGraphic->SetSegments(std::move(segments), m_step.Current());
}

void CPOSWizardDlg::LoadTable()
{
    if (m_config.mapSteps.empty()) return;
    m_pTable->setRowCount(0);
    int r = 0;
    for (const auto& [key, s] : m_config.mapSteps) {
        if (!s) continue;
        m_pTable->insertRow(r);
        const bool arc = s->nType != 1;
        const QString type = qs(g_fPOSString(s->nType == 1 ? 30 : s->nType == 2 ? 28 : 29));
        const QString texts[k_nColumns] = {
            QString::number(r + 1), type, arc ? qs(g_fPOSString(s->nCenterMode == 1 ? 35 : 34)) : QString(),
            QString::number(s->nAccTime), QString::number(s->nStartSpeed), QString::number(s->nMaxSpeed),
            QString::number(s->nEndX), QString::number(s->nEndY),
            arc ? QString::number(s->nCenterX) : QString(), arc ? QString::number(s->nCenterY) : QString()};
        for (int c = 0; c < k_nColumns; ++c) m_pTable->setItem(r, c, new QTableWidgetItem(texts[c]));
        ++r;
    }
}

bool CPOSWizardDlg::StoreTable(bool quiet)
{
    auto cell = [this](int r, int c) {
        QTableWidgetItem* item = m_pTable->item(r, c);
        return item ? item->text().trimmed().toStdString() : std::string();
    };
    int rows = 0;
    while (rows < m_pTable->rowCount() && !cell(rows, k_cNumber).empty()) ++rows;
    if (rows == 0) {
        if (!quiet) Ask(this, g_fPOSString(10031));
        if (quiet) m_config.mapSteps.clear();
        return quiet;
    }
    const QStringList top = entries(1), bottom = entries(10040);
    const std::string line = g_fPOSString(30);
    std::vector<int> types;
    for (int r = 0; r < rows; ++r) {
        const std::string prefix = g_fPOSFormat(10020, r + 1);
        const bool straight = cell(r, k_cType) == line;
        for (int c = k_cAccTime; c <= k_cCenterY; ++c) {
            if (straight && c >= k_cCenterX && cell(r, c).empty()) continue;
            const QString name = top.value(c) == bottom.value(c) ? top.value(c) : top.value(c) + bottom.value(c);
            const std::string refusal = pos::CheckNumberText(cell(r, c), prefix + name.toStdString(), c > k_cMaxSpeed);
            if (!refusal.empty()) {
                m_pTable->setCurrentCell(r, c);
                Ask(this, refusal);
                return false;
            }
        }
        types.push_back(straight ? 1 : 3);
        if (r == 0 || straight) continue;
        // An arc starts where the row before ended in absolute mode, at (0, 0) in incremental mode.
        const int startX = m_config.nActionMode == 1 ? pos::NumberOf(cell(r - 1, k_cEndX)) : 0;
        const int startY = m_config.nActionMode == 1 ? pos::NumberOf(cell(r - 1, k_cEndY)) : 0;
        int x[2] = {pos::NumberOf(cell(r, k_cEndX)), pos::NumberOf(cell(r, k_cEndX))};
        int y[2] = {pos::NumberOf(cell(r, k_cEndY)), pos::NumberOf(cell(r, k_cEndY))};
        const int cx = pos::NumberOf(cell(r, k_cCenterX)), cy = pos::NumberOf(cell(r, k_cCenterY));
        const int centreMode = cell(r, k_cCenterMode) == g_fPOSString(34) ? 1 : 0;
        const int entered[2] = {x[0], y[0]};
        const int result = pos::CheckArcSegment(centreMode, startX, startY, x, y, cx, cy);
        if (result == pos::k_nArcImpossible) {
            m_pTable->setCurrentCell(r, k_cCenterX);
            Ask(this, prefix + " " + g_fPOSString(10027));
            return false;
        }
        if (result == pos::k_nArcProposals) {
            const int choice = Ask(this, prefix + "\n" + g_fPOSFormat(10025, cx, cy, startX, startY, entered[0], entered[1], x[0], y[0], x[1], y[1]), EnumAsk::ArcChoice);
            if (choice == 1 || choice == 2) {
                m_pTable->setItem(r, k_cEndX, new QTableWidgetItem(QString::number(x[choice - 1])));
                m_pTable->setItem(r, k_cEndY, new QTableWidgetItem(QString::number(y[choice - 1])));
            }
            return false;
        }
    }
    if (const std::string refusal = pos::CheckCapacity(m_config, types); !refusal.empty()) {
        Ask(this, refusal);
        return false;
    }
    m_config.mapSteps.clear();
    for (int r = 0; r < rows; ++r) {
        auto step = std::make_unique<structPOSStepData>();
        step->nSegment = pos::NumberOf(cell(r, k_cNumber));
        const std::string type = cell(r, k_cType);
        step->nType = type == g_fPOSString(30) ? 1 : type == g_fPOSString(28) ? 2 : type == g_fPOSString(29) ? 3 : 0;
        if (step->nType >= 2) step->nCenterMode = cell(r, k_cCenterMode) == g_fPOSString(35) ? 1 : 0;
        int* fields[7] = {&step->nAccTime, &step->nStartSpeed, &step->nMaxSpeed, &step->nEndX, &step->nEndY, &step->nCenterX, &step->nCenterY};
        for (int i = 0; i < 7; ++i) *fields[i] = pos::NumberOf(cell(r, k_cAccTime + i));
        const int key = step->nSegment;
        m_config.mapSteps[key] = std::move(step);
    }
    return true;
}

bool CPOSWizardDlg::ImportDrawing(const std::string& path)
{
    CDXFReader reader;
    std::unique_ptr<structPOSGuideData> drawing = reader.ReadFile(path);
    if (!drawing) {
        Ask(this, g_fPOSFormat(10014, path.c_str()) + "\n" + reader.LastError());
        return false;
    }
    if (Ask(this, g_fPOSString(10044), EnumAsk::OkCancel) != 1) return false;
    m_config.mapSteps.clear();
    int number = 0;
    for (auto& [key, step] : drawing->mapSteps) {
        if (number == pos::k_nMaxSegments) {
            Ask(this, g_fPOSFormat(10043, pos::k_nMaxSegments));
            break;
        }
        step->nSegment = ++number;
        step->nStartX = step->nStartY = 0;  // the table keeps end points only
        m_config.mapSteps[number] = std::move(step);
    }
    LoadTable();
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
        if (StoreTable(false)) show(k_nName);
        return;
    case k_nName:
        if (!leaveName()) return;
        show(k_nSummary);
        m_pNext->setText(qs(g_fPOSString(38)));
        return;
    default: accept(); return;
    }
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
    if (m_step.End()) show(k_nName);
    stepToWidgets();
}

void CPOSWizardDlg::reject()
{
    if (Ask(this, g_fPOSString(18), EnumAsk::YesNo) == 1) QDialog::reject();
}
