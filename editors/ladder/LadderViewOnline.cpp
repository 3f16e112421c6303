// The ladder view's online commands while the PLC is monitored: force,
// write and unforce the caret element's operands, unforce all, list the
// forced elements, and add the operands to a monitor table.

#include "LadderView.h"

#include "LadderCommandIds.h"
#include "LadderDoc.h"

#include "defs/HWLexer.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/ForceTable.h"
#include "model/SymbolNameParser.h"
#include "platform/TextCodec.h"

namespace {

// The mode in which CanForceOrWriteAtCaret also consults the force table. OnUpdateOnlineCommand
// passes 1 for force and 0 for write.
constexpr int k_nForce = 1;

} // namespace

// Checks the element's instruction text again and derives the operand records from the result and
// the local variable table. False means an empty cell, a line, a block comment or an instruction
// that fails the check, and then both outputs are left as they were. True doesn't promise any
// records, so callers must cope with an empty list. It also implies that m_pDoc is set, which
// OpenDebugSetDlg relies on.
bool CLadderView::CaretOperands(std::vector<structSoftAddr>& records, std::string& instruction) const
{
    if (!m_pDoc) return false;
    LDElemPtr e = m_pDoc->GetData()->GetElemAt(m_caret.nRow, m_caret.nCol);
    if (!e || e->IsLine() || e->GetType() == LD_BLOCK_COMMENT) return false;
    structCheckResult result;
    if (CLadderDoc::VerifyLine(e->GetWholeInstruction(), result) != CLadderDoc::LINE_OK) return false;
    instruction = result.strName;
    records = CLadderDoc::OperandRecords(result, m_pDoc->GetLVTList());
    return true;
}

// One suitable operand is enough to enable the command. Without a hardware reader each operand is
// skipped and the answer is false. Forcing also needs the host's force table.
bool CLadderView::CanForceOrWriteAtCaret(int mode) const
{
    std::vector<structSoftAddr> records;
    std::string name;
    if (!CaretOperands(records, name) || records.empty()) return false;
    if (platform::g_fEqualsNoCase(name, "CALL") || platform::g_fEqualsNoCase(name, "MITSU")) return false;
    IHWLexer* hw = CLadderDoc::HardwareReader();
    IEditorHost* host = g_fEditorHost();
    const CForceTable* table = host ? host->ForceTable() : nullptr;
    for (const structSoftAddr& r : records) {
        if (r.nParam1 == 1 || !hw || hw->IsReadOnlyElem(r.strName.c_str())) continue;
        if (!CanForceOrWrite(r.strName, mode)) continue;
        if (mode == k_nForce) {
            // The force table is asked with the decimal form of the address, on a copy so that the
            // record keeps its own notation. An address that can't be converted rules the operand
            // out for forcing, but not for writing.
            structSoftAddr decimal = r;
            if (!table || !g_fChangeAddrBase(r.strName, true, decimal.strName) || !table->CanForce(decimal)) continue;
        }
        return true;
    }
    return false;
}

bool CLadderView::CanUnforceAtCaret() const
{
    std::vector<structSoftAddr> records;
    std::string name;
    if (!CaretOperands(records, name) || platform::g_fEqualsNoCase(name, "CALL")) return false;
    IEditorHost* host = g_fEditorHost();
    const CForceTable* table = host ? host->ForceTable() : nullptr;
    if (!table) return false;
    for (const structSoftAddr& r : records) {
        structSoftAddr decimal = r;
        if (r.nParam1 == 0 && g_fChangeAddrBase(r.strName, true, decimal.strName) && table->CanUnforce(decimal))
            return true;
    }
    return false;
}

// Decides whether the monitor popup and its table commands are enabled, by the same nParam1 test
// that OnOnlineCommand uses to pick the operands it adds.
bool CLadderView::HasWatchableOperand() const
{
    std::vector<structSoftAddr> records;
    std::string name;
    if (!CaretOperands(records, name)) return false;
    for (const structSoftAddr& r : records)
        if (r.nParam1 == 0) return true;
    return false;
}

// Collects the operands with nParam1 0 into a map and hands it to the host's dialog. The map is
// local, so the pointer is good only during that call. With nothing collected no dialog opens.
void CLadderView::OpenDebugSetDlg(int mode)
{
    std::vector<structSoftAddr> records;
    std::string name;
    if (!CaretOperands(records, name)) return;
    CSoftAddrMap map;
    // Taken by value, since the shown value is written into the record before it goes into the
    // map.
    for (structSoftAddr r : records) {
        if (r.nParam1 != 0) continue;
        // The value the diagram shows, so that the dialog can propose the other one.
        if (const structSoftAddr* shown = m_pDoc->MonitorValue(r.nType, r.strName); shown && shown->nValid)
            r.strValue = shown->strValue;
        r.nParam1 = 0;
        map.AddElem(r);
    }
    if (map.IsEmpty()) return;
    if (IEditorHost* host = g_fEditorHost()) host->OpenElementValueDialog(static_cast<EnumElementValueMode>(mode), &map);
}

// True means the id belongs to this group, even if nothing happened because the host or a usable
// operand was lacking. False lets the caller try the id elsewhere.
bool CLadderView::OnOnlineCommand(int id)
{
    IEditorHost* host = g_fEditorHost();
    switch (id) {
    case ldcmd::ID_FORCE: OpenDebugSetDlg(ELEMENT_VALUE_FORCE); return true;
    case ldcmd::ID_WRITE: OpenDebugSetDlg(ELEMENT_VALUE_WRITE); return true;
    case ldcmd::ID_UNFORCE: OpenDebugSetDlg(ELEMENT_VALUE_UNFORCE); return true;
    case ldcmd::ID_UNFORCE_ALL:
        if (host) host->UnforceAllElements();
        return true;
    case ldcmd::ID_READ_FORCED:
        if (host) host->OpenElementValueDialog(ELEMENT_VALUE_FORCE_TABLE, nullptr);
        return true;
    default: break;
    }
    // The range test relies on the monitor table ids being consecutive. The id itself is passed
    // on, so the host works out which table is meant.
    if (id < ldcmd::ID_MONITOR_TABLE_1 || id > ldcmd::ID_MONITOR_TABLE_8) return false;
    std::vector<structSoftAddr> records;
    std::string name;
    if (!host || !CaretOperands(records, name)) return true;
    for (const structSoftAddr& r : records)
        if (r.nParam1 == 0) host->AddToMonitorTable(id, r.strName, r.nType);
    return true;
}

// The result says whether the id is known here, and the state goes into ui. A locked document
// blocks force, write and unforce, while unforcing all and reading the forced elements need only
// monitoring.
bool CLadderView::OnUpdateOnlineCommand(int id, structCommandUI& ui)
{
    const bool locked = m_pDoc && m_pDoc->IsLocked();
    switch (id) {
    case ldcmd::ID_FORCE: ui.bEnabled = m_bMonitoring && !locked && CanForceOrWriteAtCaret(1); return true;
    case ldcmd::ID_WRITE: ui.bEnabled = m_bMonitoring && !locked && CanForceOrWriteAtCaret(0); return true;
    case ldcmd::ID_UNFORCE: ui.bEnabled = m_bMonitoring && !locked && CanUnforceAtCaret(); return true;
    case ldcmd::ID_UNFORCE_ALL:
    case ldcmd::ID_READ_FORCED: ui.bEnabled = m_bMonitoring; return true;
    default: break;
    }
    if (id < ldcmd::ID_MONITOR_TABLE_1 || id > ldcmd::ID_MONITOR_TABLE_8) return false;
    ui.bEnabled = HasWatchableOperand();
    return true;
}
