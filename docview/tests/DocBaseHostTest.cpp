// The document base asks the editor host: its title, the read-only state
// while the PLC is monitored, saving while an operation waits, and the save
// question through the host's prompter. Without a host a document stands
// alone: no project, not online.

#include "FakeEditorHost.h"

#include "docview/MDIDocBase.h"
#include "model/FileProp.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

class CCountingDoc : public CMDIDocBase {
public:
    int nSaves = 0;

protected:
    bool LoadFile(const std::string&) override { return true; }
    bool OnSaveDocument(const std::string&) override { return ++nSaves, true; }
};

TEST(DocBaseHost, WithoutAHostADocumentIsNeitherOnlineNorInAProject)
{
    ASSERT_EQ(g_fEditorHost(), nullptr);
    CCountingDoc doc;
    doc.SetTitle("P1");
    EXPECT_EQ(doc.GetTitle(), "P1");
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_FALSE(doc.CanSave());
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.CanSave());
    EXPECT_EQ(doc.GetProgType(), k_nProgNone);
    EXPECT_EQ(doc.GetPOUID(), 0);
}

TEST(DocBaseHost, TheReadOnlyStateFollowsMonitoringAndOnlineModify)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CCountingDoc doc;
    const struct {
        int monitoring;
        bool onlineModify;
        bool readOnly;
    } cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {0, true, false}};
    for (const auto& c : cases) {
        host.nMonitoring = c.monitoring;
        host.bOnlineModify = c.onlineModify;
        EXPECT_EQ(doc.IsReadOnly(), c.readOnly) << c.monitoring << c.onlineModify;
    }
}

TEST(DocBaseHost, TheTitleComesFromTheHostAndNothingIsSavedWhileAnOperationWaits)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    CCountingDoc doc;
    host.strTitle = "MAIN";
    doc.SetTitle("ignored");
    EXPECT_EQ(doc.GetTitle(), "MAIN");
    doc.SetModifiedFlag(true);
    doc.UpdateTitle();
    EXPECT_EQ(doc.GetTitle(), "MAIN *");
    EXPECT_TRUE(doc.CanSave());
    host.bPending = true;
    EXPECT_FALSE(doc.CanSave());
}

TEST(DocBaseHost, TheSaveQuestionGoesThroughTheHostsPrompter)
{
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed(host);
    host.strTitle = "MAIN";
    CCountingDoc doc;
    doc.SetModifiedFlag(true);
    host.prompter.Push(platform::EnumPromptAnswer::Cancel);
    EXPECT_FALSE(doc.SaveModified()); // cancel keeps the document open
    host.prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_TRUE(doc.SaveModified());  // no: closes without saving
    EXPECT_EQ(doc.nSaves, 0);
    ASSERT_EQ(host.prompter.MessageTexts().size(), 2u);
    EXPECT_NE(g_fMessageAt(host.prompter, 0).find("MAIN"), std::string::npos) << g_fMessageAt(host.prompter, 0);
}

} // namespace
