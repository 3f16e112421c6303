#pragma once
// SFC chart elements and the element map of a chart.
//
// The chart is a grid; an element's map key is row * m_lMaxCols + column.
// Head list = predecessors, tail list = successors; both are links the
// conversion builds (duplicate-free) and refer to elements the map owns.

#include "model/LDData.h"
#include "model/SmartPtr.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CTree; // a network tree of the conversion, owned through its handle
class CGVTList;

enum EnumSFCElemType {
    SFC_INIT_STEP = 0,
    SFC_STEP = 1,
    SFC_LAD_BLOCK = 2,
    SFC_TRANS = 3,
    SFC_JUMP = 4,
    SFC_RESET = 5,
    SFC_LINE = 6,
    SFC_ELEM_TYPE_COUNT = 7,
};

namespace SFC_VAR {
// Initial steps are S0 .. S<lMaxInitStep>; other steps lie above.
extern long lMaxInitStep;
} // namespace SFC_VAR

class CSFCElemBase {
public:
    explicit CSFCElemBase(int type);
    virtual ~CSFCElemBase();
    CSFCElemBase(const CSFCElemBase& other);
    CSFCElemBase& operator=(const CSFCElemBase&) = delete;

    // A new element of the type (a subclass by type); null for an unknown type.
    static CSFCElemBase* CreateElem(int type);
    virtual CSFCElemBase* Clone() const = 0;

    // Grid limits and the key factor.
    static long m_lMaxCols;
    static long m_lMaxRows;
    static long GetMaxRows() { return m_lMaxRows; }
    static long GetMaxCols() { return m_lMaxCols; }
    static long GetItemKeyByCoordinate(const structCoordinate& c) { return c.nRow * m_lMaxCols + c.nCol; }
    long GetItemKey() const { return GetItemKeyByCoordinate(m_coord); }

    // The project's global variables, for symbols in addresses. The UI sets
    // it while compile threads may read it; the pointer itself is atomic. A
    // check that has its project's list at hand passes it explicitly instead.
    static void SetGVTList(CGVTList* globals) { s_pGVTList.store(globals); }
    static CGVTList* GetGVTList() { return s_pGVTList.load(); }

    int GetType() const { return m_nType; }
    bool IsStep() const { return m_nType == SFC_INIT_STEP || m_nType == SFC_STEP; }
    bool IsJumpOrReset() const { return m_nType == SFC_JUMP || m_nType == SFC_RESET; }
    bool HasInnerLAD() const { return m_pLDData != nullptr; }
    // Steps and ladder blocks must carry an address of their own in a chart.
    // Jumps and resets carry the address of the step they lead to, so they
    // are not counted.
    bool IsUniqueAddress() const { return IsStep() || m_nType == SFC_LAD_BLOCK; }
    // Steps, jumps and resets carry an address, ladder blocks a name;
    // transitions and lines carry none.
    bool HasSoftAddr() const { return m_nType != SFC_TRANS && m_nType != SFC_LINE && m_nType < SFC_ELEM_TYPE_COUNT; }
    // "S" followed by a digit.
    static bool IsStepString(const std::string& text);
    // The chart goes on below the element: steps, transitions, ladder
    // blocks, and lines that connect downwards (jumps and resets end a branch).
    virtual bool IsDownConnectable() const
    {
        return IsStep() || m_nType == SFC_TRANS || m_nType == SFC_LAD_BLOCK;
    }

    int GetRow() const { return m_coord.nRow; }
    int GetCol() const { return m_coord.nCol; }
    const structCoordinate& GetCoordinate() const { return m_coord; }
    void SetCoordinate(int row, int col) { m_coord = {row, col}; }
    void MoveRight(long columns) { m_coord.nCol += static_cast<int>(columns); }

    // The address (steps, jumps, resets) or the block name; with bAddress and
    // a symbol as text, the address of that global symbol.
    std::string GetSoftAddr(bool bAddress, const CGVTList* globals) const;
    const std::string& GetText() const { return m_strAddr; }
    void SetSoftAddr(const std::string& addr) { m_strAddr = addr; }
    const std::string& GetComment() const { return m_strComment; }
    void SetComment(const std::string& c) { m_strComment = c; }

    int GetNetworkID() const { return m_nNetworkID; }
    void SetNetworkID(int id) { m_nNetworkID = id; }
    int GetVisitStatus() const { return m_nVisitStatus; }
    void SetVisitStatus(int s) { m_nVisitStatus = s; }
    int GetCompileStatus() const { return m_nCompileStatus; }
    void SetCompileStatus(int s) { m_nCompileStatus = s; }

    // Links (duplicate-free, insertion order).
    const std::vector<CSFCElemBase*>& GetHeadList() const { return m_lstHead; }
    const std::vector<CSFCElemBase*>& GetTailList() const { return m_lstTail; }
    bool AddHead(CSFCElemBase* elem);
    bool AddTail(CSFCElemBase* elem);
    // Drops the element from the list; false when it was not there.
    bool RemoveHead(CSFCElemBase* elem);
    bool RemoveTail(CSFCElemBase* elem);
    void CopyHeadList(const CSFCElemBase& other) { m_lstHead = other.m_lstHead; }
    int HeadSize() const { return static_cast<int>(m_lstHead.size()); }
    int TailSize() const { return static_cast<int>(m_lstTail.size()); }
    // Empties both link lists.
    void CreateHeadTailList();
    // Every predecessor (successor) has visit status 1.
    bool IsAllHeadConfirmed() const;
    bool IsAllTailConfirmed() const;
    // The rightmost successor with visit status 1, or null.
    CSFCElemBase* GetRightTailElem() const;

    // The inner ladder (steps, transitions, ladder blocks), owned.
    CLDData* GetLDData() const { return m_pLDData.get(); }
    // The network trees the conversion made of the inner ladder.
    std::list<Smart_ptr::SmartPtr<CTree>>& GetInnerLDTreeList() { return m_lstTrees; }

    virtual void Write(platform::CByteWriter& w) const;
    virtual bool Read(platform::CByteReader& r, std::string& error);

    // ---- how the editor shows the element (never stored, not copied) ----
    bool IsSelected() const { return m_bSelected; }
    void Select(bool selected) { m_bSelected = selected; }
    // The online value shown beside a watched step, and its forced mark.
    const std::string& GetDebugValue() const { return m_strDebugValue; }
    void SetDebugValue(const std::string& value) { m_strDebugValue = value; }
    bool IsForced() const { return m_bForced; }
    void SetForceProperty(bool forced) { m_bForced = forced; }
    // The element asks to be drawn anew.
    void SetUpdateFlag() { m_bUpdate = true; }
    bool TakeUpdateFlag() { return std::exchange(m_bUpdate, false); }
    // Every element draws its online form while this is on.
    static void SetDebugStatus(bool on) { s_bDebugStatus.store(on); }
    static bool GetDebugStatus() { return s_bDebugStatus.load(); }

protected:
    int m_nType;
    structCoordinate m_coord;
    std::string m_strAddr;
    std::string m_strComment;
    int m_nNetworkID = -1;
    int m_nVisitStatus = 0;
    int m_nCompileStatus = 0;
    std::vector<CSFCElemBase*> m_lstHead;
    std::vector<CSFCElemBase*> m_lstTail;
    std::unique_ptr<CLDData> m_pLDData;
    std::list<Smart_ptr::SmartPtr<CTree>> m_lstTrees;
    static std::atomic<CGVTList*> s_pGVTList;
    bool m_bSelected = false;
    bool m_bForced = false;
    bool m_bUpdate = false;
    std::string m_strDebugValue;
    static std::atomic<bool> s_bDebugStatus;
};

using SFCElemPtr = Smart_ptr::SmartPtr<CSFCElemBase>;

// Steps, transitions, ladder blocks, jumps and resets.
class CSFCElement : public CSFCElemBase {
public:
    explicit CSFCElement(int type);
    CSFCElemBase* Clone() const override { return new CSFCElement(*this); }
};
class CSFCTran : public CSFCElement {
public:
    CSFCTran() : CSFCElement(SFC_TRANS) {}
    CSFCElemBase* Clone() const override { return new CSFCTran(*this); }
};
class CSFCLAD : public CSFCElement {
public:
    CSFCLAD() : CSFCElement(SFC_LAD_BLOCK) {}
    CSFCElemBase* Clone() const override { return new CSFCLAD(*this); }
};
class CSFCJump : public CSFCElement {
public:
    CSFCJump() : CSFCElement(SFC_JUMP) {}
    CSFCElemBase* Clone() const override { return new CSFCJump(*this); }
};
class CSFCReset : public CSFCElement {
public:
    CSFCReset() : CSFCElement(SFC_RESET) {}
    CSFCElemBase* Clone() const override { return new CSFCReset(*this); }
};

// A connection line piece with its four links and the parallel (double line) flag.
class CSFCLine : public CSFCElemBase {
public:
    CSFCLine() : CSFCElemBase(SFC_LINE) {}
    CSFCElemBase* Clone() const override { return new CSFCLine(*this); }
    bool m_bUp = false, m_bDown = false, m_bLeft = false, m_bRight = false, m_bParallel = false;
    void SetFlags(bool up, bool down, bool left, bool right, bool parallel);
    bool IsDownConnectable() const override { return m_bDown; }
    // Takes the flags of another line.
    void Copy(const CSFCLine& other);
    void Write(platform::CByteWriter& w) const override;
    bool Read(platform::CByteReader& r, std::string& error) override;
};

using CKeySet = std::set<long>;
using CSFCElemPtrSet = std::set<SFCElemPtr>;
using CSFCElemPtrMap = std::map<long, SFCElemPtr>;

// A list of elements with position queries.
class CSFCElemList : public std::vector<SFCElemPtr> {
public:
    void AddTail(const SFCElemPtr& e) { push_back(e); }
    // Leftmost (lowest column), rightmost, lowest (highest row); empty handle for an empty list.
    SFCElemPtr GetLeftElem() const;
    SFCElemPtr GetRightElem() const;
    SFCElemPtr GetLowestElem() const;
};

class CSFCElemMap {
public:
    CSFCElemMap() = default;
    CSFCElemMap(const CSFCElemMap&) = delete;
    CSFCElemMap& operator=(const CSFCElemMap&) = delete;

    // Enters the element under the key, replacing what was there.
    void SetAt(long key, const SFCElemPtr& elem);
    // Enters the element under its own key: 0 added, 1 the cell was taken (nothing changed).
    int AddOneElem(const SFCElemPtr& elem);
    bool Lookup(long key, SFCElemPtr& out) const;
    SFCElemPtr Lookup(int row, int col) const;
    bool RemoveKey(long key);
    void RemoveAll() { m_map.clear(); }
    int GetCount() const { return static_cast<int>(m_map.size()); }
    const CSFCElemPtrMap& Elements() const { return m_map; }
    // A deep copy of another map (elements cloned, links rebuilt by position).
    void SFCMapCpy(const CSFCElemMap& source);

    // The keys of the network start elements: initial steps and ladder
    // blocks, in key order (a ladder block is a network of its own).
    void GetAllStartElems(CKeySet& keys) const;
    // Direction 0: the first start element at or after key; direction 2: the
    // first one after key. -1 when there is none.
    long GetNextStartElem(long key, int direction) const;

    void ClearCompileStatuses();
    // Empties every element's head and tail list.
    void ClearCompileConnects();
    void ClearAllNetworkID();
    // The number of elements with a unique address that carry this address (case ignored).
    // Symbols resolve through globals, or the process-wide list when null.
    int CountRejectRepeatItems(const std::string& address, const CGVTList* globals = nullptr) const;
    // The highest row that holds an element; -1 for an empty map.
    int GetLastRow() const;
    // The highest column that holds an element; -1 for an empty map.
    int GetLastCol() const;
    // The elements whose cells lie in the rows first..last and columns
    // first..last (both inclusive), in key order.
    void GetElemInArea(const structCoordinate& first, const structCoordinate& last, CSFCElemList& out) const;

private:
    CSFCElemPtrMap m_map;
};
