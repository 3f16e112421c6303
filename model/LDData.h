#pragma once
// A ladder program unit (or the inner ladder of an SFC element): its elements
// on a row/column grid, the connectors between them, and the networks.
//
// Traversal, as the conversion reads a network (a network is the set of
// elements joined through connectors other than the left rail):
// - GetFirstLDElem: the first unvisited element in key order (topmost row,
//   then leftmost column) that starts at the left rail, or an unvisited
//   comment row. A network is therefore opened by its topmost rail element.
//   Reading the networks in order, each search starts at the previous
//   network's first element, so that the whole reading stays linear.
// - GetNextLDElem (end, start): among the unvisited elements, in this order,
//   (a) one ending at the end connector, (b) one starting at the end
//   connector, (c) one starting at the start connector unless that is the
//   left rail (a new branch at the rail is the next network); within each
//   list the topmost row first. For (a) the walk goes back along unvisited
//   elements that end at the found element's start connector, so that a
//   branch is entered at its left end, and every connector it passes
//   remembers the element it came through: (b) takes that one first, so the
//   walk goes forward along the branch it went back over. Under this order a
//   connector is left only once all of its incoming elements were read, so
//   every series/parallel network reduces. The backflow mark is set when the
//   element so found starts at a connector that is not the left rail and
//   into which no element leads: current could only reach it right to left.
//   Every answer takes constant time (the element's handle aside, a map
//   look-up) apart from the walk back, whose elements the reading then follows.
// - The collecting connector (GetConvergeConnector) holds, after
//   SetAllCommsConn and in key order, the elements that make a network
//   invalid as drawn: an element bridged by plain horizontal wires (a short
//   circuit, FindSelf), an element through which current can only flow right
//   to left, and one element of each network that is not series/parallel (a
//   bridge, see CLDBridgeFinder).

#include "model/BaseData.h"
#include "model/LDElement.h"
#include "model/TextSearch.h"
#include "model/VarTable.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

struct structCoordinate {
    int nRow = 0;
    int nCol = 0;
};

class CLDData : public CBaseData {
public:
    static constexpr int nMinRow = 0;
    static constexpr int nMinCol = 0;
    // Last column of a ladder program, and inside a step or transition.
    static constexpr int nMaxCol = 31;
    static constexpr int nMaxColInner = 15;
    static constexpr int k_nMaxRows = 100000;

    CLDData() = default;
    CLDData(const CLDData& other);
    CLDData& operator=(const CLDData& other);
    ~CLDData() override;

    int GetFileType() const override { return 1; }
    void Clear() override;

    // Elements (kind 8 goes to the vertical-line table).
    // False when a cell the element covers is taken or it lies off the grid.
    bool AddElem(const LDElemPtr& elem);
    bool AddElem(CLDElement* elem) { return AddElem(LDElemPtr(elem)); }
    // The element covering the cell (vertical lines excluded).
    LDElemPtr GetElem(int row, int col) const;
    LDElemPtr GetVLine(int row, int col) const;
    // Removes the element that starts at the cell (or the vertical line there when vline).
    bool RemoveElem(int row, int col, bool vline = false);
    const std::map<long, LDElemPtr>& GetElemMap() const { return m_mapElems; }
    const std::map<long, LDElemPtr>& GetVLineMap() const { return m_mapVLines; }
    bool HasValidElem() const { return !m_mapElems.empty(); }
    // A new element made from a kind that a verifier reports (the same kind numbers).
    static CLDElement* CreateCorrespondElem(int kind, const std::string& text = "");
    // Empties the ladder and makes it the condition of a transition: one "TRANS"
    // box in the first row, in the column given (the inner ladder's last by default).
    void InitAsTrans(int column = nMaxColInner);

    // Rows.
    int GetMaxElemRow() const { return m_nMaxRow; }
    void IncreaseMaxElemRow(int rows);
    int GetRowCount() const { return m_nMaxRow; }

    // Networks (start rows, ascending).
    const std::vector<int>& GetNetworks() const { return m_vecNetworks; }
    void AddNetwork(int startRow);
    void ClearNetworks() { m_vecNetworks.clear(); }
    // The networks as the diagram stands: each set of elements joined through
    // connectors other than the left rail starts at the row of its topmost
    // element on the rail (the row a conversion gives it); comment rows and
    // elements that no rail reaches start none.
    void FindNetworks();

    // Connections. clearVisited: every visited flag is cleared first.
    void SetAllCommsConn(bool clearVisited = false);
    // Builds the connections after checking every element lies on the grid
    // and no two overlap; false (and no connections) otherwise.
    bool GenConnList();
    void ClearAllConnections();
    const std::vector<LDConnPtr>& GetConnectors() const { return m_vecConns; }
    LDConnPtr GetConnector(int number) const;
    // True while the connections stand and no element came in since they
    // were made: GetElemOrder then holds every element, in key order.
    bool HasElemOrder() const { return !m_vecOrder.empty() && m_vecOrder.size() == m_mapElems.size(); }
    const std::vector<CLDElement*>& GetElemOrder() const { return m_vecOrder; }
    const LDConnPtr& GetConvergeConnector() const { return m_pConvergeConn; }

    // Traversal (see above).
    // fromKey: where to start looking; a caller that reads the networks in
    // order passes the key of the previous network's first element.
    LDElemPtr GetFirstLDElem(long fromKey = 0) const;
    LDElemPtr GetNextLDElem(const LDConnPtr& endConn, const LDConnPtr& startConn, bool& bBackflow) const;
    // Marks every element of the element's network visited; the number of
    // elements whose flag was clear until now.
    int SetVisitedFlag(CLDElement* elem);
    int SetVisitedFlag(const LDElemPtr& elem) { return SetVisitedFlag(elem.Get()); }
    void ClearVisitedFlags();
    // The number of elements in the element's network (constant time after
    // SetAllCommsConn); 0 for an element without connections.
    int NetworkElementCount(const CLDElement* elem) const;
    // The first unvisited element in key order, or an empty handle.
    LDElemPtr FindNotVisitedFlag() const;

    // The number of elements collected at the connector: for the collecting
    // connector every one, for another connector its incoming elements when
    // two or more meet there; 0 otherwise.
    int ConvergeConnector(const LDConnPtr& conn) const;
    // True when the element's two ends are joined by horizontal lines alone
    // (constant time after SetAllCommsConn).
    bool FindSelf(const CLDElement* elem) const;
    // The first element ending at the connector that FindSelf finds shorted
    // (constant time after SetAllCommsConn).
    LDElemPtr FindSelf(const LDConnPtr& conn) const;

    // 0 addresses, 1 symbols. Switching maps the operands through the
    // program's local variables ("#name") and then the globals (CSymbolMap):
    // the diagram's own list, or that of the SFC program whose inner ladder
    // this is.
    int GetAddressingWay() const { return m_nAddressWay; }
    void SetAddressingWay(int way, const CGVTList* globals) { SetAddressingWay(way, globals, &m_LVTList); }
    void SetAddressingWay(int way, const CGVTList* globals, const CLVTList* locals);

    CLVTList& GetLVTList() { return m_LVTList; }

    // ---- Editing primitives of the ladder editor (LDDataEdit.cpp) ----
    // Every change drops the connections (they refer to the elements); a
    // reader that needs them builds them again with SetAllCommsConn.
    // The element (vertical lines excluded) whose first cell is (row, col).
    LDElemPtr GetElemAt(int row, int col) const;
    // Enters the element under its key, replacing the one that starts there;
    // the row extent grows to cover it. The caller keeps cells from overlapping.
    void PutElem(const LDElemPtr& elem);
    // A vertical line on the right edge of the cell; false when one is there
    // or the cell lies off the grid.
    bool PutVLine(int row, int col);
    // Every element and vertical line on the rows from firstRow down moves by
    // delta rows (-1: up by one; row firstRow - 1 must then be empty).
    void ShiftRows(int firstRow, int delta);
    // The last row that holds an element or a vertical line; -1 for an empty ladder.
    int GetLastElemRow() const;
    bool IsEmpty() const { return m_mapElems.empty() && m_mapVLines.empty(); }
    // Removes the rows, above the last element row, that hold nothing and that
    // no vertical line crosses; the rows below move up. The number removed.
    int RemoveEmptyLines();
    // Aligns the outputs to the last of the given columns: an output standing
    // alone at the end of its row, with nothing joined to its left edge from
    // another row, moves right and a horizontal line fills the gap.
    void Format(int columns);

    // ---- Finding and replacing across the project (ProgramSearch.cpp) ----
    // The occurrences in the elements' texts (operands, instructions, block
    // comments) and their comments.
    int FindInProg(const std::string& find, bool bCase, bool bWord) const;
    // The same occurrences by cell, in key order (their counts add up to FindInProg's).
    void FindPlacesInProg(const std::string& find, bool bCase, bool bWord, std::vector<structFindPlace>& places) const;
    // Replaces in the operands and the comments, never in an instruction's
    // name, so that no element changes its kind; the number replaced.
    int RepInProg(const std::string& find, const std::string& replace, bool bCase, bool bWord);

    void WriteLadder(platform::CByteWriter& w) const;
    bool ReadLadder(platform::CByteReader& r, std::string& error);

protected:
    const char* FormatTag() const override { return "LDPG"; }
    void WriteBody(platform::CByteWriter& w) const override { WriteLadder(w); }
    bool ReadBody(platform::CByteReader& r, uint16_t, std::string& error) override { return ReadLadder(r, error); }

private:
    // Drops the connections when any are built.
    void DropConnections();
    // Drops the connectors and the elements' links to them, keeping the key order.
    void ReleaseConnections(bool clearVisited);
    LDElemPtr HandleOf(const CLDElement* elem) const;
    void CopyFrom(const CLDData& other);

    std::map<long, LDElemPtr> m_mapElems;
    std::map<long, LDElemPtr> m_mapVLines;
    std::vector<LDConnPtr> m_vecConns;
    // The elements in key order while the connections stand (made with them).
    std::vector<long> m_vecOrderKeys;
    std::vector<const LDElemPtr*> m_vecOrderHandles;
    std::vector<CLDElement*> m_vecOrder;
    std::vector<CLDElement*> m_vecOrderVLines;
    mutable size_t m_nLastHandle = 0; // where HandleOf found the last element
    LDConnPtr m_pConvergeConn;
    // Per connector number: the group of connectors joined by horizontal lines.
    std::vector<int> m_vecWireGroup;
    std::vector<CLDElement*> m_vecShortedAt;
    // Per connector number: its network (a connector standing for it), and per network its element count.
    std::vector<int> m_vecNetworkOf;
    std::vector<int> m_vecNetworkSize;
    std::vector<int> m_vecNetworks;
    // The scratch of SetVisitedFlag's walk: its list, each connector's last round.
    std::vector<CLDConnector*> m_vecWalk;
    std::vector<unsigned> m_vecWalkRound;
    unsigned m_nWalkRound = 0;
    std::unordered_set<const CLDConnector*> m_setWalkOthers;
    int m_nMaxRow = 0;
    int m_nAddressWay = 0;
    CLVTList m_LVTList;
};
