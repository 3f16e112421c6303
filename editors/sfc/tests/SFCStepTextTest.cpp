// New steps and their texts: the step kind by number, the text in the form
// the symbol setting asks for, and the instruction names of the model.

#include "SFCTestSupport.h"

#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "tests/support/VerifierModel.h"

namespace {

// The two pointers set here lead the document to this fixture's own data: m_host.pDataCenter to a
// list with the variables Fill at S20 and Home at S3, and the settings pointer to m_store, where a
// test writes bShowSymbol before it asks for a text.
class CSFCStepTextTest : public CSFCFixture {
protected:
    void SetUp() override
    {
        CSFCFixture::SetUp();
        m_dc.GetGVTList()->Add({"Fill", "S20", "", 0, 0});
        m_dc.GetGVTList()->Add({"Home", "S3", "", 0, 0});
        m_host.pDataCenter = &m_dc;
        CResourceCenter::m_pSimpleDatas = &m_store;
    }
    void TearDown() override
    {
        // m_dc and m_store are destroyed before the base's m_host and m_doc, so neither pointer
        // may stay set after the test.
        CResourceCenter::m_pSimpleDatas = nullptr;
        m_host.pDataCenter = nullptr;
        CSFCFixture::TearDown();
    }
    CDCenter m_dc;
    CSimpleDatas m_store;
};

// With bShowSymbol 1 an address becomes its variable's name, with 0 a name becomes its address,
// whatever the letter case. A text already in the wanted form, or one without a variable, stays as
// it is and gives false.
TEST_F(CSFCStepTextTest, TextsFollowTheSymbolSetting)
{
    struct {
        long show;
        std::string in, out;
        bool changed;
    } cases[] = {
        {1, "S20", "Fill", true}, {1, "s20", "Fill", true}, {1, "S21", "S21", false}, {1, "Fill", "Fill", false},
        {0, "Fill", "S20", true}, {0, "fill", "S20", true}, {0, "S20", "S20", false}, {0, "Pump", "Pump", false},
    };
    for (const auto& c : cases) {
        m_store.Set("bShowSymbol", c.show);
        std::string text = c.in;
        EXPECT_EQ(m_doc.ConvertAddressText(text), c.changed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// The kind follows the number in the address, not the text shown: S3 is initial although it reads
// Home, and the change falls between S9 and S10. A bare S is initial, while a number beyond 32
// bits must still give a plain step.
TEST_F(CSFCStepTextTest, NewStepsAreInitialUpToTheHighestInitialNumber)
{
    m_store.Set("bShowSymbol", 1L);
    struct {
        std::string text;
        int type;
        std::string shown;
    } cases[] = {
        {"S0", SFC_INIT_STEP, "S0"},  {"S9", SFC_INIT_STEP, "S9"},  {"S10", SFC_STEP, "S10"},
        {"S20", SFC_STEP, "Fill"},    {"S3", SFC_INIT_STEP, "Home"}, {"S", SFC_INIT_STEP, "S"},
        {"S12x", SFC_STEP, "S12x"},   {"S99999999999", SFC_STEP, "S99999999999"},
    };
    for (const auto& c : cases) {
        SFCElemPtr step = m_doc.CreateStepElement(c.text, "note", {4, 2});
        ASSERT_TRUE(step) << c.text;
        EXPECT_EQ(step->GetType(), c.type) << c.text;
        EXPECT_EQ(step->GetText(), c.shown) << c.text;
        EXPECT_EQ(step->GetComment(), "note");
        EXPECT_EQ(step->GetRow(), 4);
        EXPECT_EQ(step->GetCol(), 2);
        EXPECT_EQ(m_doc.GetSFCMap()->GetCount(), 0) << "a new step is not yet in the chart";
    }
}

TEST_F(CSFCStepTextTest, InstructionNamesGiveTheirElementTypes)
{
    // Without the model's definition: unknown, and asked again later.
    EXPECT_EQ(m_doc.FindSFCInstruction("initial-step-symbol"), -1);
    CVerifierModel model;
    ASSERT_NE(model.inst, nullptr);
    m_host.pDataCenter = &model.dc;
    EXPECT_EQ(m_doc.FindSFCInstruction("initial-step-symbol"), SFC_INIT_STEP);
    EXPECT_EQ(m_doc.FindSFCInstruction("common-step-symbol"), SFC_STEP);
    EXPECT_EQ(m_doc.FindSFCInstruction("ladder-chart-block"), SFC_LAD_BLOCK);
    EXPECT_EQ(m_doc.FindSFCInstruction("transfer-symbol"), SFC_TRANS);
    EXPECT_EQ(m_doc.FindSFCInstruction("jump-symbol"), SFC_JUMP);
    EXPECT_EQ(m_doc.FindSFCInstruction("reset-symbol"), SFC_RESET);
    EXPECT_EQ(m_doc.FindSFCInstruction("LD"), -1);
    // model dies when the test body returns, before TearDown runs, so the host goes back to m_dc,
    // which is still alive then.
    m_host.pDataCenter = &m_dc;
}

} // namespace
