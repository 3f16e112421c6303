// The IL view's context menus (editing, and while monitoring a shorter one
// with the add-to-monitor-table submenu) and the elements of a line that go
// into a monitor table.

#include "InstructionListDoc.h"
#include "InstructionListView.h"
#include "PLCTextCtrl.h"

#include "docview/EditorHost.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {
using S = QsciScintillaBase;

struct structMenuEntry {
    int nId; // 0: separator
    const char* strText;
};

// Menu 305: while monitoring.
const structMenuEntry k_monitorMenu[] = {
    {57634, "复制(&C)"}, {57642, "全选(&A)"}, {0, nullptr},
    {57636, "查找(&F)..."}, {57641, "替换(&E)..."}, {32866, "转至(&G)..."}, {0, nullptr},
    {32919, "下一个标签"}, {32916, "上一个标签"}, {0, nullptr},
    {33098, "切换插入/改写(&M)"}, {0, nullptr},
};
} // namespace

bool CInstructionListView::IsFrameMonitoring() const
{
    if (m_services.fnIsMonitoring) return m_services.fnIsMonitoring();
    IEditorHost* host = g_fEditorHost();
    return host && host->IsMonitoring() != 0;
}

int CInstructionListView::CollectElements(const std::string& text, std::map<std::string, structSoftAddr>* map)
{
    structCheckResult result;
    std::string errText;
    if (!ParseLine(text, errText, result)) return -1;
    const bool symbols = CResourceCenter::IsShowSymbol();
    if (result.lstOperandText.empty()) return 0;
    const std::vector<std::string>& operands = symbols ? result.lstOperandName : result.lstOperandText;
    CLVTList* locals = m_pDocument ? m_pDocument->GetLVTList() : nullptr;
    int count = 0;
    size_t i = 0;
    for (const std::string& operand : operands) {
        if (i < result.arrConstFlag.size() && result.arrConstFlag[i] == 1) {
            ++i; // a constant is no element
            continue;
        }
        if (i == 0 && result.strName == "CALL") continue; // the subroutine's name
        if (map) {
            std::string name = operand;
            if (!name.empty() && name[0] == '#') {
                name.erase(0, 1);
                std::string address;
                if (locals && locals->FindAddressByName(name, address)) name = address;
            }
            structSoftAddr record;
            record.strName = name;
            record.nType = i < result.lstDataType.size() ? result.lstDataType[i] : 0;
            (*map)[name] = record;
        }
        ++count;
        ++i;
    }
    return count;
}

bool CInstructionListView::HasElements()
{
    const std::string text = GetLineText(m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos()));
    if (text.empty()) return false;
    return CollectElements(text, nullptr) > 0;
}

void CInstructionListView::AddLineToMonitorTable(int commandId)
{
    std::map<std::string, structSoftAddr> elements;
    if (CollectElements(GetLineText(m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos())), &elements) <= 0) return;
    for (const auto& [name, record] : elements)
        if (m_services.fnAddToMonitorTable) m_services.fnAddToMonitorTable(commandId, name, record.nType);
}

std::unique_ptr<QMenu> CInstructionListView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool monitoring = IsFrameMonitoring();
    menu->setObjectName(monitoring ? "menu305" : "menu264");
    const auto add = [&](const auto& table) {
        for (const structMenuEntry& entry : table) {
            if (!entry.nId) menu->addSeparator();
            else AddMenuCommand(menu.get(), entry.nId, QString::fromUtf8(entry.strText));
        }
    };
    if (!monitoring) {
        AddEditMenuEntries(menu.get());
        return menu;
    }
    add(k_monitorMenu);
    QMenu* tables = menu->addMenu(QString::fromStdString(g_fLoadString(62835)));
    tables->setObjectName("menuMonitorTables");
    if (m_services.fnMonitorMenu)
        for (const structMonitorMenuItem& item : m_services.fnMonitorMenu())
            AddMenuCommand(tables, item.nCommandId, QString::fromStdString(item.strText));
    tables->menuAction()->setEnabled(HasElements());
    return menu;
}

void CInstructionListView::showContextMenu(QContextMenuEvent* event)
{
    PlaceCaretForMenu(event->pos());
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}
