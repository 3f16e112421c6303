#pragma once
// The branch-line checks of an SFC chart. Every horizontal run of connection
// lines becomes one branch connection (Conn): single lines a selection run
// (CChooseConn), double lines a parallel run (CCheckPara); a single line next
// to a double line ends the run of either. The elements the run's lines lead
// up and down to are its heads and tails; their numbers decide whether the
// run is a divergence or a merge, and two tables decide which elements may
// stand above and below it. Each fault is an SFC-located message.
//
// Runs only on a chart whose links passed (CGrafcomp::CheckSFC), after
// CGrafcomp::BuildConnections, which leaves every line without a network id:
// the collection marks the lines it takes with the id of their run.

#include "compiler/CheckLine.h"
#include "model/SFCElem.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CGVTList;

// The element kind of a branch connection; never stored in a chart.
constexpr int SFC_BRANCH_CONN = 7;

class Conn : public CSFCElement {
public:
    enum EnumBranchKind { KIND_NONE = 0, KIND_SIMPLE = 1, KIND_MERGE = 2, KIND_DIVERGENCE = 3, KIND_BOTH = 4 };
    enum EnumRole {
        ROLE_SELECT_DIVERGENCE = 0,
        ROLE_SELECT_MERGE = 1,
        ROLE_PARALLEL_DIVERGENCE = 2,
        ROLE_PARALLEL_MERGE = 3,
        ROLE_NONE = 4,
    };

    Conn(CSFCElemMap* map, const std::string& file, int page, bool parallel, const CGVTList* globals);

    // 0 when the line joined the run, -1 otherwise.
    virtual int AddLine(const SFCElemPtr& line);
    // Classifies the run and checks its heads and tails: 0 when nothing was reported, -1 otherwise.
    virtual int Check();
    virtual int CheckHeads();
    virtual int CheckTails();
    // The heads (initial steps, steps and transitions the run's lines lead up
    // to, through plain vertical lines) and the tails (whatever they lead down to).
    virtual void CollectNeighbours();
    virtual bool HasLine(const CSFCElemBase* line) const { return m_lines.Contains(line); }
    virtual int GetKind() const { return m_nKind; }
    virtual int GetRole() const { return m_nRole; }
    virtual void Classify() = 0;

    int GetErrorCount() const { return m_nErrorCount; }
    bool IsParallelRun() const { return m_bParallel != 0; }
    const CCheckLine& GetLines() const { return m_lines; }

    // What may stand above or below a run: by role, then element kind, "true" or a message code.
    static constexpr int k_nRuleRoles = 4;
    static constexpr int k_nRuleKinds = 6;
    using RuleRow = std::array<const char*, k_nRuleKinds>;
    using RuleTable = std::array<RuleRow, k_nRuleRoles>;

protected:
    int CheckNeighbours(const std::vector<CSFCElemBase*>& elems, const RuleTable& rules);
    // The kind by the numbers of heads and tails; the role for a divergence
    // or a merge (ROLE_NONE otherwise).
    void ClassifyAs(int divergenceRole, int mergeRole);
    void Report(const std::string& code, const CSFCElemBase& at, bool withText);

    CCheckLine m_lines;
    std::string m_strFile;
    CSFCElemMap* m_pMap;
    int m_nUnused1 = -1;
    int m_nUnused2 = -1;
    int m_nPage;
    int m_nKind = KIND_NONE;
    int m_nRole = ROLE_NONE;
    int m_nErrorCount = 0;
    int m_bParallel;
    const CGVTList* m_pGlobals;
};

// A run of single lines: selection branches and merges.
class CChooseConn : public Conn {
public:
    CChooseConn(CSFCElemMap* map, const std::string& file, int page, const CGVTList* globals = nullptr)
        : Conn(map, file, page, false, globals)
    {
    }
    int AddLine(const SFCElemPtr& line) override;
    void Classify() override { ClassifyAs(ROLE_SELECT_DIVERGENCE, ROLE_SELECT_MERGE); }
};

// A run of double lines: parallel branches and merges.
class CCheckPara : public Conn {
public:
    CCheckPara(CSFCElemMap* map, const std::string& file, int page, const CGVTList* globals = nullptr)
        : Conn(map, file, page, true, globals)
    {
    }
    int AddLine(const SFCElemPtr& line) override;
    void Classify() override { ClassifyAs(ROLE_PARALLEL_DIVERGENCE, ROLE_PARALLEL_MERGE); }
};

using ConnPtr = std::shared_ptr<Conn>;

class CCheckConn {
public:
    // Collects every run of the map at once. page: the messages' display page.
    CCheckConn(CSFCElemMap* map, const std::string& file, int page, const CGVTList* globals = nullptr);
    virtual ~CCheckConn() = default;
    CCheckConn(const CCheckConn&) = delete;
    CCheckConn& operator=(const CCheckConn&) = delete;

    int GetCount() const { return static_cast<int>(m_lstConns.size()); }
    // Checks every run in order; the number of messages reported.
    int CheckAll();
    int GetErrorCount() const { return m_nErrorCount; }
    const std::list<ConnPtr>& GetConns() const { return m_lstConns; }

private:
    void StartConn(const SFCElemPtr& line, int id);
    // Takes the lines beside the run's line into the run, as far as they go.
    void Walk(Conn& conn, const CSFCLine& from, int step);

    std::list<ConnPtr> m_lstConns;
    std::string m_strFile;
    CSFCElemMap* m_pMap;
    int m_nPage;
    int m_nErrorCount = 0;
    const CGVTList* m_pGlobals;
};
