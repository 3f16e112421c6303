// The chart's watch set: the visible steps, forced ones left out, equal
// addresses sharing one record, and the values coming back to the steps.

#include "SFCTestSupport.h"

#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"

namespace {

// A view that shows the elements put into its visible map.
class CVisibleOnly : public ISFCViewLink {
public:
    CSFCElemMap visible;
    int nMode = 0;
    int nRedraws = 0;
    int GetMonitorMode() const override { return nMode; }
    void SetMonitorMode(int mode) override { nMode = mode; }
    const CSFCElemMap& GetVisibleMap() const override { return visible; }
    void Redraw() override { ++nRedraws; }
    void Refresh() override {}
    void ApplyZoom() override {}
    void GotoPosition(int, int, int, int) override {}
    void OnDocumentClosed() override {}
    void InsertByType(unsigned) override {}
    bool CanDropAt(int, int) override { return false; }
    void DropAt(int, int, int) override {}
};

class CSFCMonitorTest : public CSFCFixture {
protected:
    void SetUp() override
    {
        CSFCFixture::SetUp();
        m_doc.SetViewLink(&m_view);
    }
    void TearDown() override
    {
        m_doc.SetViewLink(nullptr);
        CSFCFixture::TearDown();
    }
    SFCElemPtr Show(int type, int row, int col, const std::string& text)
    {
        SFCElemPtr e = Put(type, row, col, text);
        m_view.visible.SetAt(e->GetItemKey(), e);
        return e;
    }
    std::vector<std::string> WatchedNames() const
    {
        CSoftAddrMap list;
        m_buffer.ReadMonitBuf(&list);
        std::vector<std::string> names;
        for (const auto& [key, record] : list) names.push_back(key);
        return names;
    }
    void Force(const std::string& name, const std::string& value)
    {
        CSoftAddrMap map;
        structSoftAddr record;
        record.strName = name;
        record.strValue = value;
        record.nType = softaddr::kBool;
        map.AddElem(record);
        m_host.forceTable.AddForceAddr(map);
    }

    CVisibleOnly m_view;
    CMonitElemBuffer m_buffer;
};

TEST_F(CSFCMonitorTest, OnlyVisibleUnforcedStepsAreWatchedAndEqualAddressesShareOneRecord)
{
    Show(SFC_INIT_STEP, 0, 0, "S0");
    Show(SFC_TRANS, 1, 0, "");
    Show(SFC_STEP, 2, 0, "S20");
    Show(SFC_STEP, 2, 1, "S20");
    Show(SFC_JUMP, 4, 0, "S0");
    Show(SFC_LAD_BLOCK, 6, 0, "LAD1");
    Show(SFC_STEP, 8, 0, "S21");
    Put(SFC_STEP, 30, 0, "S30"); // scrolled away
    Force("S21", "ON");

    ASSERT_TRUE(m_doc.FillMonitorBuffer(&m_buffer));
    EXPECT_EQ(WatchedNames(), (std::vector<std::string>{"\x01S0", "\x01S20"}));
    EXPECT_EQ(m_buffer.GetState(), 0);
    // Unchanged: nothing is sent again and the buffer keeps its list.
    m_buffer.ClearBuffer();
    EXPECT_FALSE(m_doc.FillMonitorBuffer(&m_buffer));
    EXPECT_EQ(m_buffer.GetCount(), 0);
}

TEST_F(CSFCMonitorTest, ValuesReachTheStepsAndAMissingStepAsksForTheListAgain)
{
    SFCElemPtr s0 = Show(SFC_INIT_STEP, 0, 0, "S0");
    SFCElemPtr a = Show(SFC_STEP, 2, 0, "S20");
    SFCElemPtr b = Show(SFC_STEP, 2, 1, "S20");
    SFCElemPtr forced = Show(SFC_STEP, 4, 0, "S21");
    Force("S21", "ON");
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&m_buffer));

    // The PLC answered for S20 only; S0's record is not valid yet.
    CSoftAddrMap read;
    structSoftAddr record;
    record.strName = "S20";
    record.nType = softaddr::kBool;
    record.strValue = "ON";
    record.nValid = 1;
    read.AddElem(record);
    record.strName = "S0";
    record.strValue = "OFF";
    record.nValid = 0;
    read.AddElem(record);
    ASSERT_EQ(m_buffer.WriteMonitBuf(&read, 1), 1);
    s0->SetDebugValue("was");

    EXPECT_TRUE(m_doc.ReadMonitorBuffer(&m_buffer));
    EXPECT_EQ(a->GetDebugValue(), "ON");
    EXPECT_EQ(b->GetDebugValue(), "ON");
    EXPECT_FALSE(a->IsForced());
    EXPECT_EQ(s0->GetDebugValue(), "was");
    EXPECT_EQ(forced->GetDebugValue(), "ON");
    EXPECT_TRUE(forced->IsForced());
    EXPECT_FALSE(m_doc.m_bWatchListChanged);

    // A step scrolled into view has no value yet: the list goes out again.
    Show(SFC_STEP, 6, 0, "S22");
    EXPECT_TRUE(m_doc.ReadMonitorBuffer(&m_buffer));
    EXPECT_TRUE(m_doc.m_bWatchListChanged);
    ASSERT_TRUE(m_doc.FillMonitorBuffer(&m_buffer));
    EXPECT_EQ(WatchedNames(), (std::vector<std::string>{"\x01S0", "\x01S20", "\x01S22"}));
}

TEST_F(CSFCMonitorTest, MonitorModeChangesOnlyOnceAndMarksTheWatchList)
{
    m_doc.SetWatchListChanged(false);
    EXPECT_TRUE(m_doc.SetMonitorMode(true));
    EXPECT_EQ(m_view.nMode, 1);
    EXPECT_TRUE(m_doc.m_bWatchListChanged);
    m_doc.SetWatchListChanged(false);
    EXPECT_FALSE(m_doc.SetMonitorMode(true));
    EXPECT_FALSE(m_doc.m_bWatchListChanged);
    EXPECT_TRUE(m_doc.SetMonitorMode(false));
    EXPECT_EQ(m_view.nMode, 0);
}

} // namespace
