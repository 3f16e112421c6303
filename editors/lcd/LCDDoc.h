#pragma once
// CLCDDoc: one LCD screen as a document (project file kind 11,
// "LcdWnd%d.LSC" in the DATA folder): the screen, its undo history with a
// cap of 100, and the screen editor that applies the edits. Modified while
// its own flag is set or the history stands away from the saved state.

#include "docview/MDIDocBase.h"
#include "editors/lcd/LCDScreenEditor.h"
#include "model/LCDData.h"
#include "model/UndoHistory.h"

class CLCDDoc : public CMDIDocBase {
public:
    CLCDDoc();

    bool IsModified() const override;
    CLCDGraphData& Screen() { return m_screen; }
    CLCDScreenEditor& Editor() { return m_editor; }
    CUndoHistory& History() { return m_history; }

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;

private:
    CLCDGraphData m_screen;
    CUndoHistory m_history{CLCDScreenEditor::k_nHistoryCap};
    CLCDScreenEditor m_editor{m_screen, m_history};
};
