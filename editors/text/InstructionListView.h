#pragma once
// CInstructionListView: the view of an IL program. It fills the text view's
// hooks with the IL language: word styles, the line check by the compiler
// library's IL verifier and the program-kind rules, the normal form of a
// valid line, the switch between symbol and address form, inserting
// instructions from the instruction tree, context help and the printed
// header of the program.

#include "PLCTextView.h"

#include "docview/EditorHost.h"
#include "model/SoftAddr.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CInstructionListDoc;
class IExecuter;
class CGVTList;
class QMenu;
class QContextMenuEvent;
class QDropEvent;

// What the view takes from the project; unset members come from the application.
struct structILServices {
    std::function<IExecuter*()> fnVerifier;
    std::function<const std::vector<std::string>*()> fnMnemonics;
    std::function<bool(const std::string&)> fnIsCaptionUsed;
    std::function<CGVTList*()> fnGlobals;
    std::function<void(const std::string&)> fnShowHelp;
    // The monitor tables of the project (commands 33074-33081) and adding an element to one.
    std::function<std::vector<structMonitorMenuItem>()> fnMonitorMenu;
    std::function<bool(int, const std::string&, int)> fnAddToMonitorTable;
    // Whether the PLC is monitored; unset: the host's online state.
    std::function<bool()> fnIsMonitoring;
};

class CInstructionListView : public CPLCTextView, public IILWordSource {
    Q_OBJECT
public:
    explicit CInstructionListView(CInstructionListDoc* document = nullptr, structILServices services = {},
                                  QWidget* parent = nullptr);

    CInstructionListDoc* GetDocument() const { return m_pDocument; }

    // ---- hooks ----
    void ColouriseLine(const std::string& text, int state) override;
    void PrepareHeaderLines() override;
    int ClassifyWord(const std::string& word, int kind) override;
    bool FormatLine(std::string& out, const structCheckResult& result) override;
    bool ParseLine(const std::string& text, std::string& errText, structCheckResult& result) override;
    void SetupStyles() override;

    // ---- word source ----
    bool IsMnemonic(const std::string& word) const override;
    bool IsCaptionUsed(const std::string& word) const override;
    bool IsLocalName(const std::string& name) const override;
    bool IsGlobalName(const std::string& name) const override;

    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;

    void SetShowSymbol(bool bSymbol);
    bool GetShowSymbol() const { return m_bShowSymbol; }
    void InsertInstruction(const std::string& text);
    // Inserts at a point of the control (its own coordinates); false outside the text.
    bool DropInstruction(const std::string& text, const QPoint& point);
    bool CanDropInstruction(const QPoint& point);
    // F1: the first word of the caret line goes to the help service ("" when
    // the line has none: the editor's topic).
    void ShowHelpOnCaretLine();

    // ---- context menu and monitor tables ----
    // The elements of a line (ordered by name) into the map when given; -1 when the line is wrong.
    int CollectElements(const std::string& text, std::map<std::string, structSoftAddr>* map);
    // The caret line has elements to monitor.
    bool HasElements();
    // Adds the caret line's elements to the monitor table of the command (33074-33081).
    void AddLineToMonitorTable(int commandId);
    // The context menu for the frame's state: editing, or while monitoring the
    // shorter one with the monitor-table submenu.
    std::unique_ptr<QMenu> CreateContextMenu();
    bool IsFrameMonitoring() const;

    // ---- online values (InstructionListViewMonitor.cpp) ----
    // The document lines the view shows, first to last (both -1 without lines).
    std::pair<int, int> VisibleLineRange() const;
    // The elements of the shown lines (X and Y in octal, as written) with their
    // data types into map; the view remembers which line holds which element.
    void CollectWatchElements(CSoftAddrMap& map);
    // Shows the values beside the lines that hold the elements ("D0=12  X0=ON";
    // "----" before a value came); clearing removes the texts and the margin.
    void ShowWatchValues(const CSoftAddrMap& values);
    void ClearWatchValues();
    // The value text shown beside a line ("" for none).
    std::string WatchValueText(int line) const;

protected:
    bool handleKey(QKeyEvent* event) override;
    void showContextMenu(QContextMenuEvent* event);
    // Drag over (bDrop false) and drop of an instruction; false for other data.
    bool handleInstructionDrop(QDropEvent* event, bool bDrop);

private:
    CInstructionListDoc* m_pDocument;
    structILServices m_services;
    bool m_bShowSymbol = false;
    // The watched elements of each shown line (map keys in operand order) and the texts shown.
    std::map<int, std::vector<std::string>> m_watchLines;
    std::map<int, std::string> m_watchTexts;
};
