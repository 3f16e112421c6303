#pragma once
// CGrafcomp: the converter between the three program languages, and the one
// place that reports a conversion fault.
//
// It serves two callers. A conversion job is made with a file list, a target
// language, the window to notify and the project's data centre; its
// messages go to the conversion page (3) of the output pane. A compile job
// embeds one converter made with only its window and data centre, hands it
// each unit (SetFileProp) and calls a conversion directly; its messages go to
// the compile page (2). Every fault is reported with ReportError, which
// counts it and locates it at an IL line, a ladder cell, or an SFC element
// with the ladder cell inside it.
//
// This file holds the object, its element creators, the turning of ladder
// networks into trees (BuildLadderTrees, LadderTrees.cpp) and the checks of
// ladder networks (LadderChecks.cpp, NestingChecks.cpp). Every check returns
// true when it found nothing and reports its own message before it returns
// false; callers add no message of their own.

#include "compiler/NetworkTree.h"
#include "model/FileProp.h"
#include "model/SFCElem.h"
#include "model/Stack.h"
#include "platform/MessagePort.h"

#include <list>
#include <string>

class CDCenter;
class CLDData;
class CGVTList;
class CLVTList;

// The target language of a conversion, numbered like the program file types.
enum EnumConvertType {
    CONVERT_TO_IL = 0,
    CONVERT_TO_LD = 1,
    CONVERT_TO_SFC = 2,
};

// Where a message of ReportError points (its kind argument); the source kind
// of the checks uses the same numbers.
enum EnumConvertSource {
    CONVERT_SRC_IL = 0,  // an IL line
    CONVERT_SRC_LD = 1,  // a ladder element
    CONVERT_SRC_SFC = 2, // an SFC element, with the ladder element inside it
};

using TreeList = std::list<TreePtr>;
using TreeNodeStack = CStack<TreeNodePtr>;
using LDElemList = std::list<LDElemPtr>;

class CGrafcomp {
public:
    // A conversion job: copies the file list (only its first entry is converted).
    CGrafcomp(const FilePropList* files, EnumConvertType target, platform::TargetId window, CDCenter* dataCenter);
    // The converter of a compile job.
    CGrafcomp(platform::TargetId window, CDCenter* dataCenter);
    virtual ~CGrafcomp() = default;
    CGrafcomp(const CGrafcomp&) = delete;
    CGrafcomp& operator=(const CGrafcomp&) = delete;

    // Errors reported since the last reset.
    int GetErrorCount() const { return m_nErrorCount; }
    void ResetErrorCount() { m_nErrorCount = 0; }
    // The unit to convert next: the file list becomes this entry, the current file its path.
    void SetFileProp(structFileProp prop);
    const FilePropList& GetFileList() const { return m_lstFiles; }
    const std::string& GetCurrentFile() const { return m_strCurrentFile; }
    void SetCurrentFile(const std::string& path) { m_strCurrentFile = path; }
    EnumConvertType GetTarget() const { return m_nTarget; }
    platform::TargetId GetWindow() const { return m_hWnd; }
    CDCenter* GetDataCenter() const { return m_pDCenter; }
    // Set while a job's body runs: messages then go to the conversion page.
    bool IsInJob() const { return m_bInJob != 0; }
    void SetInJob(bool inJob) { m_bInJob = inJob ? 1 : 0; }

    // The conversion's single error sink. kind: EnumConvertSource. The message
    // is counted first, then located (kind 0 at ilLine with text as its
    // argument; kind 1 at the ladder element; kind 2 at the SFC element and,
    // when given, the ladder element inside it) and handed to the error
    // centre; number -1 means the message takes none; a non-empty argument
    // replaces the one the location gives.
    void ReportError(const std::string& code, int kind, const CLDElement* ladderElem, const CSFCElemBase* sfcElem,
                     const std::string& text = "", int ilLine = 0, int number = -1,
                     const std::string& argument = "");

    // Model elements (not entered into any map).
    static SFCElemPtr CreateStep(const std::string& address);
    static SFCElemPtr CreateInitialStep(const std::string& address);
    // An initial step when the address passes IsInitialStepAddress, else a step.
    static SFCElemPtr CreateStepFor(const std::string& address);
    // A jump to the coil's operand for an output coil; otherwise a reset of the
    // operand after the box's three-letter mnemonic ("RST  S25" resets S25).
    static SFCElemPtr CreateJumpOrReset(const CLDElement& elem);

    // ---- Network trees (LadderTrees.cpp) ----
    static TreeNodePtr MakeLeafNode(const LDElemPtr& elem) { return CTreeNode::MakeLeaf(elem); }
    static TreeNodePtr MakeBranchNode(const TreeNodePtr& left, const TreeNodePtr& right, int kind)
    {
        return CTreeNode::MakeBranch(left, right, kind);
    }
    // Turns every network of the inner ladder of an SFC element (owner; null
    // for a ladder of its own) into a tree appended to trees, in the order the
    // networks are found (topmost first); comment rows become one-leaf trees.
    // A faulty network is reported, skipped and the next one built; true when
    // every network became a tree. A failed pre-check (short circuit,
    // backflow, bridge) and an element beyond the last column of a step or
    // transition stop at once. Messages are located at the SFC element and the
    // ladder cell (source kind 2).
    bool BuildLadderTrees(CLDData* ladder, TreeList& trees, CSFCElemBase* owner);

    // ---- Network checks (LadderChecks.cpp) ----
    // Short circuits ("E1004") and backflow or bridges ("E1006") of the whole ladder.
    bool CheckShortAndBackflow(CLDData* ladder, const CSFCElemBase* sfcElem, int source);
    // "E1010" at the first element that no network reached: 1 then, 0 when all is well.
    int CheckLeftRailConnection(CLDData* ladder, const CSFCElemBase* sfcElem, int source);
    // Called at a backflow: true when it reported an open end ("E1003") on the way in.
    bool CheckOpenCircuit(CLDData* ladder, const LDElemPtr& elem, const CSFCElemBase* sfcElem, int source);
    bool CheckParallelJoin(const CTreeNode& left, const CTreeNode& right, const CSFCElemBase* sfcElem, int source);
    bool CheckSeriesJoin(const CTreeNode& left, const CTreeNode& right, const CSFCElemBase* sfcElem, int source);
    // The leaf rules of a ladder read into a model: "E1002", "E1019", "E1057".
    bool CheckLeafPosition(const CTreeNode& node, int source);
    // The rail rules of an SFC element's inner ladder: "E1002", "E1057".
    bool CheckRailRule(const CTreeNode& node, const CSFCElemBase* sfcElem, int source);
    // A step coil in parallel with anything: "E1065".
    bool CheckLoneStep(const CTreeNode& node, int source);
    // Two branches of one merge on the same step: "E1074".
    bool CheckMergeBranches(const TreeNodeStack& stack, const CLDElement& stepCoil, int source);

    // ---- Nesting (NestingChecks.cpp) ----
    // FOR/NEXT and MC/MCR nesting of one node, over the stack of open blocks.
    bool CheckNesting(const TreeNodePtr& node, TreeNodeStack& nesting, const CSFCElemBase* sfcElem, int source);
    // What is left open after an element's networks: "E1000" or "E1001".
    bool CheckOpenBlocks(const TreeNodeStack& nesting, const CSFCElemBase* sfcElem, int source);
    static int CountLeadingFor(const TreeNodeStack& nesting);
    static bool IsMasterLabelUsed(const CTreeNode& mc, const TreeNodeStack& nesting);

    // ---- Element tests ----
    static bool IsStackReduced(const TreeNodeStack& stack);
    static bool LeadsToStep(const CLDElement& elem);
    static bool IsInitialStepAddress(const std::string& address);
    bool IsStepTarget(const CLDElement& elem) const;
    bool IsJumpOrResetTarget(const CLDElement& elem) const;
    bool IsSetStep(const CLDElement& elem) const;
    static bool CanStartAtRail(const CLDElement& elem);
    static bool CanFollowStep(const CLDElement& elem);
    static bool NeedsRail(const CLDElement& elem);
    // Each pending comment becomes a one-leaf tree of the element; the list is emptied.
    static void AttachPendingNetworks(CSFCElemBase& sfcElem, LDElemList& pending);
    // The program kind of the first file (0 main, 1 subroutine, 2 interrupt).
    int GetProgramKind() const;
    // A step address among the operands, resolved through the variable tables
    // when it is a symbol (see StepAddress.h).
    bool IsStepOperand(const std::string& operand) const;

private:
    enum class NetworkEnd { Built, Failed, Abort };
    NetworkEnd ReadNetwork(CLDData* ladder, const LDElemPtr& first, TreeList& trees, CSFCElemBase* owner);
    bool LeafTests(const CTreeNode& leaf, CSFCElemBase* owner, bool& hasOutput);

    CDCenter* m_pDCenter;
    FilePropList m_lstFiles;
    platform::TargetId m_hWnd;
    EnumConvertType m_nTarget = CONVERT_TO_IL;
    int m_nErrorCount = 0;
    std::string m_strCurrentFile;
    int m_bInJob = 0;
};
