// Reading an IL program into the SFC model (CGrafcomp::BuildModelFromIL).
//
// The text is read line by line with the IL line verifier. Ordinary code
// becomes ladder blocks "LAD0", "LAD1" ...; step-ladder code (STL, SET/OUT/
// RST of a step, RET) becomes SFC networks of steps, transitions, jumps and
// resets. Every element receives its ladder networks as series/parallel
// trees. While a network is being read its nodes are kept in a mutable form
// of their own (a later instruction may replace a node deep inside it); the
// networks become CTree trees once the whole text was read.
//
// An element's row is the IL line it was made at (0-based, blank and
// comment lines counted); its map key follows from that row and its place
// among the elements of the same line, so keys grow in the order the
// elements were made and agree with their coordinates.

#include "compiler/Grafcomp.h"
#include "compiler/Lexer.h"
#include "compiler/SFCLinkChecker.h"
#include "compiler/StepAddress.h"
#include "defs/LexerCreater.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/LDData.h"
#include "model/StringHelpers.h"
#include "model/TextBaseData.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

namespace {

constexpr size_t k_nMaxInputBlocks = 7;  // suspended blocks; the current one makes 8
constexpr size_t k_nMaxOutputPoints = 8; // open MPS levels
constexpr size_t k_nCommentBytes = 128;

using Names = std::array<std::string_view, 22>;
constexpr Names k_LoadNames = {"LD",   "LDI",   "BLD",  "BLDI", "LD=",   "LD>",   "LD>=", "LD<",
                               "LD<=", "LD<>",  "LDD=", "LDD>", "LDD>=", "LDD<",  "LDD<=", "LDD<>",
                               "LDR=", "LDR>",  "LDR>=", "LDR<", "LDR<=", "LDR<>"};
constexpr Names k_OrNames = {"OR",   "ORI",   "BOR",  "BORI", "OR=",   "OR>",   "OR>=", "OR<",
                             "OR<=", "OR<>",  "ORD=", "ORD>", "ORD>=", "ORD<",  "ORD<=", "ORD<>",
                             "ORR=", "ORR>",  "ORR>=", "ORR<", "ORR<=", "ORR<>"};
constexpr Names k_AndNames = {"AND",   "ANI",    "BAND",  "BANI",   "AND=",  "AND>",   "AND>=", "AND<",
                              "AND<=", "AND<>",  "ANDD=", "ANDD>",  "ANDD>=", "ANDD<", "ANDD<=", "ANDD<>",
                              "ANDR=", "ANDR>",  "ANDR>=", "ANDR<", "ANDR<=", "ANDR<>"};

// A table as an ordered set, built once; C++ makes the first use thread-safe.
const std::set<std::string_view>& TableSet(const Names& names)
{
    if (&names == &k_LoadNames) {
        static const std::set<std::string_view> set(k_LoadNames.begin(), k_LoadNames.end());
        return set;
    }
    if (&names == &k_OrNames) {
        static const std::set<std::string_view> set(k_OrNames.begin(), k_OrNames.end());
        return set;
    }
    static const std::set<std::string_view> set(k_AndNames.begin(), k_AndNames.end());
    return set;
}

// A node of a network while it is read. Nodes and networks live in the
// reader's arena until the read ends, so they link by plain pointers.
struct BNode;
using BNodePtr = BNode*;
struct BNode {
    int kind = TREE_LEAF;
    BNodePtr left = nullptr;
    BNodePtr right = nullptr;
    BNodePtr parent = nullptr;
    LDElemPtr elem;
    int line = 0;
    bool output = false;    // an output point: condition left, outputs right
    bool transJoin = false; // joins a "TRANS" coil to its condition
};

struct BNet {
    BNodePtr root = nullptr;
    bool comment = false;
};
using NetPtr = BNet*;
using NetList = std::list<NetPtr>;

// The nodes and networks of one read; nothing of it moves or goes before the read ends.
class CNodeArena {
public:
    BNodePtr Node() { return &m_nodes.emplace_back(); }
    NetPtr Net(BNodePtr root, bool comment) { return &m_nets.emplace_back(BNet{root, comment}); }

private:
    std::deque<BNode> m_nodes;
    std::deque<BNet> m_nets;
};

// Takes the network out of the list. A network stands in one list once, and
// the one taken out is one of the last: the search runs from the back, so
// that reading a long ladder block stays linear.
void RemoveNet(NetList& list, NetPtr net)
{
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (*it == net) {
            list.erase(it);
            return;
        }
    }
}

BNodePtr Join(CNodeArena& arena, BNodePtr left, BNodePtr right, int kind, int line)
{
    BNodePtr n = arena.Node();
    n->kind = kind;
    n->left = left;
    n->right = right;
    n->line = line;
    if (left) left->parent = n;
    if (right) right->parent = n;
    return n;
}

TreeNodePtr Materialise(const BNode* n)
{
    if (!n) return {};
    if (n->kind == TREE_LEAF) {
        TreeNodePtr leaf = CTreeNode::MakeLeaf(n->elem);
        leaf->m_nRow = n->line;
        return leaf;
    }
    // An output point that never took an output stands for its condition.
    if (!n->right) return Materialise(n->left);
    TreeNodePtr node = CTreeNode::MakeBranch(Materialise(n->left), Materialise(n->right), n->kind);
    node->m_nRow = n->line;
    return node;
}

const CLDElement* LeafElement(const BNode* n) { return n && n->kind == TREE_LEAF ? n->elem.Get() : nullptr; }

bool SubtreeHasMC(const BNode* n)
{
    std::vector<const BNode*> todo{n};
    while (!todo.empty()) {
        const BNode* x = todo.back();
        todo.pop_back();
        if (!x) continue;
        if (const CLDElement* e = LeafElement(x)) {
            if (e->GetType() == LD_BOX && e->GetText().find("MC") != std::string::npos) return true;
            continue;
        }
        todo.push_back(x->left);
        todo.push_back(x->right);
    }
    return false;
}


// The run state of one BuildModelFromIL call.
class CILModelReader {
public:
    CILModelReader(CGrafcomp& owner, CSFCElemMap& map, CLexer& lexer) : m_gc(owner), m_map(map), m_lexer(lexer) {}
    bool Run(const std::string& text);

private:
    bool Line(const structCheckResult& r, const std::string& text);
    bool Fail(const std::string& code, const std::string& argument = "", int at = -2, int number = -1)
    {
        m_gc.ReportError(code, CONVERT_SRC_IL, nullptr, nullptr, argument, at == -2 ? m_nLine : at, number);
        return false;
    }
    void Enter(const SFCElemPtr& e, bool sfc);
    CSFCElemBase* NewLadderBlock();
    NetList& NetsOf(CSFCElemBase* e) { return m_nets[e]; }
    void MovePending(CSFCElemBase* e, bool lastBehind);
    void AddComments(const std::string& comment);
    BNodePtr NewLeaf(int kind, const std::string& text);
    BNodePtr LeafOf(const structCheckResult& r);
    void Replace(BNodePtr old, BNodePtr repl, BNodePtr oldParent);
    // Joins node behind (series) or below (parallel) the plain condition
    // cond, in cond's place; the join becomes the power-flow point. A
    // parallel join is checked first.
    bool JoinAtPoint(BNodePtr cond, BNodePtr node, int kind, bool output);
    bool CheckParallelBranch(const BNode* earlier, const BNode* later);
    bool AttachRight(BNodePtr point, BNodePtr node);
    bool Link(CSFCElemBase* before, CSFCElemBase* after);
    void ClearStacks()
    {
        m_inStack.clear();
        m_outStack.clear();
    }
    bool IsChartTarget() const
    {
        return m_pCur && (m_pCur->GetType() == SFC_TRANS || m_pCur->IsJumpOrReset());
    }

    bool Stl(const std::string& step);
    bool StepTarget(int cls, const std::string& step);
    bool Ret();
    bool Load(const structCheckResult& r);
    bool Contact(int cls, const structCheckResult& r);
    bool Block(int cls);
    bool Mps();
    bool Output(int cls, const structCheckResult& r);
    bool Standalone(int cls, const structCheckResult& r);
    void Materialise();

    CGrafcomp& m_gc;
    CSFCElemMap& m_map;
    CLexer& m_lexer;
    int m_nLine = -1;
    int m_nKeyRow = -1, m_nKeyCol = 0;
    CSFCElemBase* m_pCur = nullptr;
    CSFCElemBase* m_pTrans = nullptr;
    CSFCElemBase* m_pLastStep = nullptr;
    bool m_bMerge = false;
    bool m_bInSFC = false;
    int m_nSFCNet = 0;
    int m_nLadCount = 0;
    CNodeArena m_arena;
    NetPtr m_curNet = nullptr;
    BNodePtr m_point = nullptr;
    std::vector<BNodePtr> m_inStack, m_outStack;
    std::list<std::string> m_openMC;
    NetList m_pending;
    int m_nPrevClass = CGrafcomp::IL_CLASS_OTHER;
    bool m_bReopen = false;
    int m_nReopenLine = 0;
    std::string m_strReopen;
    std::map<CSFCElemBase*, NetList> m_nets;
    std::vector<CSFCElemBase*> m_order;
};

void CILModelReader::Enter(const SFCElemPtr& e, bool sfc)
{
    if (m_nKeyRow == m_nLine) {
        ++m_nKeyCol;
    } else {
        m_nKeyRow = m_nLine;
        m_nKeyCol = 0;
    }
    e->SetCoordinate(m_nLine < 0 ? 0 : m_nLine, m_nKeyCol);
    if (sfc) e->SetNetworkID(m_nSFCNet);
    m_map.SetAt(e->GetItemKey(), e);
    m_order.push_back(e.Get());
}

CSFCElemBase* CILModelReader::NewLadderBlock()
{
    SFCElemPtr block = m_gc.CreateLadderBlock(m_nLadCount++);
    Enter(block, false);
    return block.Get();
}

void CILModelReader::MovePending(CSFCElemBase* e, bool lastBehind)
{
    if (!e) return;
    NetList& list = NetsOf(e);
    list.splice(list.end(), m_pending);
    if (!lastBehind) return;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->comment) continue;
        NetPtr last = *it;
        list.erase(std::next(it).base());
        list.push_back(last);
        return;
    }
}

void CILModelReader::AddComments(const std::string& comment)
{
    if (comment.empty()) return;
    std::string text = comment.compare(0, 2, "//") == 0 ? comment.substr(2) : comment;
    for (const std::string& part : g_fSplitString(text, k_nCommentBytes, 0)) {
        LDElemPtr e(CLDData::CreateCorrespondElem(LD_BLOCK_COMMENT));
        e->SetComment(part);
        e->SetText(part);
        BNodePtr leaf = m_arena.Node();
        leaf->elem = e;
        leaf->line = m_nLine;
        m_pending.push_back(m_arena.Net(leaf, true));
    }
}

BNodePtr CILModelReader::NewLeaf(int kind, const std::string& text)
{
    CLDElement* raw = CLDData::CreateCorrespondElem(kind, text);
    if (!raw) return nullptr;
    BNodePtr leaf = m_arena.Node();
    leaf->elem = LDElemPtr(raw);
    leaf->line = m_nLine;
    return leaf;
}

BNodePtr CILModelReader::LeafOf(const structCheckResult& r)
{
    const int kind = r.nElemType;
    const std::vector<std::string>& ops = r.lstOperandText;
    std::string text;
    switch (kind) {
    case LD_CONTACT_NO:
    case LD_CONTACT_NC: text = ops.empty() ? std::string() : ops.front(); break;
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL:
    case LD_INVERT: break;
    default: {
        if (kind == LD_COIL && r.strName == "OUT" && ops.size() == 1) {
            text = ops.front();
            break;
        }
        text = kind == LD_COMPARE ? CGrafcomp::LoadFormOf(r.strName) : r.strName;
        for (const std::string& op : ops) {
            text += ' ';
            text += op;
        }
        break;
    }
    }
    return NewLeaf(kind, text);
}

void CILModelReader::Replace(BNodePtr old, BNodePtr repl, BNodePtr oldParent)
{
    if (oldParent) {
        if (oldParent->left == old) oldParent->left = repl;
        else oldParent->right = repl;
        repl->parent = oldParent;
        return;
    }
    if (m_curNet && m_curNet->root == old) m_curNet->root = repl;
}

bool CILModelReader::JoinAtPoint(BNodePtr cond, BNodePtr node, int kind, bool output)
{
    if (kind == TREE_PARALLEL && !CheckParallelBranch(cond, node)) return false;
    BNodePtr parent = cond->parent;
    BNodePtr n = Join(m_arena, cond, node, kind, m_nLine);
    n->output = output;
    Replace(cond, n, parent);
    m_point = n;
    return true;
}

bool CILModelReader::CheckParallelBranch(const BNode* earlier, const BNode* later)
{
    for (const BNode* b : {earlier, later}) {
        const CLDElement* e = LeafElement(b);
        if (e && (e->GetType() == LD_CONTACT_RISE || e->GetType() == LD_CONTACT_FALL || e->GetType() == LD_INVERT))
            return Fail(msgcode::EdgeInParallel, "", b->line);
    }
    if (SubtreeHasMC(earlier)) return Fail(msgcode::ForMcWithOutputs);
    return true;
}

bool CILModelReader::AttachRight(BNodePtr point, BNodePtr node)
{
    if (!point->right) {
        point->right = node;
        node->parent = point;
        return true;
    }
    BNodePtr old = point->right;
    if (!CheckParallelBranch(old, node)) return false;
    BNodePtr par = Join(m_arena, old, node, TREE_PARALLEL, m_nLine);
    point->right = par;
    par->parent = point;
    return true;
}

bool CILModelReader::Link(CSFCElemBase* before, CSFCElemBase* after)
{
    return m_gc.LinkElements(before, after);
}

bool CILModelReader::Run(const std::string& text)
{
    size_t pos = 0;
    bool ok = true;
    // One record and one line buffer serve every line.
    structCheckResult r;
    std::string line;
    while (ok && pos < text.size()) {
        ++m_nLine;
        const size_t end = text.find('\n', pos);
        std::string_view raw(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line.assign(raw.substr(first, raw.find_last_not_of(" \t\r") - first + 1));
        const int answer = m_lexer.ExecuteVerify(line.c_str(), &r, 2);
        if (r.HasErrors() || answer == 0) {
            m_gc.SetLineFault();
            if (m_gc.IsLineFaultQuiet()) {
                ok = false;
                break;
            }
            if (!r.HasErrors()) Fail(msgcode::WrongInstruction, line);
            for (size_t i = 0; i < r.arrErrorCode.size(); ++i)
                Fail(r.arrErrorCode[i], i < r.arrErrorText.size() ? r.arrErrorText[i] : "", m_nLine,
                     i < r.arrErrorNumber.size() ? r.arrErrorNumber[i] : -1);
            ok = false;
            break;
        }
        if (r.strName.empty()) {
            AddComments(r.strComment);
            continue;
        }
        ok = Line(r, line);
    }
    if (ok && !m_pending.empty()) {
        m_pCur = NewLadderBlock();
        MovePending(m_pCur, false);
    }
    if (ok && m_bInSFC) ok = Fail(msgcode::ChartWithoutRet, "", m_nLine < 0 ? 0 : m_nLine);
    Materialise();
    if (!ok) return false;
    if (!m_gc.CheckNetworks(&m_map, CONVERT_SRC_IL)) return false;
    return m_gc.CheckModel(&m_map, CONVERT_SRC_IL);
}

bool CILModelReader::Line(const structCheckResult& r, const std::string& text)
{
    const int kind = m_gc.GetProgramKind();
    switch (r.nScope) {
    case 0:
        if (kind != 0) return Fail(msgcode::MainProgramOnly, text);
        break;
    case 1:
        if (kind != 1) return Fail(msgcode::SubroutineOnly, text);
        break;
    case 2:
        if (kind != 2) return Fail(msgcode::InterruptOnly, text);
        break;
    case 5:
        if (kind == 2) return Fail(msgcode::CallInInterrupt);
        break;
    // A transition's own box, and what only the compiler writes, never
    // stand in an instruction list.
    case 4: return Fail(msgcode::TransitionLadderOnly, r.strName);
    case k_nCompilerOnlyScope: return Fail(msgcode::CompilerOnlyInstruction, r.strName);
    default: break;
    }
    AddComments(r.strComment);
    // NOP does nothing to the power flow and the ladder has no element for
    // it: the structure reads on as if the line were not there (the compiled
    // program keeps its step).
    if (platform::g_fEqualsNoCase(r.strName, "NOP")) return true;
    static const std::string k_strNone;
    const std::string& operand = r.lstOperandText.empty() ? k_strNone : r.lstOperandText.front();
    // Only SET, OUT and RST can name a step; the operand is looked up for them alone.
    const bool mayTarget = platform::g_fEqualsNoCase(r.strName, "SET") || platform::g_fEqualsNoCase(r.strName, "OUT") ||
                           platform::g_fEqualsNoCase(r.strName, "RST");
    int cls = CGrafcomp::ClassifyILInstruction(r.strName, mayTarget && m_gc.IsStepOperand(operand));
    if (!m_bInSFC && cls >= CGrafcomp::IL_CLASS_SET_STEP && cls <= CGrafcomp::IL_CLASS_RST_STEP)
        cls = CGrafcomp::IL_CLASS_OTHER;
    if (m_bReopen && cls != CGrafcomp::IL_CLASS_STL) return Fail(msgcode::StepRepeated, m_strReopen, m_nReopenLine);
    m_bReopen = false;
    bool ok = false;
    switch (cls) {
    case CGrafcomp::IL_CLASS_STL: ok = Stl(operand); break;
    case CGrafcomp::IL_CLASS_SET_STEP:
    case CGrafcomp::IL_CLASS_OUT_STEP:
    case CGrafcomp::IL_CLASS_RST_STEP: ok = StepTarget(cls, operand); break;
    case CGrafcomp::IL_CLASS_RET: ok = Ret(); break;
    case CGrafcomp::IL_CLASS_LOAD: ok = Load(r); break;
    case CGrafcomp::IL_CLASS_OR:
    case CGrafcomp::IL_CLASS_AND:
    case CGrafcomp::IL_CLASS_EU:
    case CGrafcomp::IL_CLASS_ED:
    case CGrafcomp::IL_CLASS_INV: ok = Contact(cls, r); break;
    case CGrafcomp::IL_CLASS_ORB:
    case CGrafcomp::IL_CLASS_ANB: ok = Block(cls); break;
    case CGrafcomp::IL_CLASS_MPS: ok = Mps(); break;
    case CGrafcomp::IL_CLASS_MRD:
        if (m_outStack.empty()) return Fail(msgcode::MrdWithoutMps);
        m_point = m_outStack.back();
        ok = true;
        break;
    case CGrafcomp::IL_CLASS_MPP:
        if (m_outStack.empty()) return Fail(msgcode::MppWithoutMps);
        m_point = m_outStack.back();
        m_outStack.pop_back();
        ok = true;
        break;
    case CGrafcomp::IL_CLASS_NEXT:
    case CGrafcomp::IL_CLASS_MCR:
    case CGrafcomp::IL_CLASS_LBL: ok = Standalone(cls, r); break;
    default: ok = Output(cls, r); break;
    }
    m_nPrevClass = cls;
    return ok;
}

bool CILModelReader::Stl(const std::string& step)
{
    ClearStacks();
    SFCElemPtr found = CGrafcomp::FindElement(m_map, step, SFC_INIT_STEP, -1);
    if (!found) found = CGrafcomp::FindElement(m_map, step, SFC_STEP, -1);
    CSFCElemBase* e = nullptr;
    if (!found) {
        SFCElemPtr made = CGrafcomp::CreateStepFor(step);
        if (!m_bInSFC) {
            if (made->GetType() == SFC_STEP) return Fail(msgcode::PlainStepStartsChart, step);
            ++m_nSFCNet;
            m_bInSFC = true;
        } else if (made->GetType() == SFC_INIT_STEP) {
            return Fail(msgcode::OneInitialStep);
        }
        Enter(made, true);
        e = made.Get();
    } else {
        e = found.Get();
        if (!m_bInSFC || e->GetNetworkID() != m_nSFCNet) return Fail(msgcode::StepRepeated, step);
        if (m_nPrevClass != CGrafcomp::IL_CLASS_STL && (e->GetType() == SFC_INIT_STEP || !NetsOf(e).empty())) {
            m_bReopen = true;
            m_nReopenLine = m_nLine;
            m_strReopen = step;
        }
    }
    m_pLastStep = e;
    m_curNet = nullptr;
    m_point = nullptr;
    if (m_nPrevClass != CGrafcomp::IL_CLASS_STL) {
        m_pCur = e;
        return true;
    }
    // A run of STL lines: the steps join in one transition.
    if (m_pCur && m_pCur->IsStep()) {
        SFCElemPtr t(new CSFCTran());
        Enter(t, true);
        if (!Link(m_pCur, t.Get()) || !Link(e, t.Get())) return false;
        m_pCur = t.Get();
        m_pTrans = t.Get();
        m_bMerge = true;
        return true;
    }
    if (m_pCur && m_pCur->GetType() == SFC_TRANS) return Link(e, m_pCur);
    return true;
}

bool CILModelReader::StepTarget(int cls, const std::string& step)
{
    const bool inRun = m_nPrevClass >= CGrafcomp::IL_CLASS_SET_STEP && m_nPrevClass <= CGrafcomp::IL_CLASS_RST_STEP;
    if (!inRun) {
        if (!(m_bMerge && m_pTrans && m_pCur == m_pTrans)) {
            SFCElemPtr t(new CSFCTran());
            Enter(t, true);
            m_pTrans = t.Get();
            m_bMerge = false;
        }
    } else if (cls == CGrafcomp::IL_CLASS_SET_STEP && m_nPrevClass == CGrafcomp::IL_CLASS_SET_STEP) {
        MovePending(m_pTrans, true);
    }
    CSFCElemBase* target = nullptr;
    if (cls == CGrafcomp::IL_CLASS_SET_STEP) {
        SFCElemPtr found = CGrafcomp::FindElement(m_map, step, SFC_INIT_STEP, -1);
        if (!found) found = CGrafcomp::FindElement(m_map, step, SFC_STEP, -1);
        if (found && found->GetNetworkID() != m_nSFCNet) return Fail(msgcode::StepRepeated, step);
        SFCElemPtr made;
        if (found) {
            made = SFCElemPtr(new CSFCJump());
            made->SetSoftAddr(step);
        } else {
            made = CGrafcomp::CreateStepFor(step);
            if (made->GetType() == SFC_INIT_STEP) return Fail(msgcode::OneInitialStep);
        }
        Enter(made, true);
        target = made.Get();
    } else {
        const int type = cls == CGrafcomp::IL_CLASS_OUT_STEP ? SFC_JUMP : SFC_RESET;
        SFCElemPtr found = CGrafcomp::FindElement(m_map, step, type, m_nSFCNet);
        if (!found) {
            found = SFCElemPtr(type == SFC_JUMP ? static_cast<CSFCElemBase*>(new CSFCJump())
                                                : static_cast<CSFCElemBase*>(new CSFCReset()));
            found->SetSoftAddr(step);
            Enter(found, true);
        }
        target = found.Get();
    }
    if (!Link(m_pTrans, target)) return false;
    if (inRun) return true;
    if (m_bMerge) {
        m_bMerge = false;
    } else if (m_pCur && m_pCur->GetType() == SFC_TRANS) {
        // A further condition of the same step: a selection divergence.
        std::vector<CSFCElemBase*> heads = m_pCur->GetHeadList();
        for (CSFCElemBase* h : heads)
            if (!Link(h, m_pTrans)) return false;
    } else if (!m_pCur || !m_pCur->IsStep()) {
        return Fail(msgcode::TransitionWithoutStep);
    } else if (!Link(m_pCur, m_pTrans)) {
        return false;
    }
    BNodePtr coil = NewLeaf(LD_BOX, "TRANS");
    NetList& own = NetsOf(m_pTrans);
    if (m_curNet && m_pCur) {
        const BNode* root = m_curNet->root;
        const CLDElement* e = LeafElement(root);
        const bool standalone =
            root->transJoin || (e && (e->GetType() == LD_COIL ||
                                      (e->GetType() == LD_BOX && (e->GetText().find("LBL") != std::string::npos ||
                                                                  e->GetText().find("MCR") != std::string::npos ||
                                                                  e->GetText().find("NEXT") != std::string::npos))));
        if (standalone) return Fail(msgcode::TransitionInStepLadder);
        BNodePtr joined = Join(m_arena, m_curNet->root, coil, TREE_SERIES, m_nLine);
        joined->transJoin = true;
        m_curNet->root = joined;
        NetList& list = NetsOf(m_pCur);
        RemoveNet(list, m_curNet);
        // The comments at the end of the list stood around the condition.
        auto tail = list.end();
        while (tail != list.begin() && (*std::prev(tail))->comment) --tail;
        NetList comments;
        comments.splice(comments.end(), list, tail, list.end());
        own.splice(own.end(), comments);
        own.splice(own.end(), m_pending);
        own.push_back(m_curNet);
    } else {
        own.push_back(m_arena.Net(coil, false));
    }
    m_pCur = m_pTrans;
    ClearStacks();
    m_curNet = nullptr;
    m_point = nullptr;
    return true;
}

bool CILModelReader::Ret()
{
    if (!m_bInSFC) return Fail(msgcode::RetWithoutChart);
    m_bInSFC = false;
    if (m_pCur && !m_pCur->IsJumpOrReset()) MovePending(m_pCur, false);
    m_pCur = nullptr;
    m_pTrans = nullptr;
    m_bMerge = false;
    m_point = nullptr;
    m_curNet = nullptr;
    ClearStacks();
    return true;
}

bool CILModelReader::Load(const structCheckResult& r)
{
    if (m_inStack.size() >= k_nMaxInputBlocks) return Fail(msgcode::InputStackFull);
    if (m_point) m_inStack.push_back(m_point);
    BNodePtr leaf = LeafOf(r);
    if (!leaf) return Fail(msgcode::NetworkTooComplex);
    m_point = leaf;
    m_curNet = m_arena.Net(leaf, false);
    if (!m_pCur) {
        m_pCur = NewLadderBlock();
        ClearStacks();
    }
    MovePending(m_pCur, false);
    NetsOf(m_pCur).push_back(m_curNet);
    return true;
}

bool CILModelReader::Contact(int cls, const structCheckResult& r)
{
    BNodePtr leaf = LeafOf(r);
    if (!leaf) return Fail(msgcode::NetworkTooComplex);
    if (!m_point) return Fail(msgcode::NoPowerFlowPoint, r.strName);
    if (!m_point->output) {
        return JoinAtPoint(m_point, leaf, cls == CGrafcomp::IL_CLASS_OR ? TREE_PARALLEL : TREE_SERIES, false);
    }
    if (cls == CGrafcomp::IL_CLASS_OR) return Fail(msgcode::OrAfterOutput);
    if (!AttachRight(m_point, leaf)) return false;
    m_point = leaf;
    return true;
}

bool CILModelReader::Block(int cls)
{
    if (m_inStack.empty()) return Fail(msgcode::BlockWithoutInput);
    BNodePtr popped = m_inStack.back();
    m_inStack.pop_back();
    NetList& list = NetsOf(m_pCur);
    NetPtr current = m_curNet;
    RemoveNet(list, current);
    NetPtr before = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->comment) {
            before = *it;
            break;
        }
    if (!current || !before) return Fail(msgcode::BlockWithoutInput);
    m_curNet = before;
    BNodePtr block = current->root;
    if (!popped->output) {
        return JoinAtPoint(popped, block, cls == CGrafcomp::IL_CLASS_ORB ? TREE_PARALLEL : TREE_SERIES, false);
    }
    if (cls == CGrafcomp::IL_CLASS_ORB) return Fail(msgcode::OrAfterOutput);
    if (!AttachRight(popped, block)) return false;
    m_point = block;
    return true;
}

bool CILModelReader::Mps()
{
    if (IsChartTarget()) return Fail(msgcode::LadderAfterChartTarget);
    m_inStack.clear();
    if (!m_point) return Fail(msgcode::MpsWithoutLd);
    if (!m_point->output) JoinAtPoint(m_point, nullptr, TREE_SERIES, true);
    if (m_outStack.size() >= k_nMaxOutputPoints) return Fail(msgcode::OutputStackFull);
    m_outStack.push_back(m_point);
    return true;
}

bool CILModelReader::Output(int cls, const structCheckResult& r)
{
    if (IsChartTarget()) return Fail(msgcode::LadderAfterChartTarget);
    if (m_pCur) MovePending(m_pCur, true);
    m_inStack.clear();
    if (cls == CGrafcomp::IL_CLASS_MC) {
        const std::string label = ConvertToDEC(r.lstOperandText.empty() ? std::string() : r.lstOperandText.front());
        for (const std::string& open : m_openMC)
            if (open == label) return Fail(msgcode::McLabelRepeated);
        m_openMC.push_front(label);
    }
    BNodePtr leaf = LeafOf(r);
    if (!leaf) return Fail(msgcode::NetworkTooComplex);
    if (!m_point) {
        if (!m_pCur || !m_pCur->IsStep()) return Fail(msgcode::OutputWithoutLd);
        // On the step's rail: a network of its own.
        NetsOf(m_pCur).push_back(m_arena.Net(leaf, false));
        m_curNet = nullptr;
        return true;
    }
    if (!m_point->output) {
        return JoinAtPoint(m_point, leaf, TREE_SERIES, true);
    }
    return AttachRight(m_point, leaf);
}

bool CILModelReader::Standalone(int cls, const structCheckResult& r)
{
    m_inStack.clear();
    m_point = nullptr;
    if (cls == CGrafcomp::IL_CLASS_MCR) {
        if (m_openMC.empty()) return Fail(msgcode::McrWithoutMc);
        const std::string label = ConvertToDEC(r.lstOperandText.empty() ? std::string() : r.lstOperandText.front());
        if (label != m_openMC.front()) return Fail(msgcode::McrLabelMismatch);
        m_openMC.pop_front();
    }
    if (!m_pCur) m_pCur = NewLadderBlock();
    BNodePtr leaf = LeafOf(r);
    if (!leaf) return Fail(msgcode::NetworkTooComplex);
    MovePending(m_pCur, false);
    NetsOf(m_pCur).push_back(m_arena.Net(leaf, false));
    m_curNet = nullptr;
    return true;
}

void CILModelReader::Materialise()
{
    for (CSFCElemBase* e : m_order) {
        auto it = m_nets.find(e);
        if (it == m_nets.end()) continue;
        for (const NetPtr& net : it->second)
            e->GetInnerLDTreeList().push_back(TreePtr(new CTree(::Materialise(net->root), e)));
    }
    m_nets.clear();
}

} // namespace

// ---- CGrafcomp ----

bool CGrafcomp::IsLoadInstruction(const std::string& name) { return TableSet(k_LoadNames).count(name) != 0; }
bool CGrafcomp::IsOrInstruction(const std::string& name) { return TableSet(k_OrNames).count(name) != 0; }
bool CGrafcomp::IsAndInstruction(const std::string& name) { return TableSet(k_AndNames).count(name) != 0; }

std::string CGrafcomp::LoadFormOf(const std::string& name)
{
    for (const Names* table : {&k_OrNames, &k_AndNames})
        for (size_t i = 0; i < table->size(); ++i)
            if ((*table)[i] == name) return std::string(k_LoadNames[i]);
    return name;
}

int CGrafcomp::ClassifyILInstruction(const std::string& name, bool stepOperand)
{
    // The upper-case name; a short one (every name of a class) stays on the stack.
    std::array<char, 16> buffer{};
    std::string longName;
    std::string_view n;
    if (name.size() <= buffer.size()) {
        for (size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        n = std::string_view(buffer.data(), name.size());
    } else {
        longName = name;
        platform::g_fMakeAsciiUpper(longName);
        n = longName;
    }
    if (stepOperand) {
        if (n == "SET") return IL_CLASS_SET_STEP;
        if (n == "OUT") return IL_CLASS_OUT_STEP;
        if (n == "RST") return IL_CLASS_RST_STEP;
    }
    // Every other class by name, in one table made on the first use.
    static const std::unordered_map<std::string_view, int> k_Classes = [] {
        std::unordered_map<std::string_view, int> classes = {
            {"STL", IL_CLASS_STL}, {"RET", IL_CLASS_RET},   {"ORB", IL_CLASS_ORB},   {"ANB", IL_CLASS_ANB},
            {"MPS", IL_CLASS_MPS}, {"MRD", IL_CLASS_MRD},   {"MPP", IL_CLASS_MPP},   {"FOR", IL_CLASS_FOR},
            {"NEXT", IL_CLASS_NEXT}, {"MC", IL_CLASS_MC},   {"MCR", IL_CLASS_MCR},   {"EU", IL_CLASS_EU},
            {"ED", IL_CLASS_ED},   {"LBL", IL_CLASS_LBL},   {"INV", IL_CLASS_INV}};
        for (std::string_view load : k_LoadNames) classes.emplace(load, IL_CLASS_LOAD);
        for (std::string_view either : k_OrNames) classes.emplace(either, IL_CLASS_OR);
        for (std::string_view both : k_AndNames) classes.emplace(both, IL_CLASS_AND);
        return classes;
    }();
    auto it = k_Classes.find(n);
    return it == k_Classes.end() ? IL_CLASS_OTHER : it->second;
}

SFCElemPtr CGrafcomp::FindElement(const CSFCElemMap& map, const std::string& text, int type, int network)
{
    for (const auto& [key, e] : map.Elements()) {
        if (e->GetType() != type || e->GetText() != text) continue;
        if (network != -1 && e->GetNetworkID() != network) continue;
        return e;
    }
    return {};
}

SFCElemPtr CGrafcomp::CreateLadderBlock(int number)
{
    SFCElemPtr block(new CSFCLAD());
    block->SetSoftAddr("LAD" + std::to_string(number));
    return block;
}

bool CGrafcomp::LinkElements(CSFCElemBase* before, CSFCElemBase* after)
{
    const int line = after->GetRow();
    const std::string verdict = CSFCLinkChecker::CheckLink(*before, *after);
    if (verdict != "true") {
        ReportError(verdict, CONVERT_SRC_IL, nullptr, nullptr, "", line);
        return false;
    }
    if (after->GetType() == SFC_TRANS) {
        const auto& heads = after->GetHeadList();
        if (heads.size() >= static_cast<size_t>(CSFCLinkChecker::k_nMaxMergeBranches)) {
            ReportError(msgcode::TooManyParallelBranches, CONVERT_SRC_IL, nullptr, nullptr, "", line);
            return false;
        }
        for (const CSFCElemBase* h : heads)
            if (h == before) {
                ReportError(msgcode::MergeStepRepeated, CONVERT_SRC_IL, nullptr, nullptr, before->GetText(), line);
                return false;
            }
    }
    after->AddHead(before);
    before->AddTail(after);
    return true;
}

bool CGrafcomp::BuildModelFromIL(const CTextBaseData& program, CSFCElemMap& map)
{
    return BuildModelFromIL(program.GetText(), map);
}

bool CGrafcomp::BuildModelFromIL(const std::string& text, CSFCElemMap& map)
{
    m_nErrorCount = 0;
    const std::string& model = !m_strModelFile.empty() ? m_strModelFile
                               : m_pDCenter               ? m_pDCenter->GetHardwareFile()
                                                          : m_strModelFile;
    // The verifier works with the readers the job gave, or with readers of
    // its own that it releases with itself; without them with the data centre's.
    const bool given = m_pHWReader && m_pInstReader;
    ILexerCreater creater;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    const bool own = !given && !model.empty() && creater.CreateVKRLexer(model, hardware, instructions);
    CLexer verifier(m_strCurrentFile, 0, given || own ? nullptr : m_pDCenter);
    if (given) verifier.UseReaders(m_pHWReader, m_pInstReader);
    if (own) verifier.UseOwnReaders(hardware, instructions);
    if (m_pGlobals) verifier.UseGlobalList(m_pGlobals);
    // The unit's own variables, as the job set them for its compile or conversion.
    if (m_pDCenter) verifier.UseLocalList(m_pDCenter->GetLVTListForCompile());
    m_bLineFault = false;
    // The job's own globals stay as they are while the text is read.
    struct CLookupScope {
        CVariableLookup& lookup;
        ~CLookupScope() { lookup.Clear(); }
    } scope{m_GlobalLookup};
    m_GlobalLookup.Index(m_pGlobals);
    CILModelReader reader(*this, map, verifier);
    return reader.Run(text);
}
