/*
 * Keeps the visit state of ladder elements, derives instruction text from their kind, and reads
 * and writes their binary record. SetVisited changes an element's flag and reports it to the start
 * and end connectors, where OnVisitChange adjusts the counts and the FirstUnvisited searches move
 * a cursor forward. Once a connector's lists are filled, RecountVisits or SetVisitCounts has to
 * run before its counts mean anything. GetInstructionName also decides how GetWholeInstruction and
 * GetParamList treat a coil's text. Read takes the fields in the order Write puts them.
 */
#include "model/LDElement.h"

#include "model/BaseData.h"
#include "model/LDData.h"
#include "platform/ByteStream.h"

// The cursor stays on the element returned, so the next call resumes there and passes no visited
// element again until a reset. At the end of the list it rests at size() and the result is null.
CLDElement* CLDConnector::FirstUnvisitedHead() const
{
    while (m_nHeadCursor < m_lstHead.size() && m_lstHead[m_nHeadCursor]->IsVisited()) ++m_nHeadCursor;
    return m_nHeadCursor < m_lstHead.size() ? m_lstHead[m_nHeadCursor] : nullptr;
}

CLDElement* CLDConnector::FirstUnvisitedTail() const
{
    while (m_nTailCursor < m_lstTail.size() && m_lstTail[m_nTailCursor]->IsVisited()) ++m_nTailCursor;
    return m_nTailCursor < m_lstTail.size() ? m_lstTail[m_nTailCursor] : nullptr;
}

void CLDConnector::RecountVisits()
{
    m_nNVstHead = m_nNVstTail = 0;
    for (const CLDElement* e : m_lstHead)
        if (!e->IsVisited()) ++m_nNVstHead;
    for (const CLDElement* e : m_lstTail)
        if (!e->IsVisited()) ++m_nNVstTail;
    m_nHeadCursor = m_nTailCursor = 0;
    m_pWalkHead = nullptr;
}

void CLDConnector::SetVisitCounts(int unvisitedHeads, int unvisitedTails)
{
    // The counts are taken as given and not compared with the lists; later changes only add or
    // subtract one, so an error here would persist.
    m_nNVstHead = unvisitedHeads;
    m_nNVstTail = unvisitedTails;
    m_nHeadCursor = m_nTailCursor = 0;
    m_pWalkHead = nullptr;
}

void CLDConnector::OnVisitChange(bool head, bool visited)
{
    int& count = head ? m_nNVstHead : m_nNVstTail;
    count += visited ? -1 : 1;
    // A cleared flag may lie before the cursor.
    if (!visited) {
        (head ? m_nHeadCursor : m_nTailCursor) = 0;
        m_pWalkHead = nullptr;
    }
}

void CLDElement::SetVisited(bool visited)
{
    // Setting the same value again must not reach the connectors, or one element would be counted
    // twice.
    if (visited == m_bVisited) return;
    m_bVisited = visited;
    if (m_pStartConn) m_pStartConn->OnVisitChange(true, visited);
    if (m_pEndConn) m_pEndConn->OnVisitChange(false, visited);
}

CLDElement::CLDElement(int type) : m_nType(type) {}

// A width of nMaxCol + 1 covers columns 0 to nMaxCol, so a comment fits only at column 0.
CLDBlockComm::CLDBlockComm() : CLDElement(LD_BLOCK_COMMENT) { m_nWidth = CLDData::nMaxCol + 1; }

CLDElement* CLDElement::CreateElem(int type)
{
    switch (type) {
    case LD_HLINE: return new CLDHLine();
    case LD_VLINE: return new CLDVLine();
    case LD_BLOCK_COMMENT: return new CLDBlockComm();
    default:
        if (type < 0 || type >= LD_ELEM_TYPE_COUNT) return nullptr;
        return new CLDElement(type);
    }
}

void CLDElement::SetPosition(int row, int col)
{
    m_nRow = row;
    m_nCol = col;
    // The key has to change together with the position: row 3, column 2 gives 3002.
    m_lMapKey = MakeKey(row, col);
}

std::string CLDElement::GetInstructionName() const
{
    switch (m_nType) {
    case LD_CONTACT_NO: return "LD";
    case LD_CONTACT_NC: return "LDI";
    case LD_CONTACT_RISE: return "EU";
    case LD_CONTACT_FALL: return "ED";
    case LD_STEP_COIL: return "STL";
    case LD_COIL:
        // A coil other than OUT carries its mnemonic: "SET Y0", "TRANS".
        if (size_t space = m_strText.find(' '); space != std::string::npos) return m_strText.substr(0, space);
        if (m_strText == "TRANS") return m_strText;
        return "OUT";
    case LD_INVERT: return "INV";
    case LD_BOX:
    case LD_COMPARE: {
        size_t space = m_strText.find(' ');
        // Without a blank, space is npos and substr returns the whole text, so a box "TRANS" is
        // its own mnemonic.
        return m_strText.substr(0, space);
    }
    default: return "";
    }
}

std::string CLDElement::GetWholeInstruction() const
{
    switch (m_nType) {
    case LD_BOX:
    case LD_COMPARE: return m_strText;
    case LD_COIL:
        if (GetInstructionName() != "OUT") return m_strText;
        return "OUT " + m_strText;
    case LD_INVERT:
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL: return GetInstructionName();
    case LD_HLINE:
    case LD_VLINE:
    case LD_BLOCK_COMMENT: return "";
    default: return GetInstructionName() + " " + m_strText;
    }
}

std::vector<std::string> CLDElement::GetParamList() const
{
    std::vector<std::string> params;
    const bool named = m_nType == LD_BOX || m_nType == LD_COMPARE ||
                       (m_nType == LD_COIL && GetInstructionName() != "OUT");
    if (named) {
        size_t space = m_strText.find(' ');
        if (space == std::string::npos) return params;
        size_t i = space;
        while (i < m_strText.size()) {
            while (i < m_strText.size() && m_strText[i] == ' ') ++i;
            size_t e = m_strText.find(' ', i);
            // For "MOV D0 D1" the first blank is at 3: i moves to 4 and e to 6, which gives "D0";
            // then i is 7 and e is npos, so "D1" runs to the end. Trailing blanks carry i to the
            // end and add nothing.
            if (i < m_strText.size()) params.push_back(m_strText.substr(i, e == std::string::npos ? e : e - i));
            i = e == std::string::npos ? m_strText.size() : e;
        }
    } else if (m_nType != LD_HLINE && m_nType != LD_VLINE && m_nType != LD_BLOCK_COMMENT &&
               m_nType != LD_INVERT && m_nType != LD_CONTACT_RISE && m_nType != LD_CONTACT_FALL &&
               !m_strText.empty()) {
        params.push_back(m_strText);
    }
    return params;
}

bool CLDElement::IsTrans() const
{
    return (m_nType == LD_BOX || m_nType == LD_COIL) && GetInstructionName() == "TRANS";
}

void CLDElement::MakeTransBox()
{
    m_nType = LD_BOX;
    m_strText = "TRANS";
    m_vecAddr.clear();
    m_nWidth = 1;
    m_bChanged = true;
}

void CLDElement::ClearConnections()
{
    m_pStartConn.Release();
    m_pEndConn.Release();
    m_pSecondLink = nullptr;
}

void CLDElement::Write(platform::CByteWriter& w) const
{
    w.PutU8(static_cast<uint8_t>(m_nType));
    w.PutI32(m_nRow);
    w.PutI32(m_nCol);
    w.PutU16(static_cast<uint16_t>(m_nWidth));
    CBaseData::PutText(w, m_strText);
    CBaseData::PutText(w, m_strComment);
    w.PutI32(m_nCheckResult);
}

CLDElement* CLDElement::Read(platform::CByteReader& r)
{
    int type = r.GetU8();
    int row = r.GetI32();
    int col = r.GetI32();
    int width = r.GetU16();
    std::string text, comment;
    if (!CBaseData::ReadSizedText(r, text, 65536) || !CBaseData::ReadSizedText(r, comment, 65536)) return nullptr;
    int check = r.GetI32();
    // These checks come before the element is created, so bad data leaves nothing to free, and the
    // type limit means CreateElem cannot return null for an unknown kind. The last column is col +
    // width - 1: width 3 at column 2 needs nMaxCol to be at least 4.
    if (!r.ok() || type >= LD_ELEM_TYPE_COUNT || row < 0 || col < 0 || col > CLDData::nMaxCol || width < 1 ||
        row >= CLDData::k_nMaxRows || col + width - 1 > CLDData::nMaxCol) {
        r.Fail();
        return nullptr;
    }
    CLDElement* e = CreateElem(type);
    e->SetPosition(row, col);
    e->m_nWidth = width;
    e->m_strText = std::move(text);
    e->m_strComment = std::move(comment);
    e->m_nCheckResult = check;
    return e;
}
