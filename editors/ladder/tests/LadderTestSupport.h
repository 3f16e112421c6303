#pragma once
// A ladder document over the QX310KA model with the compiler's real line
// verifier, behind the recording editor host, for the ladder editor's tests.
// Diagrams are written in the grid notation of model/LDGridNotation.h ("|"
// after a cell is the line on its right edge, that is the left edge of the
// next cell).

#include "editors/ladder/LadderDoc.h"

#include "docview/tests/FakeEditorHost.h"
#include "model/LDGridNotation.h"
#include "tests/support/VerifierModel.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

// A temporary folder, removed with everything in it.
struct CTempDir {
    std::filesystem::path path;
    CTempDir()
    {
        char pattern[] = "/tmp/ladder-editor-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~CTempDir() { std::filesystem::remove_all(path); }
};

// An owner SFC document as the inner ladder sees it.
class CFakeLadderOwner : public ILadderOwner {
public:
    int nModifiedCalls = 0;
    bool bModified = false;
    std::vector<CLadderDoc*> closed;
    bool bClosedModified = false;
    CLVTList locals;
    void SetModifiedFlag(bool modified) override
    {
        ++nModifiedCalls;
        bModified = modified;
    }
    CLVTList* GetLVTList() override { return &locals; }
    int nLocated = 0;
    void LocateElement(CLadderDoc*) override { ++nLocated; }
    void OnInnerLadderClosed(CLadderDoc* ladder) override
    {
        closed.push_back(ladder);
        if (ladder->IsDataModified()) bModified = true;
    }
};

// A view that answers drops and counts what the document asks of it.
class CRecordingView : public ILadderViewLink {
public:
    int nRow = 0, nCol = 0;
    int nRepaints = 0, nFullRefreshes = 0, nScrollUpdates = 0, nGridChanges = 0;
    bool bDropAnswer = true;
    int GetCaretRow() const override { return nRow; }
    int GetCaretCol() const override { return nCol; }
    void MoveCaretTo(int row, int col) override { nRow = row, nCol = col; }
    void Repaint() override { ++nRepaints; }
    void UpdateCaretDisplay() override {}
    void UpdateScrollSizes() override { ++nScrollUpdates; }
    void FullRefresh() override { ++nFullRefreshes; }
    void GridSizeChanged() override { ++nGridChanges; }
    void SetZoom(int) override {}
    void SetMonitorView(bool) override {}
    structLDRect area;  // the visible area in document units
    structLDRect GetVisibleDocRect() const override { return area; }
    bool CanDropAt(const std::string&, int, int) override { return bDropAnswer; }
    void DropAt(const std::string&, int, int) override {}
    void InsertAtCaret(const std::string&) override {}
    void PrintPreview() override {}
    void Print() override {}
};

class CLadderFixture : public ::testing::Test {
protected:
    static CVerifierModel& Model()
    {
        static CVerifierModel model;
        return model;
    }
    void SetUp() override
    {
        ASSERT_NE(Model().verifier, nullptr) << "the QX310KA model library is missing";
        m_host.pILVerifier = Model().verifier;
        m_host.pDataCenter = &Model().dc;
        m_installed = std::make_unique<CFakeEditorHost::CInstalled>(m_host);
    }
    void TearDown() override { m_installed.reset(); }

    // The document's diagram becomes the notation's.
    void Load(const std::string& grid, CLadderDoc& doc)
    {
        std::string error;
        ASSERT_TRUE(g_fParseLDGrid(grid, *doc.GetData(), &error)) << error;
    }
    void Load(const std::string& grid) { Load(grid, m_doc); }
    // The diagram in canonical notation, without the empty rows at its end.
    static std::string Shape(const CLDData& data)
    {
        std::string text = g_fRenderLDGrid(data);
        while (!text.empty()) {
            size_t start = text.rfind('\n', text.size() - 2);
            start = start == std::string::npos ? 0 : start + 1;
            const std::string line = text.substr(start);
            if (line.find_first_not_of(". \n") != std::string::npos) break;
            text.erase(start);
        }
        return text;
    }
    std::string Grid(const CLadderDoc& doc) const { return Shape(*doc.GetData()); }
    std::string Grid() const { return Grid(m_doc); }
    static std::string Canonical(const std::string& grid)
    {
        CLDData data;
        std::string error;
        EXPECT_TRUE(g_fParseLDGrid(grid, data, &error)) << error;
        return Shape(data);
    }
    // The verifier's answer for a line; the test fails on a refused line.
    structCheckResult Verify(const std::string& line)
    {
        structCheckResult result;
        EXPECT_EQ(Model().verifier->ExecuteVerify(line.c_str(), &result, 0), 1) << line;
        return result;
    }
    // Types a line at the cell.
    bool Type(int row, int col, const std::string& line, CLadderDoc& doc)
    {
        doc.MoveCaretTo(row, col);
        return doc.InsertElement(Verify(line), nullptr, false, false);
    }
    bool Type(int row, int col, const std::string& line) { return Type(row, col, line, m_doc); }
    std::vector<std::string> Messages() const { return m_host.prompter.MessageTexts(); }
    // The last message shown, or the one of a place: the test fails at its own line when there is none.
    std::string LastMessage(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fLastMessage(m_host.prompter, file, line);
    }
    std::string MessageAt(size_t index, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fMessageAt(m_host.prompter, index, file, line);
    }

    CFakeEditorHost m_host;
    std::unique_ptr<CFakeEditorHost::CInstalled> m_installed;
    CLadderDoc m_doc;
};
