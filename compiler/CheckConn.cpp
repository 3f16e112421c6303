#include "compiler/CheckConn.h"

#include "compiler/ConvertMessages.h"
#include "defs/MessageCodes.h"

namespace {

constexpr const char* OK = "true";
// An element the run cannot have there, which the link rules normally
// reject first (below a run no element leads into, for instance).
constexpr const char* UNHANDLED = msgcode::UnhandledLine;

// By role (row) and kind of the element above the run (column).
constexpr Conn::RuleTable k_aHeadRules = {{
    {OK, OK, UNHANDLED, msgcode::SelectionBranchAfterTransition, UNHANDLED, UNHANDLED},      // selection divergence
    {msgcode::SelectionMergeAfterStep, msgcode::SelectionMergeAfterStep, UNHANDLED, OK, UNHANDLED, UNHANDLED}, // selection merge
    {msgcode::ParallelBranchAfterStep, msgcode::ParallelBranchAfterStep, UNHANDLED, OK, UNHANDLED, UNHANDLED}, // parallel divergence
    {OK, OK, UNHANDLED, msgcode::ParallelMergeAfterTransition, UNHANDLED, UNHANDLED},      // parallel merge
}};
// By role (row) and kind of the element below the run (column).
constexpr Conn::RuleTable k_aTailRules = {{
    {UNHANDLED, msgcode::SelectionBranchBeforeStep, UNHANDLED, OK, OK, OK}, // selection divergence
    {UNHANDLED, OK, UNHANDLED, msgcode::SelectionMergeBeforeTransition, OK, OK}, // selection merge
    {UNHANDLED, OK, UNHANDLED, msgcode::ParallelBranchBeforeTransition, OK, OK}, // parallel divergence
    {UNHANDLED, msgcode::ParallelMergeBeforeStep, UNHANDLED, OK, OK, OK}, // parallel merge
}};

const char* Rule(const Conn::RuleTable& table, int role, int kind)
{
    if (role < 0 || role >= Conn::k_nRuleRoles || kind < 0 || kind >= Conn::k_nRuleKinds) return UNHANDLED;
    return table[static_cast<size_t>(role)][static_cast<size_t>(kind)];
}

bool IsPlainVertical(const CSFCLine& line)
{
    return line.m_bUp && line.m_bDown && !line.m_bLeft && !line.m_bRight;
}

bool IsHorizontal(const CSFCLine& line) { return line.m_bLeft || line.m_bRight; }

} // namespace

Conn::Conn(CSFCElemMap* map, const std::string& file, int page, bool parallel, const CGVTList* globals)
    : CSFCElement(SFC_BRANCH_CONN), m_strFile(file), m_pMap(map), m_nPage(page), m_bParallel(parallel ? 1 : 0),
      m_pGlobals(globals)
{
    CreateHeadTailList();
}

int Conn::AddLine(const SFCElemPtr& line) { return m_lines.Add(line) ? 0 : -1; }

int CChooseConn::AddLine(const SFCElemPtr& line)
{
    if (!line || line->GetType() != SFC_LINE) return -1;
    const auto* l = static_cast<const CSFCLine*>(line.Get());
    if (IsHorizontal(*l) && l->m_bParallel) return -1;
    return Conn::AddLine(line);
}

int CCheckPara::AddLine(const SFCElemPtr& line)
{
    if (!line || line->GetType() != SFC_LINE) return -1;
    const auto* l = static_cast<const CSFCLine*>(line.Get());
    if (IsHorizontal(*l) && !l->m_bParallel) return -1;
    return Conn::AddLine(line);
}

void Conn::CollectNeighbours()
{
    auto follow = [&](const CSFCElemBase& from, int step) -> CSFCElemBase* {
        for (int row = from.GetRow() + step, col = from.GetCol();
             row >= 0 && row < CSFCElemBase::GetMaxRows(); row += step) {
            SFCElemPtr e = m_pMap->Lookup(row, col);
            if (!e) return nullptr;
            if (e->GetType() != SFC_LINE) return e.Get();
            if (!IsPlainVertical(static_cast<const CSFCLine&>(*e))) return nullptr;
        }
        return nullptr;
    };
    for (const auto& [key, e] : m_lines.Lines()) {
        const auto& line = static_cast<const CSFCLine&>(*e);
        if (line.m_bUp) {
            CSFCElemBase* head = follow(line, -1);
            if (head && (head->IsStep() || head->GetType() == SFC_TRANS)) AddHead(head);
        }
        if (line.m_bDown) {
            if (CSFCElemBase* tail = follow(line, 1)) AddTail(tail);
        }
    }
}

void Conn::ClassifyAs(int divergenceRole, int mergeRole)
{
    const int heads = HeadSize(), tails = TailSize();
    if (heads <= 1 && tails <= 1) {
        m_nKind = KIND_SIMPLE;
        m_nRole = ROLE_NONE;
    } else if (heads >= 2 && tails <= 1) {
        m_nKind = KIND_MERGE;
        m_nRole = mergeRole;
    } else if (heads <= 1) {
        m_nKind = KIND_DIVERGENCE;
        m_nRole = divergenceRole;
    } else {
        m_nKind = KIND_BOTH;
        m_nRole = ROLE_NONE;
    }
}

int Conn::Check()
{
    Classify();
    if (m_nKind == KIND_SIMPLE) return 0;
    if (m_nKind == KIND_BOTH) {
        // Branching and merging in one run cannot be written as IL.
        if (const CSFCLine* left = m_lines.GetLeftLine()) Report(UNHANDLED, *left, false);
        return -1;
    }
    const int heads = CheckHeads();
    const int tails = CheckTails();
    return heads != 0 || tails != 0 ? -1 : 0;
}

int Conn::CheckHeads() { return CheckNeighbours(GetHeadList(), k_aHeadRules); }

int Conn::CheckTails() { return CheckNeighbours(GetTailList(), k_aTailRules); }

int Conn::CheckNeighbours(const std::vector<CSFCElemBase*>& elems, const RuleTable& rules)
{
    int result = 0;
    for (const CSFCElemBase* elem : elems) {
        const char* code = Rule(rules, m_nRole, elem->GetType());
        if (std::string(code) == OK) continue;
        Report(code, *elem, true);
        result = -1;
    }
    return result;
}

void Conn::Report(const std::string& code, const CSFCElemBase& at, bool withText)
{
    const std::string text = withText && at.HasSoftAddr() ? at.GetSoftAddr(true, m_pGlobals) : std::string();
    g_fReportSFCError(code, m_nPage, m_strFile, at.GetCoordinate(), text.c_str(), -1);
    ++m_nErrorCount;
}

CCheckConn::CCheckConn(CSFCElemMap* map, const std::string& file, int page, const CGVTList* globals)
    : m_strFile(file), m_pMap(map), m_nPage(page), m_pGlobals(globals)
{
    if (!map) return;
    int id = 0;
    for (const auto& [key, e] : map->Elements()) {
        if (e->GetType() != SFC_LINE || e->GetNetworkID() != -1) continue;
        StartConn(e, id);
        ++id;
    }
}

void CCheckConn::StartConn(const SFCElemPtr& elem, int id)
{
    const auto& line = static_cast<const CSFCLine&>(*elem);
    if (!IsHorizontal(line)) return;
    ConnPtr conn;
    if (line.m_bParallel)
        conn = std::make_shared<CCheckPara>(m_pMap, m_strFile, m_nPage, m_pGlobals);
    else
        conn = std::make_shared<CChooseConn>(m_pMap, m_strFile, m_nPage, m_pGlobals);
    if (conn->AddLine(elem) == 0) elem->SetNetworkID(id);
    if (line.m_bLeft) Walk(*conn, line, -1);
    if (line.m_bRight) Walk(*conn, line, 1);
    conn->CollectNeighbours();
    m_lstConns.push_back(conn);
}

void CCheckConn::Walk(Conn& conn, const CSFCLine& from, int step)
{
    const CSFCLine* current = &from;
    for (int col = from.GetCol() + step; col >= 0 && col < CSFCElemBase::GetMaxCols(); col += step) {
        SFCElemPtr next = m_pMap->Lookup(from.GetRow(), col);
        if (!next || next->GetType() != SFC_LINE || next->GetNetworkID() != -1 || conn.AddLine(next) != 0) return;
        next->SetNetworkID(current->GetNetworkID());
        current = static_cast<const CSFCLine*>(next.Get());
        if (!(step < 0 ? current->m_bLeft : current->m_bRight)) return;
    }
}

int CCheckConn::CheckAll()
{
    for (const ConnPtr& conn : m_lstConns) {
        conn->Check();
        m_nErrorCount += conn->GetErrorCount();
    }
    return m_nErrorCount;
}
