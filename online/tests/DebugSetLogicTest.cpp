// The element value dialog's logic over the delivered QX310KA model: rows by
// mode, proposed values, force limits, value checks and what OK queues.
#include "online/DebugSetLogic.h"

#include "defs/LexerCreater.h"
#include "platform/Prompter.h"

#include <gtest/gtest.h>

namespace {

class DebugSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ILexerCreater creater;
        ASSERT_EQ(creater.CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", hardware, instructions), 1);
        platform::g_fSetPrompter(&prompter);
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        if (hardware) hardware->ReleaseLexer();
        if (instructions) instructions->ReleaseLexer();
    }
    std::unique_ptr<CDebugSetLogic> dialog(int mode, std::initializer_list<structSoftAddr> records)
    {
        selection.FreeAllElements();
        for (const auto& r : records) selection.AddElem(r);
        auto logic = std::make_unique<CDebugSetLogic>(mode, &selection, forces, hardware, 0);
        logic->SetSender([this](int m, std::unique_ptr<CSoftAddrMap> map) {
            sentModes.push_back(m);
            sent.push_back(std::move(map));
        });
        logic->FillRows();
        return logic;
    }
    std::vector<std::string> names(const CDebugSetLogic& logic) const
    {
        std::vector<std::string> out;
        for (const auto& r : logic.Rows()) out.push_back(r.strName + "=" + r.strValue);
        return out;
    }

    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    platform::CScriptedPrompter prompter;
    CForceTable forces;
    CSoftAddrMap selection;
    std::vector<int> sentModes;
    std::vector<std::unique_ptr<CSoftAddrMap>> sent;
};

TEST_F(DebugSetTest, BoolOnProposesOffToForceAndWriteAndShowsOnOtherwise)
{
    CSoftAddrMap forced;
    forced.AddElem({"M0", "ON", softaddr::kBool});
    forces.InitForceTable(forced);
    const std::initializer_list<structSoftAddr> shown = {
        {"M0", "ON", softaddr::kBool}, {"M1", "OFF", softaddr::kBool}, {"SM0", "ON", softaddr::kBool}};
    EXPECT_EQ(names(*dialog(0, shown)), (std::vector<std::string>{"M0=OFF", "M1=ON"}));
    EXPECT_EQ(names(*dialog(1, shown)), (std::vector<std::string>{"M0=OFF", "M1=ON"}));
    EXPECT_EQ(names(*dialog(2, shown)), (std::vector<std::string>{"M0=ON"})); // only what is forced
    EXPECT_EQ(dialog(0, shown)->Title(), "强制元件");
    EXPECT_TRUE(dialog(2, shown)->IsColumnHidden(CDebugSetLogic::COL_VALUE));
    // A bit group is written but never forced; a constant never shows.
    EXPECT_EQ(names(*dialog(0, {{"K4M0", "0", softaddr::kWord}, {"K5", "", softaddr::kWord}})),
              (std::vector<std::string>{}));
    EXPECT_EQ(names(*dialog(1, {{"K4M0", "0", softaddr::kWord}, {"K5", "", softaddr::kWord}})),
              (std::vector<std::string>{"K4M0=0"}));
}

TEST_F(DebugSetTest, ForceTableViewShowsXAndYInOctal)
{
    CSoftAddrMap forced;
    forced.AddElem({"X8", "ON", softaddr::kBool});
    forced.AddElem({"Y9", "OFF", softaddr::kBool});
    forced.AddElem({"D3", "7", softaddr::kWord});
    forces.InitForceTable(forced);
    auto logic = dialog(3, {});
    EXPECT_EQ(names(*logic), (std::vector<std::string>{"X10=ON", "Y11=OFF", "D3=7"}));
    EXPECT_FALSE(logic->CanEdit(1, CDebugSetLogic::COL_VALUE));
    EXPECT_TRUE(logic->IsColumnHidden(CDebugSetLogic::COL_TICK));
    EXPECT_TRUE(logic->OnOK());
    EXPECT_TRUE(sent.empty());
}

TEST_F(DebugSetTest, ForcingPastTheBitLimitNamesTheLimitAndSendsNothing)
{
    CSoftAddrMap forced;
    for (int i = 0; i < 120; ++i) forced.AddElem({"M" + std::to_string(i), "ON", softaddr::kBool});
    forces.InitForceTable(forced);
    auto logic = dialog(0, {});
    selection.FreeAllElements();
    for (int i = 500; i < 510; ++i) selection.AddElem({"M" + std::to_string(i), "OFF", softaddr::kBool});
    logic = std::make_unique<CDebugSetLogic>(0, &selection, forces, hardware, 0);
    logic->SetSender([this](int, std::unique_ptr<CSoftAddrMap> map) { sent.push_back(std::move(map)); });
    logic->FillRows();
    ASSERT_EQ(logic->Rows().size(), 10u);
    EXPECT_FALSE(logic->OnOK());
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"位元件最多能够强制128个（还可强制8个），操作取消"}));
    EXPECT_EQ(logic->FocusRow(), 9);
    EXPECT_TRUE(sent.empty());

    // Eight fit; elements forced already count nothing.
    for (int i = 8; i < 10; ++i) logic->Rows()[static_cast<size_t>(i)].bTicked = false;
    prompter.Clear();
    EXPECT_TRUE(logic->OnOK());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetCount(), 8);
}

TEST_F(DebugSetTest, ValuesAreCheckedByTypeWithTheRowNumber)
{
    struct Case {
        int type;
        const char* name;
        const char* value;
        const char* message; // null: accepted
    } cases[] = {
        {softaddr::kWord, "D0", "65536", "第1行：请输入0~65535之间的整数"},
        {softaddr::kWord, "D0", "-1", "第1行：请输入0~65535之间的整数"},
        {softaddr::kWord, "D0", "65535", nullptr},
        {softaddr::kInt, "D0", "1.5", "第1行：输入值的类型不正确，请重新输入"},
        {softaddr::kInt, "D0", "", "第1行：输入值不能为空，请重新输入"},
        {softaddr::kInt, "D0", "  ", "第1行：输入值不能为空，请重新输入"},
        {softaddr::kInt, "D0", "-1", nullptr},
        {softaddr::kInt, "D0", "1e3", "第1行：输入值的类型不正确，请重新输入"},
        {softaddr::kInt, "D0", "abc", "第1行：输入值的类型不正确，请重新输入"},
        {softaddr::kDWord, "D0", "4294967295", nullptr},
        {softaddr::kDWord, "D0", "4294967296", "第1行：请输入0~4,294,967,295之间的整数"},
        {softaddr::kDInt, "D0", "-2147483649", "第1行：请输入-2,147,483,648~2,147,483,647之间的整数"},
        {softaddr::kReal, "D0", "1e3", nullptr},
        {softaddr::kReal, "D0", "x1", "第1行：输入值的类型不正确，请重新输入"},
        {softaddr::kInt, "SD172", "20000", "第1行：请输入-10000~10000之间的整数"},
        {softaddr::kInt, "SD172", "-10000", nullptr},
        {softaddr::kWord, "SD172", "-5", "第1行：请输入0~10000之间的整数"},
    };
    for (const Case& c : cases) {
        auto logic = dialog(1, {{c.name, "0", c.type}});
        ASSERT_EQ(logic->Rows().size(), 1u) << c.name;
        logic->Rows()[0].strValue = c.value;
        prompter.Clear();
        sent.clear();
        const bool closed = logic->OnOK();
        EXPECT_EQ(closed, c.message == nullptr) << c.value;
        if (c.message) {
            EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{c.message})) << c.value;
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.value;
        }
    }
}

TEST_F(DebugSetTest, ARealIsRedisplayedInFloatFormAndOKQueuesDecimalNames)
{
    auto logic = dialog(0, {{"D4", "0", softaddr::kReal}, {"Y10", "ON", softaddr::kBool}});
    ASSERT_EQ(logic->Rows().size(), 2u); // BOOL keys sort first
    logic->Rows()[1].strValue = " 1e3 ";
    logic->AfterEdit(2, CDebugSetLogic::COL_VALUE);
    EXPECT_EQ(logic->Rows()[1].strValue, TransFloatToString(1000.0f)); // the data model's float text
    EXPECT_EQ(logic->ValueChoices(1), (std::vector<std::string>{"ON", "OFF"}));
    EXPECT_TRUE(logic->ValueChoices(2).empty());
    EXPECT_TRUE(logic->OnOK());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentModes[0], CDebugSetLogic::MODE_FORCE);
    structSoftAddr* y = sent[0]->Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "Y8"));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->strValue, "OFF");
    EXPECT_EQ(y->nParam2, 1);
    EXPECT_EQ(sent[0]->Lookup(CSoftAddrMap::MakeKey(softaddr::kReal, "D4"))->strValue, TransFloatToString(1000.0f));

    // Nothing ticked: the dialog closes and sends nothing.
    sent.clear();
    for (auto& row : logic->Rows()) row.bTicked = false;
    EXPECT_TRUE(logic->OnOK());
    EXPECT_TRUE(sent.empty());
}

} // namespace
