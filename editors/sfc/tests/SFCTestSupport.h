#pragma once
// An SFC document behind the recording editor host, with helpers that build
// charts from a list of "type row col text" entries.

#include "editors/sfc/SFCDoc.h"

#include "docview/tests/FakeEditorHost.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <stdlib.h>

// The document with its save opened up to the tests.
class CTestSFCDoc : public CSFCDoc {
public:
    using CSFCDoc::OnSaveDocument;
};

struct CSFCTempDir {
    std::filesystem::path path;
    CSFCTempDir()
    {
        char pattern[] = "/tmp/sfc-editor-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~CSFCTempDir() { std::filesystem::remove_all(path); }
};

inline SFCElemPtr g_fMakeSFCElem(int type, int row, int col, const std::string& text = "")
{
    SFCElemPtr e(CSFCElemBase::CreateElem(type));
    e->SetCoordinate(row, col);
    if (!text.empty()) e->SetSoftAddr(text);
    return e;
}

class CSFCFixture : public ::testing::Test {
protected:
    void SetUp() override { m_installed = std::make_unique<CFakeEditorHost::CInstalled>(m_host); }
    void TearDown() override { m_installed.reset(); }

    // Enters an element straight into the map (not through the history).
    SFCElemPtr Put(int type, int row, int col, const std::string& text = "")
    {
        SFCElemPtr e = g_fMakeSFCElem(type, row, col, text);
        m_doc.GetSFCMap()->SetAt(e->GetItemKey(), e);
        return e;
    }
    SFCElemPtr At(int row, int col) const { return const_cast<CTestSFCDoc&>(m_doc).GetSFCMap()->Lookup(row, col); }
    // "row,col:text" of every element in key order.
    std::string Layout()
    {
        std::ostringstream out;
        for (const auto& [key, e] : m_doc.GetSFCMap()->Elements()) {
            EXPECT_EQ(key, e->GetItemKey()) << "element filed under a stale key";
            out << e->GetRow() << "," << e->GetCol() << ":" << e->GetText() << " ";
        }
        return out.str();
    }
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
    CTestSFCDoc m_doc;
};
