/*
 * Turns an instruction's operands into editable rows and carries the edited rows back into the
 * global variable list. BuildRows looks each remaining operand up by address and sets the two
 * editable flags. Enter needs those flags back unchanged, because bTableEditable tells it whether
 * a row may update an entry or has to insert one. Rows name their table by display name, which
 * Enter turns back into an id; id 0 is the default table, whose name comes from the string table.
 */
#include "LadderVarComm.h"

#include "model/StringTable.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"
#include "tables/vartables/VarNameCheck.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned k_nMsgDefaultTable = 63459;
constexpr const char* k_strBadName = "变量名称[ %s ] 输入错误，请检查!";
constexpr const char* k_strBadComment = "变量注释[ %s ] 输入错误，请检查!";
constexpr const char* k_strNameTaken = "变量名称[ %s ] 已经存在,请重新输入!";
constexpr const char* k_strNoTable = "请选择要加入的全局变量表!";
// The check bits a checked entry loses: characters, length, reserved name, comment length.
constexpr int k_nClearedBits = 0x2 | 0x4 | 0x8 | 0x40;

// Plain replacement of the first %s, not printf, so a percent sign typed in a name is never read
// as a format.
std::string formatted(const char* format, const std::string& name)
{
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

CGVTItem* itemByAddress(CGVTList& list, const std::string& address)
{
    // Case is ignored, so x0 finds X0. The pointer aims into the list and may dangle once an item
    // is inserted, which is why Enter looks up each row afresh.
    for (CGVTItem& item : list.Items())
        if (platform::g_fEqualsNoCase(item.strAddress, address)) return &item;
    return nullptr;
}

const CGVTItem* itemByAddress(const CGVTList& list, const std::string& address)
{
    // The cast only shares the search: the other overload changes nothing, and the result is const
    // again.
    return itemByAddress(const_cast<CGVTList&>(list), address);
}

std::string tableName(const CGVTList& list, int id)
{
    if (id == 0) return CLadderVarComm::DefaultTableName();
    for (const structGVTTableInfo& t : list.Tables())
        if (t.nID == id) return t.strName;
    // An id without a table gives an empty name, which Enter refuses as a missing table.
    return {};
}

int tableId(const CGVTList& list, const std::string& name)
{
    if (name == CLadderVarComm::DefaultTableName()) return 0;
    // The list's own entry for id 0 is passed over, since it is shown under DefaultTableName and
    // not under its strName.
    for (const structGVTTableInfo& t : list.Tables())
        if (t.nID != 0 && t.strName == name) return t.nID;
    return -1;
}

} // namespace

std::string CLadderVarComm::DefaultTableName() { return g_fLoadString(k_nMsgDefaultTable); }

std::vector<std::string> CLadderVarComm::TableNames(const CGVTList& list)
{
    std::vector<std::string> out;
    for (const structGVTTableInfo& t : list.Tables()) out.push_back(t.nID == 0 ? DefaultTableName() : t.strName);
    return out;
}

std::vector<CLadderVarComm::structRow> CLadderVarComm::BuildRows(const std::vector<std::string>& operands,
                                                                  const std::vector<uint16_t>& constFlags,
                                                                  const CGVTList& list)
{
    std::vector<structRow> rows;
    for (size_t i = 0; i < operands.size(); ++i) {
        const std::string& op = operands[i];
        // The flags run parallel to the operands; an operand beyond their end counts as not
        // constant.
        if (i < constFlags.size() && constFlags[i] == 1) continue;
        const CSymbolNameParser parser(op, 0);
        const std::string reg = platform::g_fAsciiUpper(parser.GetRegName());
        if (reg == "LM" || reg == "V") continue;
        // A bit of a word (D10.3) names no element of its own.
        if (op.find('.') != std::string::npos) continue;
        if (std::any_of(rows.begin(), rows.end(), [&](const structRow& r) { return r.strElement == op; })) continue;
        structRow row;
        row.strElement = op;
        row.strTable = DefaultTableName();
        // An entry fixes the table in any case, but the name only when it has one: an entry with
        // an empty name can still be named here.
        if (const CGVTItem* item = itemByAddress(list, op)) {
            row.strName = item->strName;
            row.strComment = item->strComment;
            row.strTable = tableName(list, item->nTableID);
            row.bTableEditable = false;
            row.bNameEditable = item->strName.empty();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CLadderVarComm::structOutcome CLadderVarComm::Enter(const std::vector<structRow>& rows, CGVTList& list,
                                                    const std::function<bool(const std::string&)>& isKeyword)
{
    // Two new rows both named A show why the checks run on this copy: the first is inserted into
    // it, so the name search for the second finds A and refuses. Returning early just drops the
    // copy.
    CGVTList work = list;
    for (size_t i = 0; i < rows.size(); ++i) {
        const structRow& row = rows[i];
        structOutcome refused;
        refused.bOk = false;
        refused.nRow = static_cast<int>(i);
        if (row.strTable.empty()) {
            refused.bTableMissing = true;
            refused.strMessage = k_strNoTable;
            return refused;
        }
        const int id = tableId(work, row.strTable);
        // A row with an editable table had no entry when it was built, so it is treated as new
        // without a search.
        CGVTItem* existing = row.bTableEditable ? nullptr : itemByAddress(work, row.strElement);
        int bits = existing ? existing->nCheckResult : 0;
        if (g_fCheckVarName(row.strName, 0, isKeyword) != 0) {
            refused.strMessage = formatted(k_strBadName, row.strName);
            return refused;
        }
        if (g_fVarTextBytes(row.strComment) > static_cast<size_t>(k_nVarCommentMaxBytes)) {
            refused.strMessage = formatted(k_strBadComment, row.strName);
            return refused;
        }
        std::string address;
        // A fixed name is not searched for: it would be found in its own entry, and no comment
        // could be changed.
        if (row.bNameEditable && !row.strName.empty() && work.FindAddressByName(row.strName, address)) {
            refused.strMessage = formatted(k_strNameTaken, row.strName);
            return refused;
        }
        // The mask is 0x4E, so a result of 0x13 becomes 0x11; bits outside the mask outlive the
        // edit.
        bits &= ~k_nClearedBits;
        if (existing) {
            existing->nCheckResult = bits;
            existing->strName = row.strName;
            existing->strAddress = row.strElement;
            existing->strComment = row.strComment;
            continue;
        }
        // An existing entry stays in its table, so an unknown table name matters only for a new
        // one.
        if (id < 0) {
            refused.bTableMissing = true;
            refused.strMessage = k_strNoTable;
            return refused;
        }
        CGVTItem item;
        item.nCheckResult = bits;
        item.strName = row.strName;
        item.strAddress = row.strElement;
        item.strComment = row.strComment;
        item.nTableID = id;
        // After the table's last entry, so the table keeps its order.
        auto& items = work.Items();
        // With entries of tables 1, 2, 1, 3, a new entry of table 1 goes to index 3, before the
        // entry of table 3. A table without entries gets its first at the end of the list.
        auto at = items.end();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->nTableID == id) at = it + 1;
        items.insert(at, item);
    }
    list = std::move(work);
    return {};
}
