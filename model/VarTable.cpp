/*
 * Keeps each variable list as one flat vector and searches it from the front, with file-local
 * templates shared by the global and the local list. Global entries are grouped only by the table
 * id they carry, so a place within a table is first turned into a vector index. The variables are
 * saved before the table section, and must be read in that order, because the section assigns
 * table ids by position. Check bits and local addresses are derived from the rows and do not
 * follow an edit until their pass is run again.
 */
#include "model/VarTable.h"

#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <map>

namespace {

// The first row that matches wins when a key occurs twice. Rows with an empty key are skipped, so
// a search for "" finds nothing. A match whose other column is empty still returns 1 with an empty
// out; without a match, out is not touched.
template <class Item> int FindBy(const std::vector<Item>& items, const std::string& key, std::string& out,
                                 bool byName)
{
    for (const auto& item : items) {
        const std::string& k = byName ? item.strName : item.strAddress;
        if (!k.empty() && platform::g_fEqualsNoCase(k, key)) {
            out = byName ? item.strAddress : item.strName;
            return 1;
        }
    }
    return 0;
}

} // namespace

int CGVTList::FindAddressByName(const std::string& name, std::string& address) const
{
    return FindBy(m_vecItems, name, address, true);
}

int CGVTList::FindNameByAddress(const std::string& address, std::string& name) const
{
    return FindBy(m_vecItems, address, name, false);
}

// The table ids are not part of this section; WriteTables stores them after it.
void CGVTList::Write(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) {
        CBaseData::PutText(w, item.strName);
        CBaseData::PutText(w, item.strAddress);
        CBaseData::PutText(w, item.strComment);
        w.PutI32(item.nCheckResult);
    }
}

bool CGVTList::Read(platform::CByteReader& r)
{
    uint32_t count = 0;
    if (!CBaseData::GetItemCount(r, count, 16)) return false;
    // The new entries start with table id 0, so a file without a table section ends up with every
    // variable in the default table.
    std::vector<CGVTItem> items(count);
    for (auto& item : items) {
        if (!CBaseData::ReadSizedText(r, item.strName, 4096) || !CBaseData::ReadSizedText(r, item.strAddress, 4096) ||
            !CBaseData::ReadSizedText(r, item.strComment, 65536))
            return false;
        item.nCheckResult = r.GetI32();
    }
    if (!r.ok()) return false;
    m_vecItems = std::move(items);
    return true;
}

int CGVTList::isExistGVTFileID(int id) const
{
    for (const auto& table : m_vecTables)
        if (table.nID == id) return 1;
    return 0;
}

int CGVTList::GetEmptyTableNum() const
{
    // Starts at 1 because 0 is the default table, and fills gaps: with ids 0, 1 and 3 the result
    // is 2. A deleted table's id can thus come back, which works because DeleteTableAndList
    // removes its variables too.
    int number = 1;
    while (isExistGVTFileID(number)) ++number;
    return number;
}

int CGVTList::AddTable(const std::string& name)
{
    // The id must be taken before the table is appended. The name is stored as given; whether it
    // is already in use is a separate question for TableNameIsSame.
    const int id = GetEmptyTableNum();
    m_vecTables.push_back({id, name});
    return id;
}

int CGVTList::TableNameIsSame(const std::string& name) const
{
    // Unnamed tables are skipped, so an empty name never counts as taken, although the default
    // table has one.
    for (const auto& table : m_vecTables)
        if (!table.strName.empty() && platform::g_fEqualsNoCase(table.strName, name)) return 1;
    return 0;
}

bool CGVTList::ChangeTableName(int id, const std::string& name)
{
    for (auto& table : m_vecTables)
        if (table.nID == id) {
            table.strName = name;
            return true;
        }
    return false;
}

bool CGVTList::DeleteTableAndList(int id)
{
    // The default table cannot go, as ReadTables accepts only a list that begins with id 0.
    if (id == 0 || !isExistGVTFileID(id)) return false;
    std::erase_if(m_vecTables, [id](const structGVTTableInfo& t) { return t.nID == id; });
    // The variables have to go with their table: ReadTables refuses a file in which a variable
    // names a table that is not there.
    std::erase_if(m_vecItems, [id](const CGVTItem& item) { return item.nTableID == id; });
    return true;
}

void CGVTList::WriteTables(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecTables.size()));
    for (const auto& table : m_vecTables) {
        w.PutI32(table.nID);
        CBaseData::PutText(w, table.strName);
    }
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) w.PutI32(item.nTableID);
}

bool CGVTList::ReadTables(platform::CByteReader& r)
{
    uint32_t count = 0;
    // A section without tables is refused, since at least the default table must be in it.
    if (!CBaseData::GetItemCount(r, count, 8) || count == 0) return false;
    std::vector<structGVTTableInfo> tables(count);
    for (auto& table : tables) {
        table.nID = r.GetI32();
        if (!CBaseData::ReadSizedText(r, table.strName, 4096)) return false;
    }
    // The default table comes first and ids are unique and not negative.
    if (!r.ok() || tables.front().nID != 0) return false;
    // The first id is already known to be 0, so testing tables[j] from index 1 on covers the sign
    // of all the others. Ids 0, 2, 2 are refused at i = 1, j = 2.
    for (size_t i = 0; i < tables.size(); ++i)
        for (size_t j = i + 1; j < tables.size(); ++j)
            if (tables[i].nID == tables[j].nID || tables[j].nID < 0) return false;
    // This count must match the variables already in the list, so Read, or Add for each entry, has
    // to come before.
    uint32_t items = r.GetU32();
    if (!r.ok() || items != m_vecItems.size()) return false;
    std::vector<int> ids(items);
    for (int& id : ids) id = r.GetI32();
    if (!r.ok()) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        bool known = false;
        // Compared with the tables just read, not with m_vecTables, which still holds the previous
        // ones.
        for (const auto& table : tables) known = known || table.nID == ids[i];
        if (!known) return false;
        m_vecItems[i].nTableID = ids[i];
    }
    m_vecTables = std::move(tables);
    return true;
}

int CLVTList::FindAddressByName(const std::string& name, std::string& address) const
{
    return FindBy(m_vecItems, name, address, true);
}

int CLVTList::FindNameByAddress(const std::string& address, std::string& name) const
{
    return FindBy(m_vecItems, address, name, false);
}

void CLVTList::ReSetIOTypeToTEMP()
{
    // Only the kind changes. The addresses keep the old order of kinds until ReAssignAddress is
    // called.
    for (auto& item : m_vecItems) item.nIOType = LVT_TEMP;
}

std::vector<std::string> CLVTList::GetPrintStrArray() const
{
    std::vector<std::string> lines;
    for (const auto& item : m_vecItems)
        if (!item.strName.empty() || !item.strAddress.empty() || !item.strComment.empty())
            lines.push_back(item.strName + "\t" + item.strAddress + "\t" + item.strComment);
    return lines;
}

void CLVTList::Write(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) {
        CBaseData::PutText(w, item.strName);
        CBaseData::PutText(w, item.strAddress);
        CBaseData::PutText(w, item.strComment);
        w.PutI32(item.nIOType);
        w.PutI32(item.nDataType);
        w.PutI32(item.nCheckResult);
    }
}

bool CLVTList::Read(platform::CByteReader& r)
{
    uint32_t count = 0;
    if (!CBaseData::GetItemCount(r, count, 24)) return false;
    std::vector<CLVTItem> items(count);
    for (auto& item : items) {
        if (!CBaseData::ReadSizedText(r, item.strName, 4096) || !CBaseData::ReadSizedText(r, item.strAddress, 4096) ||
            !CBaseData::ReadSizedText(r, item.strComment, 65536))
            return false;
        item.nIOType = r.GetI32();
        item.nDataType = r.GetI32();
        item.nCheckResult = r.GetI32();
        // A kind or a data type of no variable: the file is damaged.
        if (item.nIOType < LVT_TEMP || item.nIOType > LVT_INOUT || (item.nDataType != 0 && item.GetDataTypeStr().empty())) {
            // A data type of 3 ends here, because GetDataTypeStr matches one exact mask and not a
            // combination; 0 is let through as a row without a type. Failing the reader shows the
            // damage to whoever reads on from it.
            r.Fail();
            return false;
        }
    }
    if (!r.ok()) return false;
    m_vecItems = std::move(items);
    return true;
}

// ---- the entries of one global table ----

int CGVTList::GetCountOfTable(int table) const
{
    return static_cast<int>(std::count_if(m_vecItems.begin(), m_vecItems.end(),
                                          [table](const CGVTItem& item) { return item.nTableID == table; }));
}

int CGVTList::GetIndexOf(int table, int place) const
{
    if (place < 0) return -1;
    // The && keeps place-- from running on rows of other tables. With rows of tables 0, 5, 0, 5,
    // place 1 of table 5 counts down at index 1 and returns index 3.
    for (size_t i = 0; i < m_vecItems.size(); ++i)
        if (m_vecItems[i].nTableID == table && place-- == 0) return static_cast<int>(i);
    return -1;
}

CGVTItem* CGVTList::GetTableItem(int table, int place)
{
    const int index = GetIndexOf(table, place);
    // The pointer goes into the vector, so it must not be kept across an insertion or removal.
    return index < 0 ? nullptr : &m_vecItems[static_cast<size_t>(index)];
}

void CGVTList::InsertEmptyElemAt(int table, int place)
{
    // A negative place gives -1 as well, so it also ends as an append and not as an insertion at
    // the front.
    int index = GetIndexOf(table, place);
    if (index < 0) {
        AddEmptyElemToEnd(table, 1);
        return;
    }
    CGVTItem item;
    item.nTableID = table;
    m_vecItems.insert(m_vecItems.begin() + index, item);
}

void CGVTList::AddEmptyElemToEnd(int table, int count)
{
    if (count <= 0) return;
    // After the table's last entry, so that a table's entries stay together.
    size_t at = m_vecItems.size();
    // Searches backwards for the table's last row. With tables 0, 0, 5, a row for table 0 goes in
    // at index 2, ahead of table 5's; a table without rows gets its first at the end of the
    // vector.
    for (size_t i = m_vecItems.size(); i-- > 0;)
        if (m_vecItems[i].nTableID == table) {
            at = i + 1;
            break;
        }
    CGVTItem item;
    item.nTableID = table;
    m_vecItems.insert(m_vecItems.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), item);
}

void CGVTList::RemoveAt(int table, int place)
{
    const int index = GetIndexOf(table, place);
    if (index >= 0) m_vecItems.erase(m_vecItems.begin() + index);
}

void CGVTList::DeleteList(int table)
{
    // Empties the table but keeps it in m_vecTables, unlike DeleteTableAndList.
    std::erase_if(m_vecItems, [table](const CGVTItem& item) { return item.nTableID == table; });
}

namespace {

// Sets bit on every item whose key (upper case, not empty) occurs twice or more; clears it on the others.
template <class Item, class Key> void MarkRepeats(std::vector<Item>& items, Key key, int bit)
{
    // All keys are counted before any row is marked, so that the first of two equal names gets the
    // bit as well as the second.
    std::map<std::string, int> counts;
    for (const Item& item : items)
        if (const std::string k = platform::g_fAsciiUpper(key(item)); !k.empty()) ++counts[k];
    for (Item& item : items) {
        const std::string k = platform::g_fAsciiUpper(key(item));
        // Only the given bit is changed, so the results of other checks survive: clearing 0x1 in
        // 0x5 leaves 0x4. An empty key always clears it, as several unnamed rows are no repeat.
        if (!k.empty() && counts[k] > 1)
            item.nCheckResult |= bit;
        else
            item.nCheckResult &= ~bit;
    }
}

} // namespace

void CGVTList::CheckNameUnique()
{
    MarkRepeats(m_vecItems, [](const CGVTItem& item) -> const std::string& { return item.strName; }, 0x1);
}

void CGVTList::CheckAddressUnique()
{
    // 0x10 means a repeated address on global entries only; on a local variable the same bit
    // stands for an overlong comment.
    MarkRepeats(m_vecItems, [](const CGVTItem& item) -> const std::string& { return item.strAddress; }, 0x10);
}

std::string CGVTList::GetTableName(int table) const
{
    for (const auto& info : m_vecTables)
        if (info.nID == table) return info.strName;
    return {};
}

// ---- local variables ----

namespace {

// Indexed directly by EnumLVTIOType, so the order of the texts must follow the values 0 to 3.
const char* const k_ioTypes[] = {"TEMP", "IN", "OUT", "IN_OUT"};
struct structDataTypeName {
    int nMask;
    const char* strName;
    int nBits;
};
// The width decides where ReAssignAddress puts a variable: 1 selects the bit area, and any other
// width is divided by 16 to give the number of words.
const structDataTypeName k_dataTypes[] = {{1, "BOOL", 1},   {2, "WORD", 16},  {4, "INT", 16},
                                          {8, "DWORD", 32}, {16, "DINT", 32}, {32, "REAL", 32}};

} // namespace

std::string CLVTItem::GetIOTypeStr() const
{
    return nIOType >= LVT_TEMP && nIOType <= LVT_INOUT ? k_ioTypes[nIOType] : "";
}

void CLVTItem::SetIOTypeStr(const std::string& text)
{
    for (int i = LVT_TEMP; i <= LVT_INOUT; ++i)
        if (platform::g_fEqualsNoCase(text, k_ioTypes[i])) nIOType = i;
}

std::string CLVTItem::GetDataTypeStr() const
{
    for (const auto& type : k_dataTypes)
        if (type.nMask == nDataType) return type.strName;
    return {};
}

void CLVTItem::SetDataTypeStr(const std::string& text)
{
    nDataType = 0;
    for (const auto& type : k_dataTypes)
        if (platform::g_fEqualsNoCase(text, type.strName)) nDataType = type.nMask;
}

bool CLVTList::CanAddLine(int count) const
{
    return count >= 0 && GetCount() + count <= k_nMaxVariables;
}

bool CLVTList::CanInsertLine(int index) const
{
    // The row limit applies first. With 16 parameters, a row can still be put before a TEMP row
    // but not before an IN row, whose kind it would take. An index out of range needs no further
    // test, as AddElemAt then appends a TEMP row.
    if (!CanAddLine(1)) return false;
    // The new row takes the kind of the row it is put before; a parameter
    // there would make one parameter more.
    if (index >= 0 && index < GetCount() && m_vecItems[static_cast<size_t>(index)].nIOType != LVT_TEMP)
        return CanMakeParameter(-1);
    return true;
}

bool CLVTList::CanMakeParameter(int index) const
{
    // A row that is a parameter already can switch between IN, OUT and IN_OUT even at the limit,
    // as the number stays the same. CanInsertLine passes -1 to skip this and ask for room for one
    // more.
    if (index >= 0 && index < GetCount() && m_vecItems[static_cast<size_t>(index)].nIOType != LVT_TEMP) return true;
    // Counts by kind alone, so a row without a data type uses up a place here although IsParameter
    // does not yet accept it.
    const auto parameters = std::count_if(m_vecItems.begin(), m_vecItems.end(),
                                          [](const CLVTItem& item) { return item.nIOType != LVT_TEMP; });
    return parameters < k_nMaxParameters;
}

bool CLVTList::CanDelLine(int index) const
{
    // The last variable stays (it is emptied instead), so the pane always has a row.
    return index >= 0 && index < GetCount() && GetCount() > 1;
}

void CLVTList::AddElemAt(int index)
{
    CLVTItem item;
    // No limit is tested here; that is what CanInsertLine is for.
    if (index < 0 || index >= GetCount()) {
        m_vecItems.push_back(item);
        return;
    }
    // Taking over the kind keeps a group of parameters together. The data type stays 0, so the row
    // is not passed by a CALL until it gets one.
    item.nIOType = m_vecItems[static_cast<size_t>(index)].nIOType;
    m_vecItems.insert(m_vecItems.begin() + index, item);
}

void CLVTList::AddElemToEnd(int count)
{
    for (int i = 0; i < count; ++i) m_vecItems.push_back(CLVTItem{});
}

void CLVTList::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount()) m_vecItems.erase(m_vecItems.begin() + index);
}

void CLVTList::CheckNameUnique()
{
    MarkRepeats(m_vecItems, [](const CLVTItem& item) -> const std::string& { return item.strName; }, 0x1);
}

std::vector<const CLVTItem*> CLVTList::GetParameters() const
{
    // The pointers refer to rows of this list and are valid only until it is changed.
    std::vector<const CLVTItem*> parameters;
    for (const CLVTItem& item : m_vecItems)
        if (item.IsParameter()) parameters.push_back(&item);
    return parameters;
}

std::string CLVTList::ReAssignAddress(int /*fromRow*/)
{
    // The next free bit and word; an area stays full once a variable did not fit in it.
    int bits = 0, words = 0;
    // Once set, a flag keeps later and smaller variables out too. With 63 words used, a DWORD
    // would need 65 and sets wordsFull; a WORD after it gets no address although V63 is free.
    bool bitsFull = false, wordsFull = false;
    auto place = [&](CLVTItem& item) {
        int size = 0;
        for (const auto& type : k_dataTypes)
            if (type.nMask == item.nDataType) size = type.nBits;
        // Clearing first makes sure that a row without a data type, or one that no longer fits,
        // does not keep an old address.
        item.strAddress.clear();
        if (size == 1) {
            // The flag is set only when a BOOL finds no bit left, so exactly 64 of them, LM0 to
            // LM63, fit without a message.
            bitsFull = bitsFull || bits >= k_nLocalBits;
            if (!bitsFull) item.strAddress = "LM" + std::to_string(bits++);
        } else if (size != 0) {
            const int count = size / 16;
            wordsFull = wordsFull || words + count > k_nLocalWords;
            if (!wordsFull) {
                item.strAddress = "V" + std::to_string(words);
                words += count;
            }
        }
    };
    // One pass per kind gives the passing order without moving rows. For the rows TEMP WORD, OUT
    // WORD, IN DINT, the DINT gets V0 and fills V1, the OUT row gets V2 and the TEMP row V3.
    for (int kind : {LVT_IN, LVT_INOUT, LVT_OUT, LVT_TEMP})
        for (CLVTItem& item : m_vecItems)
            if (item.nIOType == kind) place(item);
    // The message does not undo anything: the variables that did fit keep their new addresses.
    return bitsFull || wordsFull ? "局部变量区已满，部分变量没有分配地址" : std::string();
}
