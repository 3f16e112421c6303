#pragma once
// CCanSymPage: the logic of the CANopen master sheet's page "符号". It lists
// every mapped PDO object of every slave with its access address (the D word
// the PLC program reads or writes it through): first the objects the master
// receives (the slaves' transmit PDOs), then those it sends; it sets the
// start of the D area, assigns every address anew, takes single addresses,
// and builds the global variables the sheet adds to the project when it is
// accepted.

#include "commcfg/CanOpenSheet.h"
#include "model/VarTable.h"
#include "tables/grid/TableView.h"

#include <string>
#include <vector>

class CCanSymPage;

// The symbol grid: only the address column is edited, and the page takes the edit.
class CCanSymTable : public CTableView {
public:
    explicit CCanSymTable(CCanSymPage& page) : m_page(page) {}
    bool IsCellEditable(int row, int col) override;
    void OnAfterEdit(int row, int col, const std::string& text) override;

private:
    CCanSymPage& m_page;
};

class CCanSymPage {
public:
    CCanSymPage(CCanOpenSheet& sheet, IHWLexer* hwLexer);

    void OnSetActive() { FillSymbolGrid(); }
    void FillSymbolGrid();
    CCanSymTable& SymbolGrid() { return m_table; }

    std::string& StartText() { return m_strStart; }
    // Every change of the start edit: the receive map's start follows it.
    void OnStartChanged(const std::string& text);
    // "重设存取地址" (asks first): false when the user cancelled or the
    // start is not a number.
    bool ResetAddresses();

    // A typed address: "D" or "d" and a decimal word number that exists on
    // the model (the second word too for a 32-bit object).
    bool ParseAccessAddress(const std::string& text, bool is32Bit, uint16_t& address) const;
    void StoreAccessAddress(int row, uint16_t address);
    // The end of an edit of the address cell: false (message 62703, old text
    // back) for a refused address.
    bool OnAddressEdited(int row, const std::string& text, const std::string& oldText);

    // "生成全局变量": the variables are made when the sheet is accepted (once,
    // however often the button was pressed).
    void RequestGlobals() { m_bGlobals = true; }
    bool GlobalsRequested() const { return m_bGlobals; }
    // The variables of the rows as they stand: address of column 5, comment
    // the texts of columns 0 to 4 joined by "_", no name, table 0.
    std::vector<CGVTItem> MakeGlobals() const;

private:
    struct structRow {
        structSLAVEINFO* slave;
        bool transmitPdo;   // the slave's transmit PDOs (the receive map)
        int pdo;
        int slot;
        int mapEntry;       // index in its map
    };
    void CollectRows();

    CCanOpenSheet& m_sheet;
    IHWLexer* m_pHWLexer;
    CCanSymTable m_table;
    std::vector<structRow> m_rows;
    std::string m_strStart;
    bool m_bGlobals = false;
};
