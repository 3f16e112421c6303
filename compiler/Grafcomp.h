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

#include "compiler/Executer.h"
#include "compiler/NetworkTree.h"
#include "compiler/VariableLookup.h"
#include "model/FileProp.h"
#include "model/SFCElem.h"
#include "model/Stack.h"
#include "platform/MessagePort.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class CBaseData;
class CDCenter;
class CILData;
class CLDData;
class CSFCData;
class CTextBaseData;
class CGVTList;
class CLVTList;
class IHWLexer;
class IInstLexer;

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

class CGrafcomp : public IExecuter, public CAction {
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

    // ---- SFC structure checks (SFCChecks.cpp) ----
    // Whether the drawn chart is a well-formed SFC: its links are derived
    // from the grid, every element, link, element text and address is
    // checked, then the branch lines (CheckConn.h). Resets the error count
    // first; every fault is reported at its element.
    bool CheckSFC(CSFCData* data);
    // Head and tail lists and network ids from the grid. A network starts at
    // each start element (key order); an element reached by several networks
    // belongs to the last. Linear in the chart: an element is walked again
    // only when a different network reaches it.
    void BuildConnections(CSFCElemMap* map);
    // Links the elements the geometry below elem leads to; their number.
    int FindSuccessors(CSFCElemBase* elem, CSFCElemMap* map);
    // Walks every network from its start and checks every element's links;
    // source (EnumConvertSource) locates the messages. For a model read from
    // IL or LD (source 0 or 1) loops back to a step become jumps first.
    bool CheckNetworks(CSFCElemMap* map, int source);
    // Each unvisited transition that leads back to the step gets a new jump
    // to the step in its place, under the lowest free key; the jumps made.
    int ReplaceBackLinks(CSFCElemBase* step, CSFCElemMap* map);
    // 0 when the element's links pass, -1 when it reported.
    int CheckLinks(CSFCElemBase* elem, int source);
    bool CheckElementTexts(CSFCData* data, int source);
    // "E1084" at every step, "E1033" at every ladder block that shares its address.
    bool CheckUniqueAddresses(CSFCElemMap* map);
    // One message at the element, counted, with its address as argument.
    void ReportElementError(const CSFCElemBase* elem, const std::string& code, int source);
    // The keys of the network start elements (initial steps and ladder blocks); their number.
    static int GetStartElements(CKeySet& keys, const CSFCElemMap* map);

    // ---- IL text to the model (ILModelReader.cpp) ----
    // The classes of IL instructions while an IL text is read into the model.
    enum EnumILClass {
        IL_CLASS_STL = 0,
        IL_CLASS_SET_STEP = 1,
        IL_CLASS_OUT_STEP = 2,
        IL_CLASS_RST_STEP = 3,
        IL_CLASS_RET = 4,
        IL_CLASS_LOAD = 5,
        IL_CLASS_MPS = 6,
        IL_CLASS_MRD = 7,
        IL_CLASS_MPP = 8,
        IL_CLASS_OR = 9,
        IL_CLASS_ORB = 10,
        IL_CLASS_AND = 11,
        IL_CLASS_ANB = 12,
        IL_CLASS_FOR = 13,
        IL_CLASS_NEXT = 14,
        IL_CLASS_MC = 15,
        IL_CLASS_MCR = 16,
        IL_CLASS_EU = 17,
        IL_CLASS_ED = 18,
        IL_CLASS_LBL = 19,
        IL_CLASS_INV = 20,
        IL_CLASS_OTHER = 21,
    };
    // Reads an IL program into map (the caller's, passed empty): ordinary
    // code into ladder blocks "LAD0", "LAD1" ..., step-ladder code (STL, SET/
    // OUT/RST of a step, RET) into SFC networks, every element with its
    // ladder networks as trees; then the structure and model checks. Resets
    // the error count; false at the first fault, reported at its IL line
    // (0-based, blank and comment lines counted). On false the map keeps what
    // was built and is of no further use. The program kind comes from the
    // current file (SetFileProp).
    bool BuildModelFromIL(const CTextBaseData& program, CSFCElemMap& map);
    bool BuildModelFromIL(const std::string& text, CSFCElemMap& map);
    // The class of an instruction; stepOperand: its first operand is a step
    // address (resolved, see IsStepOperand). SET/OUT/RST outside a chart are
    // the caller's to turn into IL_CLASS_OTHER.
    static int ClassifyILInstruction(const std::string& name, bool stepOperand);
    static bool IsLoadInstruction(const std::string& name);
    static bool IsOrInstruction(const std::string& name);
    static bool IsAndInstruction(const std::string& name);
    // A compare or bit contact's name in its load form ("AND>=" -> "LD>=").
    static std::string LoadFormOf(const std::string& name);
    // A ladder block "LAD<number>", not yet in any map.
    static SFCElemPtr CreateLadderBlock(int number);
    // The first element of the map with this text and type, and of this
    // chart network unless network is -1.
    static SFCElemPtr FindElement(const CSFCElemMap& map, const std::string& text, int type, int network);
    // Links before to after after the link rules; a refused link, a 17th
    // merge branch ("E1038") or a repeated one ("E1074") is reported at
    // after's IL line.
    bool LinkElements(CSFCElemBase* before, CSFCElemBase* after);
    // The variable list of this job, in place of the data centre's (null:
    // the centre's). The list is the caller's and must outlive the job.
    void SetGlobalList(CGVTList* globals) { m_pGlobals = globals; }
    // The model library the IL line verifier reads its own definition
    // readers from, in place of the data centre's readers (a compile job
    // sets it when it is made, so that its worker thread never uses the
    // readers of the editors).
    void SetModelFile(const std::string& path) { m_strModelFile = path; }
    // Readers of this job's thread the verifier uses in place of its own
    // (the caller keeps them alive while the converter works); with them the
    // model file is not read again for every unit. Null for both: none.
    void UseReaders(IHWLexer* hardware, IInstLexer* instructions)
    {
        m_pHWReader = hardware;
        m_pInstReader = instructions;
    }
    // Inside compiling a line that fails the line verifier is the compiler's
    // to report (with every other faulty line): the read then stops without
    // a message and LineFault tells the caller so.
    void SetLineFaultQuiet(bool quiet) { m_bLineFaultQuiet = quiet; }
    bool IsLineFaultQuiet() const { return m_bLineFaultQuiet; }
    bool LineFault() const { return m_bLineFault; }
    void SetLineFault() { m_bLineFault = true; }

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
    // Reads a ladder program into model (the caller's, passed empty):
    // ordinary networks into ladder blocks "LAD0", "LAD1" ..., the step-ladder
    // form (step coils, their transition branches, "RET") into SFC networks
    // (LDModelReader.cpp); then the model and structure checks. Every fault
    // is reported at its ladder cell; a faulty network is skipped and the
    // next one read, so that one call reports them all. The ladder is
    // changed: every element is marked visited, and the outputs that end a
    // transition's condition become "TRANS" boxes.
    bool BuildModelFromLD(CLDData* ladder, CSFCData* model);
    // A ladder program read into the SFC model, checked and written as IL
    // (messages at the ladder cells); the error count starts again. false
    // after a reported fault.
    bool ConvertLDToIL(CLDData* ladder, CILData* il);
    // Every inner ladder of the chart (steps, transitions, ladder blocks)
    // read into the trees of its element; a faulty one is reported at its
    // element and cell, and the others are still read. false after a fault.
    bool PrepareInnerLadders(CSFCData* chart);
    // A drawn chart checked as SFC, its inner ladders read, the model checked
    // and written as IL (messages at the SFC elements and their cells).
    bool ConvertSFCToIL(CSFCData* chart, CILData* il);

    // ---- The model as a ladder (ModelToLadder.cpp, LadderPlacement.cpp) ----
    // Appends the networks of the whole map to trees in the step-ladder form:
    // each chart walked from its start element, every step as its contact
    // with its actions and leaving transitions in parallel, a transition
    // joining several steps as their contacts in series, "RET" after each
    // chart; ladder blocks as they are. source (EnumConvertSource) locates
    // the messages. false after "E1031" at a transition with a second
    // condition network or a successor no ladder can draw. The model is
    // changed (visit states, comment trees moved into the output, condition
    // trees sharing nodes with the output) and serves this conversion only.
    bool BuildLadderElements(CSFCElemMap* map, TreeList& trees, int source);
    bool ConvertElementToNetworks(CSFCElemBase* elem, TreeList& trees, int source);
    // The condition of one transition with its box replaced by its targets
    // (in parallel), or the targets alone without a condition.
    bool BuildTransitionPart(CSFCElemBase* trans, TreeList& trees, TreeNodePtr& part, int source);
    // Draws the trees onto the empty ladder, one network below the other,
    // and builds its connections and network list. source 0 IL, 1 LD, 2 SFC
    // locates the messages; inner: the ladder of a chart element, where the
    // trees of steps and transitions end at CLDData::nMaxColInner. false
    // after "E1071" (an element beyond the last column; nothing is entered)
    // or "E1055" (a condition after an output), or when the connections
    // cannot be built.
    bool PlaceLadderDiagram(TreeList& trees, CLDData* ladder, int source, int inner);
    // The boxes of one tree's nodes from row on; row becomes its lowest row.
    bool MeasureTree(CTree& tree, int& row, int lastCol, int source);
    bool DrawTree(CTree& tree, CLDData& ladder);
    void ReportPlacementError(const std::string& code, int source, const CTreeNode& node, const CSFCElemBase* owner,
                              int number);
    // An IL program drawn as a ladder (through the model); the error count
    // starts again. false after a reported fault: IL that no ladder can
    // draw is refused at its line, never drawn as something else.
    bool ConvertILToLD(CILData* il, CLDData* ladder);
    // A drawn chart checked as SFC and drawn as a step ladder.
    bool ConvertSFCToLD(CSFCData* chart, CLDData* ladder);
    // A checked model drawn as a ladder (messages at the chart elements).
    bool ConvertModelToLD(CSFCData* model, CLDData* ladder);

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

    // ---- IL emission (ILEmitter.cpp) ----
    // Writes the whole model as IL lines into il; every line carries the SFC
    // element and the ladder cell it came from and the source kind (1 a
    // ladder, 2 an SFC chart). The model's visit statuses are cleared first
    // and the trees' emitted marks at every network, so a model can be
    // emitted any number of times with the same result. false at the first
    // fault (reported); the lines written so far are then of no use.
    bool EmitIL(CSFCData* model, CILData* il, int source);
    // The networks of one model element, in list order.
    bool EmitTreeList(TreeList& trees, CILData* il, CSFCElemBase* elem, int source);
    // One network. source locates the messages (0 at the IL line a tree read
    // from IL keeps in its nodes' row, 1 at the ladder cell, 2 at the SFC
    // element and the cell in it). The stack limits ("E1012", "E1015") are
    // checked for ladder and SFC sources; an IL source's own compile checks
    // them. Every leaf must also pass CheckOutputPlacement for elem.
    bool EmitNetworkIL(CTree& tree, CILData* il, CSFCElemBase* elem, int source);
    // A transition: its condition (with one "STL" per predecessor step when
    // it joins several), then "SET", "OUT" or "RST" of every successor.
    bool EmitCoils(CSFCElemBase* trans, CILData* il, int source);
    // The start element of the next chart network after prev (null: the first).
    static CSFCElemBase* NextStartElement(const CSFCElemMap& map, const CSFCElemBase* prev);
    // The element to emit next: from the top down the first whose
    // predecessors are all done, else the top.
    static CSFCElemBase* PopReadyElement(CStack<CSFCElemBase*>& stack);
    // The IL forms of a compare contact joined by AND or by OR to what
    // stands before it ("LD>= D0 K5" -> "AND>= D0 K5", "BLD D0 3" -> "BOR D0 3").
    static std::string CompareAndForm(const std::string& text);
    static std::string CompareOrForm(const std::string& text);

    // ---- Model checks (ModelChecks.cpp) ----
    // The last structure check of a model before it is emitted or turned into
    // a ladder; source 0 IL, 1 LD, 2 SFC locates the messages (and IL sources
    // get the output checks). Every network is emitted once into a scratch
    // IL so that the emitter's checks run too. true when everything passed;
    // the compile statuses and emitted marks are then clear again.
    bool CheckModel(CSFCElemMap* map, int source);
    bool CheckElementNetworks(CSFCElemBase* elem, int source,
                              std::list<std::pair<TreeNodePtr, CSFCElemBase*>>& jumpTable);
    bool CheckBlockJumps(const std::list<std::pair<TreeNodePtr, CSFCElemBase*>>& jumpTable, int source);
    // What the jump checks read of a leaf, taken once per leaf: a FOR, NEXT,
    // CJ or LBL box or anything else, and the jump or label number in decimal.
    struct structJumpMark {
        enum EnumKind : unsigned char { Other, For, Next, Jump, Label } eKind = Other;
        std::string strNumber;
    };
    using JumpMarks = std::vector<structJumpMark>;
    bool CheckStepJumps(CSFCElemBase* step, const JumpMarks& marks, const TreeNodePtr& cj, const std::string& number,
                        int source);
    bool CheckLoopJumps(CSFCElemBase* elem, const std::vector<TreeNodePtr>& nodes, const JumpMarks& marks,
                        size_t label, int source);
    bool CheckNetworkOutputs(CSFCElemBase* elem, const CTree& tree, int source);
    // The node where a path of the subtree stops without an output; null when every path ends in one.
    static const CTreeNode* PathsEndInOutput(const CTreeNode* node);
    // Whether the leaf may stand in the owning element's ladder; reports the
    // owner's code ("E1075" step, "E1076" transition, "E1077" block) when not.
    bool CheckOutputPlacement(const CTreeNode& leaf, CSFCElemBase* owner, int source);
    bool IsAllowedInStep(const CLDElement& e) const;
    bool IsAllowedInTransition(const CLDElement& e) const;
    bool IsAllowedInLadderBlock(const CLDElement& e) const;
    // A message at a tree node, located by the source kind (see EmitNetworkIL).
    void ReportAtNode(const std::string& code, int source, const CTreeNode* node, const CSFCElemBase* elem,
                      int number = -1);

    // ---- SFC layout (SFCLayout.cpp) ----
    // Lays out a model read from IL or a ladder (origin 0 or 1) as a
    // drawable chart: every element's inner ladder drawn from its trees, the
    // networks one below the other with an empty row between, sequences
    // straight down, branches to the right with their branch lines, merges
    // below their lowest branch. On success the placed chart replaces the
    // map; on failure ("E1035", "E1111", "E1115", or a merge fault at its
    // element) the map keeps its elements without lines.
    bool LayoutSFC(CSFCData* data, int origin);
    bool DrawInnerLadders(CSFCElemMap* map, int origin);
    // A ladder or an IL program read into the model and laid out as a chart.
    bool ConvertLDToSFC(CLDData* ladder, CSFCData* chart);
    bool ConvertILToSFC(CILData* il, CSFCData* chart);

    // ---- The conversion job (ConvertJob.cpp) ----
    // Starts the job on its own worker thread, which deletes it after Run: 1
    // when the thread started; 0 when not (the job is deleted then too).
    int ExecuteCompile() override;
    // The job's body: the first file of the list converted to the target and
    // saved beside it; 0x465 sent to the window (0 converted, 1 not), then
    // the summary "<file>:  Total - (<n>)errors" on the conversion page.
    bool Run() override;
    bool RunConversion();
    // Replaces the text from the last '.' (not a leading one) by "." and the
    // extension; a path of fewer than 3 characters is left as it is (false).
    static bool ChangeExtension(std::string& path, const std::string& extension);

    // ---- Source and result files (ConvertFiles.cpp) ----
    // Reads the program to convert; false after "E0039" with the file's name
    // when the file cannot be read or is no program of that kind (the object
    // is then left as it was).
    bool ReadSourceFile(CBaseData& source, const std::string& path);
    // Saves the result atomically beside its source: false after a "write
    // failed" line (counted as an error) when it cannot be written or when
    // the result path names the source itself; a result that existed stays
    // as it was then.
    bool SaveResultFile(CBaseData& result, const std::string& path, const std::string& sourcePath);

private:
    enum class NetworkEnd { Built, Failed, Abort };
    // The project's global variables: the data centre's, else the element classes' list.
    const CGVTList* ProjectGlobals() const;
    NetworkEnd ReadNetwork(CLDData* ladder, const LDElemPtr& first, TreeList& trees, CSFCElemBase* owner);
    bool LeafTests(const CTreeNode& leaf, CSFCElemBase* owner, bool& hasOutput);
    // ReadNetwork's stack of nodes waiting to be joined, top last; kept
    // between networks and emptied when each is read.
    std::vector<TreeNodePtr> m_vecWaiting;

    CDCenter* m_pDCenter;
    FilePropList m_lstFiles;
    platform::TargetId m_hWnd;
    EnumConvertType m_nTarget = CONVERT_TO_IL;
    int m_nErrorCount = 0;
    std::string m_strCurrentFile;
    int m_bInJob = 0;
    CGVTList* m_pGlobals = nullptr;
    std::string m_strModelFile;
    IHWLexer* m_pHWReader = nullptr;
    IInstLexer* m_pInstReader = nullptr;
    // The job's globals indexed while an IL text is read into the model.
    CVariableLookup m_GlobalLookup;
    bool m_bLineFaultQuiet = false;
    bool m_bLineFault = false;
};
