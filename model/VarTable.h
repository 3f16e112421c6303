#pragma once
// Global and local variable tables: names for element addresses.

#include "model/BaseData.h"

#include <string>
#include <string_view>
#include <vector>

struct CGVTItem {
    std::string strName;
    std::string strAddress;
    std::string strComment;
    // The table's check bits (0 when the entry passed): 0x1 name not unique,
    // 0x2 bad character, 0x4 name over 16 bytes, 0x8 keyword or element
    // address, 0x10 address not unique, 0x20 address not valid, 0x40 comment
    // over 40 bytes.
    int nCheckResult = 0;
    int nTableID = 0;     // the table the variable belongs to
};

// One global variable table: its id (0 the default table, which always
// exists) and its name ("" for the default table's built-in name).
struct structGVTTableInfo {
    int nID = 0;
    std::string strName;
};

class CGVTList {
public:
    std::vector<CGVTItem>& Items() { return m_vecItems; }
    const std::vector<CGVTItem>& Items() const { return m_vecItems; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    void Add(const CGVTItem& item) { m_vecItems.push_back(item); }
    void RemoveAll() { m_vecItems.clear(); }
    // 1 and the address when a variable has this name (case ignored), else 0.
    int FindAddressByName(const std::string& name, std::string& address) const;
    // 1 and the name when a variable has this address (case ignored), else 0.
    int FindNameByAddress(const std::string& address, std::string& name) const;

    void Write(platform::CByteWriter& w) const;
    bool Read(platform::CByteReader& r);

    // ---- the entries of one table, by their place in the table (0 first) ----
    int GetCountOfTable(int table) const;
    // The index in Items() of the table's entry; -1 when there is none.
    int GetIndexOf(int table, int place) const;
    CGVTItem* GetTableItem(int table, int place);
    // An empty entry before the table's entry at place (after its last for a place past the end).
    void InsertEmptyElemAt(int table, int place);
    // count empty entries after the table's last one.
    void AddEmptyElemToEnd(int table, int count);
    void RemoveAt(int table, int place);
    // Removes every entry of the table.
    void DeleteList(int table);
    // Bit 0x1 on every entry whose name another entry of any table also has
    // (case ignored), cleared on the others; 0x10 likewise for addresses.
    void CheckNameUnique();
    void CheckAddressUnique();
    // The table's name ("" for the default table or an unknown id).
    std::string GetTableName(int table) const;

    // ---- the tables the variables are grouped in ----
    const std::vector<structGVTTableInfo>& Tables() const { return m_vecTables; }
    // Non-zero while a table has this id.
    int isExistGVTFileID(int id) const;
    // The number of tables (the default table included).
    int GetarrayFileIdSize() const { return static_cast<int>(m_vecTables.size()); }
    // The smallest positive number no table has as its id: the id and the
    // name number of the next table AddTable makes.
    int GetEmptyTableNum() const;
    // Appends a table with the next free id; the id.
    int AddTable(const std::string& name);
    // Non-zero when a table already has this name (case ignored).
    int TableNameIsSame(const std::string& name) const;
    // False when no table has the id.
    bool ChangeTableName(int id, const std::string& name);
    // Removes the table and its variables; the default table stays.
    bool DeleteTableAndList(int id);
    // The table section of the file (after the variables): the tables and
    // each variable's table id.
    void WriteTables(platform::CByteWriter& w) const;
    bool ReadTables(platform::CByteReader& r);

private:
    std::vector<CGVTItem> m_vecItems;
    std::vector<structGVTTableInfo> m_vecTables{structGVTTableInfo{}};
};

// I/O kinds of a local variable.
enum EnumLVTIOType { LVT_TEMP = 0, LVT_IN = 1, LVT_OUT = 2, LVT_INOUT = 3 };

struct CLVTItem {
    std::string strName;
    std::string strAddress;
    std::string strComment;
    int nIOType = LVT_TEMP;
    int nDataType = 0;    // EnumPLCDataType mask: 1 BOOL, 2 WORD, 4 INT, 8 DWORD, 16 DINT, 32 REAL; 0 none
    // The pane's check bits: 0x1 name not unique, 0x2 bad character, 0x4 name
    // over 16 bytes, 0x8 keyword or element address, 0x10 comment over 40 bytes.
    int nCheckResult = 0;

    // A parameter of its subroutine: IN, OUT or IN_OUT with a data type.
    bool IsParameter() const { return nIOType != LVT_TEMP && nDataType != 0; }
    // "TEMP", "IN", "OUT", "IN_OUT"; setting an unknown text keeps the kind.
    std::string GetIOTypeStr() const;
    void SetIOTypeStr(const std::string& text);
    // "BOOL", "WORD" ... or "" for none; an unknown text sets none.
    std::string GetDataTypeStr() const;
    void SetDataTypeStr(const std::string& text);
};

class CLVTList {
public:
    std::vector<CLVTItem>& Items() { return m_vecItems; }
    const std::vector<CLVTItem>& Items() const { return m_vecItems; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    void Add(const CLVTItem& item) { m_vecItems.push_back(item); }
    void RemoveAll() { m_vecItems.clear(); }
    int FindAddressByName(const std::string& name, std::string& address) const;
    int FindNameByAddress(const std::string& address, std::string& name) const;
    // Every variable becomes TEMP (programs without parameters).
    void ReSetIOTypeToTEMP();
    // One printable line per variable: "name<TAB>address<TAB>comment" (a
    // row left wholly empty prints nothing).
    std::vector<std::string> GetPrintStrArray() const;

    // ---- the local variable pane's edits ----
    static constexpr int k_nMaxVariables = 64;
    static constexpr int k_nMaxParameters = 16;
    // The local area of one program level in the PLC: 64 bits LM0-LM63 and
    // 64 words V0-V63. A call clears the callee's area and passes its
    // parameters in it.
    static constexpr int k_nLocalBits = 64;
    static constexpr int k_nLocalWords = 64;
    // Whether count more variables fit (64 at most).
    bool CanAddLine(int count) const;
    // Whether a variable may be inserted before index (64 at most; a new
    // variable takes the kind of its neighbour, and parameters are 16 at most).
    bool CanInsertLine(int index) const;
    // Whether the variable at index may become a parameter (IN, OUT or
    // IN_OUT) without making more than 16 of them.
    bool CanMakeParameter(int index) const;
    // Whether the variable at index may be removed (false for an index out of range).
    bool CanDelLine(int index) const;
    // A new TEMP variable before index (at the end for an index past it).
    void AddElemAt(int index);
    void AddElemToEnd(int count);
    void RemoveAt(int index);
    // Bit 0x1 on every variable whose name another one has (case ignored).
    void CheckNameUnique();
    // The unit's parameters in the order a CALL passes them: the IN, OUT and
    // IN_OUT variables that have a data type, in list order.
    std::vector<const CLVTItem*> GetParameters() const;
    // Gives the variables the addresses the PLC passes parameters in: the
    // input parameters first, then the in-out, then the output parameters
    // (each group in list order), then the TEMP variables. A BOOL takes the
    // next free bit LMn, a WORD or INT the next free word Vn, a DWORD, DINT
    // or REAL the next two words (the address names the first, which holds
    // the high half); bits and words are counted apart from 0. A variable
    // without data type gets no address. The message text is empty unless
    // the local area (k_nLocalBits, k_nLocalWords) is too small: then the
    // variables that do not fit, and those of the same area after them, get
    // no address. fromRow: the first pane row (1-based) that changed, or -1;
    // the addresses are recomputed from the start, so the result does not
    // depend on it.
    std::string ReAssignAddress(int fromRow = -1);

    void Write(platform::CByteWriter& w) const;
    bool Read(platform::CByteReader& r);

private:
    std::vector<CLVTItem> m_vecItems;
};

// The project's global variable table file (FileType 3).
class CLinkedData;

class CGVTTable : public CBaseData {
public:
    // ---- image form "PLCAPP.GVT": the variables with the inverter table
    //
    // The compiled-file head and tail (CPLCFile) around the data: kind 4,
    // head byte 2, format word 0x100. Data, every number most significant
    // byte first, texts GBK with a length of the given width:
    //   u16 variable count, per variable: name (u8 length), address (u8),
    //       comment (u16), u16 table id
    //   u16 table count, per table: u16 id, name (u8 length)
    //   u16 device count, per device of the inverter table: name (u8),
    //       model (u8), u8 port, u8 station
    //
    // Writes the image to path; the bytes written, 0 when a text cannot be
    // written in GBK, is too long, or the file cannot be written.
    size_t SaveVKRFile(const std::string& path, const CLinkedData* linked) const;
    static bool BuildVKRFile(const CGVTList& list, const CLinkedData* linked, std::string& out,
                             std::string* error = nullptr);
    // Reads an image into this table and the inverter table (when given);
    // both keep what they held when it is refused. Non-zero on success.
    int LoadVKRFile(const std::string& path, CLinkedData* linked);
    bool LoadVKRBytes(std::string_view bytes, CLinkedData* linked, std::string* error = nullptr);

    int GetFileType() const override { return 3; }
    void Clear() override { m_list.RemoveAll(); }
    CGVTList& GetList() { return m_list; }
    const CGVTList& GetList() const { return m_list; }

protected:
    const char* FormatTag() const override { return "GVTB"; }
    // Version 2 adds the table section; a version 1 file has the default table only.
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override
    {
        m_list.Write(w);
        m_list.WriteTables(w);
    }
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string&) override
    {
        CGVTList list;
        if (!list.Read(r) || (version >= 2 && !list.ReadTables(r))) return false;
        m_list = std::move(list);
        return true;
    }

private:
    CGVTList m_list;
};
