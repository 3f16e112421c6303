#pragma once
// CDebugSetLogic: what the element value dialog does, without widgets. The
// dialog lists one row per usable element (name as the editor shows it, X
// and Y in octal; data type; value; a tick) in one of four modes: 0 force,
// 1 write, 2 release forces, 3 show the force table. OK checks the ticked
// rows (force limits of the PLC, the value of each row by its type and the
// model's special-register ranges) and queues one asynchronous force,
// write or release for them; the result goes to the main frame. Messages
// go through the prompter; row numbers are the grid's (the header is row 0).

#include "comm/CommTypes.h"
#include "model/ForceTable.h"
#include "platform/MessagePort.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IHWLexer;

struct structDebugRow {
    std::string strName;  // column 1
    int nType = softaddr::kBool;
    std::string strValue; // column 3
    bool bTicked = true;  // column 4
};

class CDebugSetLogic {
public:
    enum { MODE_FORCE = 0, MODE_WRITE = 1, MODE_UNFORCE = 2, MODE_READ_FORCES = 3 };
    enum { COL_HIDDEN = 0, COL_NAME = 1, COL_TYPE = 2, COL_VALUE = 3, COL_TICK = 4 };
    // Queues the map: force (urgent), write (normal) or release (urgent).
    using Sender = std::function<void(int mode, std::unique_ptr<CSoftAddrMap> elements)>;

    // elements: the caller's selection (not kept); the force table and the
    // model's hardware reader (may be null) are read while the dialog lives;
    // results of the queued command go to target.
    CDebugSetLogic(int mode, const CSoftAddrMap* elements, const CForceTable& forceTable, IHWLexer* hardware,
                   platform::TargetId target);

    int Mode() const { return m_nMode; }
    std::string Title() const;
    static const char* TypeName(int type);
    static int TypeFromName(const std::string& name);
    // Header " |<地址|<数据类型|<值|<是/否" and the column widths.
    static const char* HeaderText() { return " |<地址|<数据类型|<值|<是/否"; }
    bool IsColumnHidden(int column) const;

    // Builds the rows (mode 3: from the force table).
    void FillRows();
    std::vector<structDebugRow>& Rows() { return m_rows; }
    const std::vector<structDebugRow>& Rows() const { return m_rows; }
    // Grid row (1-based) to row record; null outside.
    structDebugRow* Row(int gridRow);

    bool CanEdit(int gridRow, int column) const;
    // The drop-down texts of the value cell: "ON", "OFF" for BOOL, else none.
    std::vector<std::string> ValueChoices(int gridRow) const;
    // After an edit of the value cell: trimmed; a REAL number in its float text.
    void AfterEdit(int gridRow, int column);
    // Checks the value of a row; the message (with "第%d行：") when it fails.
    bool CheckValue(int gridRow);

    // OK: true when the dialog closes; false keeps it open on FocusRow().
    bool OnOK();
    bool ForceOrWrite(bool force);
    bool Unforce();
    int FocusRow() const { return m_nFocusRow; }

    void SetSender(Sender sender) { m_fnSend = std::move(sender); }

private:
    bool refuse(int gridRow, const std::string& message);
    structSoftAddr recordOf(const structDebugRow& row) const;

    int m_nMode;
    CSoftAddrMap m_elements;
    const CForceTable& m_forceTable;
    IHWLexer* m_pHardware;
    platform::TargetId m_target;
    std::vector<structDebugRow> m_rows;
    int m_nFocusRow = 0;
    Sender m_fnSend;
};
