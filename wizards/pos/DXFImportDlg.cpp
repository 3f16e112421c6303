#include "wizards/pos/DXFImportDlg.h"

#include "wizards/pos/CoordMoveDlg.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/POSStrings.h"
#include "wizards/pos/SegmentTable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

CDXFImportDlg::CDXFImportDlg(structPOSGuideData& drawing, int actionMode, QWidget* parent, const CDXFReader* reader)
    : QDialog(parent),
      m_logic(drawing, actionMode, reader ? reader->Geometry() : structDXFGeometry{},
              reader ? reader->Report() : structDXFReport{})
{
    const std::string notes = reader ? reader->ReportText() : std::string();
    setObjectName("DXFImport");
    setWindowTitle(qs(g_fPOSString(40001)));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    m_pNotes = new QLabel(qs(notes), this);
    m_pNotes->setObjectName("DXFImportNotes");
    m_pNotes->setWordWrap(true);
    m_pNotes->setVisible(!notes.empty());
    layout->addWidget(m_pNotes);
    m_pGrid = new CSegmentTable(m_logic, this);
    m_pGrid->SetEditRule([this](int row, int column) { return m_logic.CanEdit(row, column); });
    m_pGrid->SetList(pos::k_cImportType, qs(g_fPOSString(23)).split('|'),
                     [this](int row, const std::string& type) { m_logic.ChooseType(row, type); });
    for (int c : {pos::k_cImportStartX, pos::k_cImportStartY}) m_pGrid->SetColumnColour(c, QColor(160, 160, 160));
    m_pGrid->setColumnWidth(pos::k_cImportType, 150);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDXFImportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDXFImportDlg::reject);
    connect(m_pGrid, &CSegmentTable::MenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = BuildMenu();
        menu->exec(at);
        menu->deleteLater();
    });
    m_logic.Fill();
    m_pGrid->Push();
}

QMenu* CDXFImportDlg::BuildMenu()
{
    m_pGrid->Pull();
    const pos::structImportMenuStates states = m_logic.MenuStates();
    auto* menu = new QMenu(this);
    auto add = &CSegmentTable::AddItem;
    auto run = [this](std::function<void()> command) { return [this, command] { m_pGrid->Run(command); }; };
    add(menu, 40007, states.bDelete, run([this] { m_logic.DeleteRow(); }));
    QMenu* move = menu->addMenu(qs(g_fPOSString(40008)));
    add(move, 40009, states.bMoveCurrent, [this] { moveCoordinates(false); });
    add(move, 40010, states.bMoveAll, [this] { moveCoordinates(true); });
    QMenu* reverse = menu->addMenu(qs(g_fPOSString(40011)));
    add(reverse, 40009, states.bReverseCurrent, run([this] { m_logic.Reverse(false); }));
    add(reverse, 40010, states.bReverseAll, run([this] { m_logic.Reverse(true); }));
    add(menu, 40012, states.bUp, run([this] { m_logic.MoveUp(); }));
    add(menu, 40013, states.bDown, run([this] { m_logic.MoveDown(); }));
    QMenu* display = menu->addMenu(qs(g_fPOSString(40014)));
    add(display, 40015, states.bDisplayCurrent, [this] { m_pGrid->DisplayRows(true); });
    add(display, 40016, states.bDisplayAll, [this] { m_pGrid->DisplayRows(false); });
    return menu;
}

void CDXFImportDlg::moveCoordinates(bool all)
{
    m_pGrid->Pull();
    if (!all && (m_logic.CurrentRow() < 0 || !m_logic.IsNumbered(m_logic.CurrentRow()))) return;
    if (all && m_logic.RowCount() == 0) return;
    CCoordMoveDlg ask(this);
    if (ask.exec() != QDialog::Accepted) return;
    m_logic.Move(all, ask.DisplacementX(), ask.DisplacementY());
    m_pGrid->Push();
}

void CDXFImportDlg::accept()
{
    m_pGrid->Pull();
    const bool ok = m_logic.Accept();
    m_pGrid->Push();
    if (ok) QDialog::accept();
}
