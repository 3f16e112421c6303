#pragma once
// CZhiLingTreeModel: the instruction tree's logic. It lists the instruction
// groups of the project's model for the kind of editor that is active (1
// ladder, 2 instruction list: mnemonics with their descriptions; 3 SFC: the
// SFC symbols), and forwards a drag, a double-click or a help request on an
// item to the active document or the help file by the item's instruction
// name. The Qt tree (ZhiLingBar.h) is a thin view over it.

#include <functional>
#include <string>
#include <vector>

class CTarvikApp;

class CZhiLingTreeModel {
public:
    enum EnumKind { k_nNothing = 0, k_nLadder = 1, k_nInstructionList = 2, k_nSfc = 3 };
    struct structGroup {
        std::string strCaption;
        std::vector<std::string> items; // the items' texts
    };

    explicit CZhiLingTreeModel(CTarvikApp& app);

    // Empties the tree and fills it for the kind (any other kind leaves it empty).
    void ShowInstructions(int kind);
    int GetKind() const { return m_nKind; }
    void ClearTree();
    const std::vector<structGroup>& Groups() const { return m_groups; }
    // Bumped at every fill or clear (the view rebuilds then).
    unsigned Revision() const { return m_nRevision; }

    // The kind the active editor asks for: view type 1 ladder, 0 instruction list, 2 SFC; 0 for any other.
    static int KindOfViewType(int viewType);
    // The frame's update: refills when forced or when the kind differs.
    void UpdateInstructionTree(bool force);
    // An editor view became active (only ladder, instruction-list and SFC
    // views ask: a table window keeps the set on show).
    void OnEditorViewActivated(int viewType);

    // The item's text for a reader entry: the mnemonic in the editors'
    // spelling followed by the description part.
    static std::string MakeItemText(const std::string& entry);
    // The text up to the first opening bracket of the thread's locale.
    static std::string InstructionName(const std::string& text);
    static const char* OpenBracket();

    // Item by group and item index (item -1: the group itself).
    std::string ItemText(int group, int item) const;
    // Drag over, drop and double-click: only instruction items carry a
    // name; a group gives nothing. The point is in screen coordinates.
    bool CanDrop(int group, int item, int x, int y) const;
    bool Drop(int group, int item, int x, int y) const;
    bool Insert(int group, int item) const;
    // F1: the instruction name, or a group's caption; "" for nothing.
    std::string HelpKeyword(int group, int item) const;

private:
    std::string name(int group, int item) const;
    void fill(const char* path, bool convert);

    CTarvikApp& m_app;
    int m_nKind = k_nNothing;
    std::vector<structGroup> m_groups;
    unsigned m_nRevision = 0;
};
