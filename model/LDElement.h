#pragma once
// Ladder elements and the connectors that join them.
//
// Grid geometry: an element sits in row r from column c over `width` columns.
// Its start point is the left edge of column c, its end point the left edge
// of column c + width (points are (row, x) with x = 0 the left rail). A
// vertical line at (r, c) sits on the right edge of cell (r, c) and joins the
// points (r, c + 1) and (r + 1, c + 1). Every point with x = 0 is the left
// rail. A connector is one set of joined points; connector 0 is the left
// rail. A comment (kind 11) fills its row and has no connectors.

#include "model/SmartPtr.h"

#include <string>
#include <vector>

namespace platform {
class CByteWriter;
class CByteReader;
} // namespace platform

// Element kinds.
enum EnumLDElemType {
    LD_CONTACT_NO = 0,    // normally open contact
    LD_CONTACT_NC = 1,    // normally closed contact
    LD_CONTACT_RISE = 2,  // rising edge of the power flow before it ("EU", no operand)
    LD_CONTACT_FALL = 3,  // falling edge of the power flow before it ("ED", no operand)
    LD_STEP_COIL = 4,     // step (STL)
    LD_BOX = 5,           // application instruction box
    LD_COIL = 6,          // output coil
    LD_HLINE = 7,
    LD_VLINE = 8,
    LD_INVERT = 9,
    LD_COMPARE = 10,      // compare contact
    LD_BLOCK_COMMENT = 11,
    LD_ELEM_TYPE_COUNT = 12,
};

class CLDElement;

// One connection point set. The head list holds the elements that start at
// it, the tail list those that end at it, both in the ladder's key order
// (topmost row first). The lists refer to elements the ladder owns; they are
// valid until the ladder's connections are rebuilt or cleared.
//
// The connector keeps the number of its unvisited head and tail elements and
// a cursor to the first unvisited one of each list, kept up to date by
// CLDElement::SetVisited, so that the traversal's questions take constant
// time (amortised: flags only go from clear to set while a ladder is read).
class CLDConnector {
public:
    explicit CLDConnector(int number = 0) : m_nNumber(number) {}
    int GetNumber() const { return m_nNumber; }
    std::vector<CLDElement*>& GetHeadList() { return m_lstHead; }
    std::vector<CLDElement*>& GetTailList() { return m_lstTail; }
    const std::vector<CLDElement*>& GetHeadList() const { return m_lstHead; }
    const std::vector<CLDElement*>& GetTailList() const { return m_lstTail; }
    int GetNumOfHeadList() const { return static_cast<int>(m_lstHead.size()); }
    int GetNumOfTailList() const { return static_cast<int>(m_lstTail.size()); }
    // Elements of the list whose visited flag is clear.
    int GetNVstNumOfHeadList() const { return m_nNVstHead; }
    int GetNVstNumOfTailList() const { return m_nNVstTail; }
    bool IsZeroOfNVstNumOfHeadList() const { return m_nNVstHead == 0; }
    bool IsZeroOfNVstNumOfTailList() const { return m_nNVstTail == 0; }
    bool IsLeftRail() const { return m_nNumber == 0; }
    // The first unvisited element of the list, or null.
    CLDElement* FirstUnvisitedHead() const;
    CLDElement* FirstUnvisitedTail() const;
    // Counts the unvisited elements of both lists afresh (after the lists were filled).
    void RecountVisits();
    // The same, with the unvisited elements of each list counted by the caller.
    void SetVisitCounts(int unvisitedHeads, int unvisitedTails);
    // The outgoing element through which the traversal last walked back into
    // this connector (the branch it means to follow forward), or null.
    CLDElement* GetWalkHead() const { return m_pWalkHead; }
    void SetWalkHead(CLDElement* elem) { m_pWalkHead = elem; }

private:
    friend class CLDElement;
    void OnVisitChange(bool head, bool visited);

    int m_nNumber;
    std::vector<CLDElement*> m_lstHead;
    std::vector<CLDElement*> m_lstTail;
    int m_nNVstHead = 0;
    int m_nNVstTail = 0;
    mutable size_t m_nHeadCursor = 0;
    mutable size_t m_nTailCursor = 0;
    CLDElement* m_pWalkHead = nullptr;
};

using LDConnPtr = Smart_ptr::SmartPtr<CLDConnector>;

class CLDElement {
public:
    // The key factor of the ladder map: key = row * m_nMapFactor + column.
    static constexpr long m_nMapFactor = 1000;

    explicit CLDElement(int type = LD_CONTACT_NO);
    virtual ~CLDElement() = default;
    // A new element of the kind (a subclass where one exists); null for an unknown kind.
    static CLDElement* CreateElem(int type);
    virtual CLDElement* Clone() const { return new CLDElement(*this); }

    int GetType() const { return m_nType; }
    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    int GetWidth() const { return m_nWidth; }
    int GetLastCol() const { return m_nCol + m_nWidth - 1; }
    void SetPosition(int row, int col);
    void SetWidth(int width) { m_nWidth = width < 1 ? 1 : width; }
    long GetMapKey() const { return m_lMapKey; }
    static long MakeKey(int row, int col) { return static_cast<long>(row) * m_nMapFactor + col; }

    // Contacts and OUT coils: the operand; other coils, boxes and compare
    // contacts: the whole instruction ("SET Y0", "MOV D0 D1"); comments: the
    // comment text.
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }
    const std::string& GetComment() const { return m_strComment; }
    void SetComment(const std::string& comment) { m_strComment = comment; }
    int GetCheckResult() const { return m_nCheckResult; }
    void SetCheckResult(int result) { m_nCheckResult = result; }

    // The mnemonic: "LD", "LDI", "EU", "ED", "STL", "OUT", "INV" by kind,
    // the first word of a box or compare contact; "" for lines and comments.
    std::string GetInstructionName() const;
    // The instruction line of the element ("LD X0", "MOV D0 D1").
    std::string GetWholeInstruction() const;
    // Operands: those after the box's mnemonic, or the contact's or coil's operand.
    std::vector<std::string> GetParamList() const;
    // A "TRANS" box (the end of a transition condition).
    bool IsTrans() const;
    // Turns an output (coil or box) into a "TRANS" box of one column, its
    // resolved addresses cleared; its connectors stay as they are.
    void MakeTransBox();
    bool IsLine() const { return m_nType == LD_HLINE || m_nType == LD_VLINE; }
    // An output: a coil (OUT, SET, RST, TRANS ...) or an application instruction box.
    bool IsOutput() const { return m_nType == LD_COIL || m_nType == LD_BOX; }

    // Editing state (not stored): the element must make its drawing anew, and
    // its element addresses must be resolved again before monitoring.
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed = true) { m_bChanged = changed; }
    bool IsAddrListStale() const { return m_bAddrStale; }
    void SetAddrListStale(bool stale = true) { m_bAddrStale = stale; }

    // Element addresses resolved by a verifier (monitoring); cleared before a new check.
    std::vector<std::string>& GetAddrList() { return m_vecAddr; }
    const std::vector<std::string>& GetAddrList() const { return m_vecAddr; }
    void ClearAddrList() { m_vecAddr.clear(); }

    // Made by a conversion from a chart element (a step contact, a target
    // box or coil, a "RET"), not read from a drawing; not stored.
    bool IsGenerated() const { return m_bGenerated; }
    void SetGenerated(bool generated = true) { m_bGenerated = generated; }

    bool IsVisited() const { return m_bVisited; }
    // Sets the flag and keeps the counts of the element's two connectors.
    void SetVisited(bool visited);

    const LDConnPtr& GetStartConn() const { return m_pStartConn; }
    const LDConnPtr& GetEndConn() const { return m_pEndConn; }
    void SetConnectors(const LDConnPtr& start, const LDConnPtr& end)
    {
        m_pStartConn = start;
        m_pEndConn = end;
    }
    // The second link: the first element that starts at this element's end connector.
    CLDElement* GetSecondLink() const { return m_pSecondLink; }
    void SetSecondLink(CLDElement* next) { m_pSecondLink = next; }
    void ClearConnections();

    void Write(platform::CByteWriter& w) const;
    // A new element read from the stream; null (reader failed) on bad data.
    static CLDElement* Read(platform::CByteReader& r);

protected:
    // What the connection passes and the network walks read come first, so
    // that they share the object's first cache line; the texts follow.
    int m_nType;
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nWidth = 1;
    bool m_bVisited = false;
    bool m_bGenerated = false;
    bool m_bChanged = true;
    bool m_bAddrStale = true;
    int m_nCheckResult = 0;
    long m_lMapKey = 0;
    LDConnPtr m_pStartConn;
    LDConnPtr m_pEndConn;
    CLDElement* m_pSecondLink = nullptr;
    std::string m_strText;
    std::string m_strComment;
    std::vector<std::string> m_vecAddr;
};

class CLDHLine : public CLDElement {
public:
    CLDHLine() : CLDElement(LD_HLINE) {}
    CLDElement* Clone() const override { return new CLDHLine(*this); }
};

class CLDVLine : public CLDElement {
public:
    CLDVLine() : CLDElement(LD_VLINE) {}
    CLDElement* Clone() const override { return new CLDVLine(*this); }
};

class CLDBlockComm : public CLDElement {
public:
    CLDBlockComm();
    CLDElement* Clone() const override { return new CLDBlockComm(*this); }
};

using LDElemPtr = Smart_ptr::SmartPtr<CLDElement>;
