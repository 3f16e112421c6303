/*
 * Turns a selection of PLC elements, or the force table, into editable rows, and turns the ticked
 * rows back into one force, write or release command. FillRows picks and converts the elements,
 * the edit methods serve the grid while the user works, and OnOK then checks and sends according
 * to the mode. Rows carry X and Y names in octal while the force table and the sent map use
 * decimal, so names are converted on the way in and out. FillRows has to run first, since the
 * later steps work on m_rows.
 */
#include "online/DebugSetLogic.h"

#include "comm/Comm.h"
#include "defs/HWLexer.h"
#include "model/NumberText.h"
#include "model/StringHelpers.h"
#include "model/SymbolNameParser.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both numbers are long long so that narrower counts and limits widen to match %lld; a text longer
// than 159 bytes is cut.
std::string format(const char* pattern, long long a, long long b)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A number holding '.', 'e' or 'E' is turned away: "12" passes, "12.0" and "1e3" do not.
bool isIntegerText(const std::string& text)
{
    return IsNumberString(text) && text.find_first_of(".eE") == std::string::npos;
}

// The chosen command takes over the map; for any other mode the map is destroyed unsent.
void sendByMode(int mode, std::unique_ptr<CSoftAddrMap> elements, platform::TargetId target)
{
    switch (mode) {
    case CDebugSetLogic::MODE_FORCE: CComm::Force(std::move(elements), target, nullptr, EXECUTE_POST, LEVEL_URGENT); break;
    case CDebugSetLogic::MODE_WRITE:
        CComm::WriteElemValue(std::move(elements), target, nullptr, EXECUTE_POST, LEVEL_NORMAL);
        break;
    case CDebugSetLogic::MODE_UNFORCE:
        CComm::Unforce(std::move(elements), target, nullptr, EXECUTE_POST, LEVEL_URGENT);
        break;
    default: break;
    }
}

} // namespace

CDebugSetLogic::CDebugSetLogic(int mode, const CSoftAddrMap* elements, const CForceTable& forceTable,
                               IHWLexer* hardware, platform::TargetId target)
    : m_nMode(mode), m_forceTable(forceTable), m_pHardware(hardware), m_target(target)
{
    // A null selection leaves m_elements empty, so FillRows gives no rows outside
    // MODE_READ_FORCES.
    if (elements) m_elements = *elements;
    // The default sender holds this object's address and reads m_target when it runs, so the
    // object must stay in place while this sender is set.
    m_fnSend = [this](int sendMode, std::unique_ptr<CSoftAddrMap> map) { sendByMode(sendMode, std::move(map), m_target); };
}

std::string CDebugSetLogic::Title() const
{
    switch (m_nMode) {
    case MODE_FORCE: return "强制元件";
    case MODE_WRITE: return "元件值写入";
    case MODE_UNFORCE: return "取消强制";
    default: return "读取全部强制";
    }
}

const char* CDebugSetLogic::TypeName(int type)
{
    switch (type) {
    case softaddr::kWord: return "WORD";
    case softaddr::kInt: return "INT";
    case softaddr::kDWord: return "DWORD";
    case softaddr::kDInt: return "DINT";
    case softaddr::kReal: return "REAL";
    default: return "BOOL";
    }
}

// An unknown name falls back to BOOL, just as TypeName does for an unknown type.
int CDebugSetLogic::TypeFromName(const std::string& name)
{
    for (int type : {softaddr::kWord, softaddr::kInt, softaddr::kDWord, softaddr::kDInt, softaddr::kReal})
        if (name == TypeName(type)) return type;
    return softaddr::kBool;
}

bool CDebugSetLogic::IsColumnHidden(int column) const
{
    return column == COL_HIDDEN || (column == COL_VALUE && m_nMode == MODE_UNFORCE)
           || (column == COL_TICK && m_nMode == MODE_READ_FORCES);
}

void CDebugSetLogic::FillRows()
{
    m_rows.clear();
    // The force table holds decimal numbers; the others come as the editors show them.
    const CSoftAddrMap& source = m_nMode == MODE_READ_FORCES ? m_forceTable.GetMap() : m_elements;
    for (const auto& [key, record] : source) {
        // Only records with nParam1 equal to 0 become rows; the pointer is tested first because an
        // entry may be empty.
        if (!record || record->nParam1 != 0) continue;
        std::string shown = record->strName;   // octal X and Y
        structSoftAddr decimal = *record;      // decimal X and Y, as the force table keeps them
        if (m_nMode == MODE_READ_FORCES) {
            // The table's decimal name becomes the octal one for display: X8 is shown as X10.
            if (!g_fChangeAddrBase(record->strName, false, shown)) continue;
        } else if (!g_fChangeAddrBase(record->strName, true, decimal.strName)) {
            continue; // no element name the PLC knows
        }
        if (m_pHardware && m_pHardware->IsReadOnlyElem(shown.c_str())) continue;
        // The force table is asked with the decimal copy, while the hardware reader and
        // CanForceOrWrite get the shown name.
        if (m_nMode == MODE_UNFORCE && !m_forceTable.CanUnforce(decimal)) continue;
        if (m_nMode == MODE_FORCE && !m_forceTable.CanForce(decimal)) continue;
        if (!CanForceOrWrite(shown, m_nMode == MODE_FORCE ? 1 : 0)) continue;
        structDebugRow row;
        row.strName = shown;
        // The round trip through the name reduces every type without its own name to BOOL.
        row.nType = TypeFromName(TypeName(record->nType));
        if (row.nType == softaddr::kBool) {
            const bool on = record->strValue == "ON";
            const bool propose = m_nMode == MODE_FORCE || m_nMode == MODE_WRITE;
            // Forcing and writing propose the opposite of the present state, so an element that is
            // "ON" starts as "OFF"; the other two modes show the state as it is.
            row.strValue = (propose ? !on : on) ? "ON" : "OFF";
        } else {
            row.strValue = record->strValue;
        }
        m_rows.push_back(row);
    }
}

// Grid row 1 is m_rows[0], because row 0 is the header. The pointer holds only until FillRows
// rebuilds the vector.
structDebugRow* CDebugSetLogic::Row(int gridRow)
{
    if (gridRow < 1 || gridRow > static_cast<int>(m_rows.size())) return nullptr;
    return &m_rows[static_cast<size_t>(gridRow - 1)];
}

bool CDebugSetLogic::CanEdit(int gridRow, int column) const
{
    if (gridRow < 1 || gridRow > static_cast<int>(m_rows.size())) return false;
    if (column == COL_TICK) return m_nMode != MODE_READ_FORCES;
    if (column == COL_VALUE) return m_nMode != MODE_READ_FORCES && m_nMode != MODE_UNFORCE;
    return false;
}

std::vector<std::string> CDebugSetLogic::ValueChoices(int gridRow) const
{
    if (gridRow < 1 || gridRow > static_cast<int>(m_rows.size())) return {};
    if (m_rows[static_cast<size_t>(gridRow - 1)].nType == softaddr::kBool) return {"ON", "OFF"};
    return {};
}

void CDebugSetLogic::AfterEdit(int gridRow, int column)
{
    structDebugRow* row = Row(gridRow);
    if (!row || column != COL_VALUE) return;
    const std::string text = g_fTrim(row->strValue);
    double value = 0;
    if (!IsNumberString(text, &value)) return; // kept as typed; the check refuses it
    // Inside this range, which spans the signed and unsigned 32-bit integers, a REAL is rewritten
    // from its single-precision value, so the user sees the precision a float can keep. Outside
    // it, the trimmed text stays as typed.
    if (row->nType == softaddr::kReal && value >= -2147483648.0 && value <= 4294967295.0) {
        float single = 0;
        std::sscanf(text.c_str(), "%g", &single);
        row->strValue = TransFloatToString(single);
        return;
    }
    row->strValue = text;
}

// Returns false in every case, so a check can warn and fail in one statement; grid row 3 gives the
// prefix "第3行：".
bool CDebugSetLogic::refuse(int gridRow, const std::string& message)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "第%d行：", gridRow);
    platform::g_fPrompter().Warn(prefix + message);
    return false;
}

// On success the trimmed text is stored back in the row, which is where ForceOrWrite picks it up.
// On failure the row keeps what the user typed.
bool CDebugSetLogic::CheckValue(int gridRow)
{
    structDebugRow* row = Row(gridRow);
    if (!row) return false;
    const std::string text = g_fTrim(row->strValue);
    if (text.empty()) return refuse(gridRow, "输入值不能为空，请重新输入");
    int low = 0, high = 0;
    // The range counts only when the reader reports one for this element; without a reader the
    // limits of the type apply.
    const bool special = m_pHardware && m_pHardware->GetSpecRegisterRange(row->strName.c_str(), low, high);
    const char* typeMessage = "输入值的类型不正确，请重新输入";
    long long lo = 0, hi = 0;
    const char* fixed = nullptr;
    switch (row->nType) {
    case softaddr::kBool: row->strValue = text; return true;
    case softaddr::kReal:
        if (!IsNumberString(text)) return refuse(gridRow, typeMessage);
        row->strValue = text;
        return true;
    case softaddr::kWord: lo = 0, hi = 65535, fixed = "请输入0~65535之间的整数"; break;
    case softaddr::kInt: lo = -32768, hi = 32767, fixed = "请输入-32768~32767之间的整数"; break;
    case softaddr::kDWord: lo = 0, hi = 4294967295LL, fixed = "请输入0~4,294,967,295之间的整数"; break;
    case softaddr::kDInt:
        lo = -2147483648LL, hi = 2147483647LL, fixed = "请输入-2,147,483,648~2,147,483,647之间的整数";
        break;
    default: return false;
    }
    // Integer types take integer texts only: "1e3" or "1.0" would reach the PLC cut short.
    if (!isIntegerText(text)) return refuse(gridRow, typeMessage);
    // A double holds each 32-bit integer exactly, so the comparisons below do not round at the
    // limits.
    double value = 0;
    IsNumberString(text, &value);
    if (special) {
        long long slo = low, shi = high;
        // The register's range is narrowed to what the type can hold: for a WORD, -5 to 70000
        // becomes 0 to 65535. A DWORD needs only its lower end raised to 0, since an int cannot
        // exceed its upper limit, and a DINT covers the int range already.
        if (row->nType == softaddr::kWord || row->nType == softaddr::kInt) slo = std::max(slo, lo), shi = std::min(shi, hi);
        else if (row->nType == softaddr::kDWord) slo = std::max<long long>(slo, 0);
        if (value < static_cast<double>(slo) || value > static_cast<double>(shi))
            return refuse(gridRow, format("请输入%lld~%lld之间的整数", slo, shi));
    } else if (value < static_cast<double>(lo) || value > static_cast<double>(hi)) {
        return refuse(gridRow, fixed);
    }
    row->strValue = text;
    return true;
}

// The value is left out here: ForceOrWrite adds it after the check, and a release needs none.
// nParam2 is 1 only when forcing.
structSoftAddr CDebugSetLogic::recordOf(const structDebugRow& row) const
{
    structSoftAddr record;
    record.strName = row.strName;
    record.nType = row.nType;
    record.nParam1 = 0;
    record.nParam2 = m_nMode == MODE_FORCE ? 1 : 0;
    record.nValid = 0;
    return record;
}

bool CDebugSetLogic::OnOK()
{
    switch (m_nMode) {
    case MODE_FORCE: return ForceOrWrite(true);
    case MODE_WRITE: return ForceOrWrite(false);
    case MODE_UNFORCE: return Unforce();
    default: return true;
    }
}

// Collects the ticked rows and sends them as one map, so a single refused row means that nothing
// is sent.
bool CDebugSetLogic::ForceOrWrite(bool force)
{
    auto map = std::make_unique<CSoftAddrMap>();
    const int forcedBits = m_forceTable.GetForcedBitCount();
    const int forcedWords = m_forceTable.GetForcedDataCount();
    // The free room is taken before the loop, so the limit message tells how many could be added
    // at the start, not what earlier rows left over.
    const int freeBits = std::max(0, CForceTable::kMaxBits - forcedBits);
    const int freeWords = std::max(0, CForceTable::kMaxWords - forcedWords);
    int bits = forcedBits, words = forcedWords;
    for (int gridRow = 1; gridRow <= static_cast<int>(m_rows.size()); ++gridRow) {
        const structDebugRow& row = m_rows[static_cast<size_t>(gridRow - 1)];
        if (!row.bTicked) continue;
        structSoftAddr record = recordOf(row);
        if (force) {
            // The table counts by decimal names; the row shows octal X and Y.
            CSoftAddrMap one;
            structSoftAddr decimal = record;
            g_fChangeAddrBase(record.strName, true, decimal.strName);
            one.AddElem(decimal);
            // The running totals grow by what each row adds to the table. With two bits free, a
            // third row that adds one bit passes the limit and stops the command.
            int moreBits = 0, moreWords = 0;
            m_forceTable.GetIncreaseCount(one, moreBits, moreWords);
            bits += moreBits;
            words += moreWords;
            std::string limit;
            if (bits > CForceTable::kMaxBits)
                limit = format("位元件最多能够强制%lld个（还可强制%lld个），操作取消", CForceTable::kMaxBits, freeBits);
            else if (words > CForceTable::kMaxWords)
                limit = format("数据寄存器最多能够强制%lld个（还可强制%lld个），操作取消", CForceTable::kMaxWords,
                               freeWords);
            if (!limit.empty()) {
                m_nFocusRow = gridRow;
                platform::g_fPrompter().Warn(limit);
                return false;
            }
        }
        // The limit comes before the value, so a row that fails both is reported for the limit.
        // The focus row tells the dialog where to return.
        if (!CheckValue(gridRow)) {
            m_nFocusRow = gridRow;
            return false;
        }
        // The value is read again from the row because CheckValue may have trimmed it.
        record.strValue = m_rows[static_cast<size_t>(gridRow - 1)].strValue;
        map->AddElem(record);
    }
    // With no row ticked there is nothing to send, and the dialog simply closes.
    if (!map->IsEmpty()) {
        auto decimal = std::make_unique<CSoftAddrMap>();
        if (!map->OctToDec(*decimal)) return false;
        m_fnSend(force ? MODE_FORCE : MODE_WRITE, std::move(decimal));
    }
    return true;
}

// Releasing checks neither limits nor values; the ticked names alone make up the command.
bool CDebugSetLogic::Unforce()
{
    auto map = std::make_unique<CSoftAddrMap>();
    for (const structDebugRow& row : m_rows)
        if (row.bTicked) map->AddElem(recordOf(row));
    if (!map->IsEmpty()) {
        auto decimal = std::make_unique<CSoftAddrMap>();
        if (!map->OctToDec(*decimal)) return true;
        m_fnSend(MODE_UNFORCE, std::move(decimal));
    }
    return true;
}
