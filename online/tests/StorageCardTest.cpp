// The storage-card transfers and card passwords against a FakePLC over loopback TCP.
#include "PLCLinkFixture.h"

#include "online/StorageCardLogic.h"
#include "platform/tests/LastOf.h"

namespace {

using Action = CSDCardSetLogic::EnumAction;
using PswField = CCardPswSetLogic::EnumField;
using platform::EnumPromptAnswer;

// The first two tests check the selection byte and the password rules without a link. The
// fixture's tests run the same logic classes against a responder whose answers are defined per
// command code, then compare the requests it received with the reports left in the frame. A card
// action sends 120 first and its own command only if the answer lets it go on; a report carries 1
// for success and 2 for failure.
TEST(StorageCard, TheSelectionByteSumsTheTickedBoxes)
{
    struct Case { bool program, gvt, sys, data; int byte; };
    // The weights are 5 for the program, 16 for GVT, 2 for the system block and 8 for the data
    // block. Program and data give 5 + 8 = 13, and all four give 31.
    const Case cases[] = {
        {true, false, false, true, 13}, {true, true, true, true, 31}, {false, false, false, false, 0},
        {false, true, false, false, 16}, {false, false, true, false, 2}, {true, false, false, false, 5},
    };
    for (const Case& c : cases) {
        CSDCardSetLogic logic;
        logic.m_bProgram = c.program;
        logic.m_bGVT = c.gvt;
        logic.m_bSysBlock = c.sys;
        logic.m_bDataBlock = c.data;
        EXPECT_EQ(logic.SelectionByte(), c.byte);
    }
}

TEST(StorageCard, CardPasswordChecks)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    struct Case { const char *password, *confirm; bool ok; PswField field; const char* message; };
    // Eight characters pass and nine do not, and a space counts as legal. The Chinese password is
    // six bytes in UTF-8, within the limit, so it fails for its characters and not for its length.
    const Case cases[] = {
        {"", "", true, PswField::None, nullptr},
        {"ab 12XY", "ab 12XY", true, PswField::None, nullptr},
        {"12345678", "12345678", true, PswField::None, nullptr},
        {"123456789", "123456789", false, PswField::Password, "密码太长，正常范围是0~8个字符"},
        {"ab-1", "ab-1", false, PswField::Password,
         "密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'"},
        {"密码", "密码", false, PswField::Password,
         "密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'"},
        {"abc", "abd", false, PswField::Confirm, "确认密码与密码不符，请重新输入"},
    };
    for (const Case& c : cases) {
        prompter.Clear();
        // Starting from Confirm shows that Validate also writes the field when it accepts: the
        // good cases must come back as None.
        PswField field = PswField::Confirm;
        EXPECT_EQ(CCardPswSetLogic::Validate(c.password, c.confirm, field), c.ok) << c.password;
        EXPECT_EQ(field, c.field) << c.password;
        EXPECT_EQ(prompter.MessageTexts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The global prompter points at a local object, so it has to be reset before that object goes
    // out of scope.
    platform::g_fSetPrompter(nullptr);
}

class StorageCardTest : public PLCLinkTest {};

TEST_F(StorageCardTest, EachButtonStopsThePLCSendsTheSelectionAndReports)
{
    for (uint8_t code : {120, 145, 146, 147}) responder.Define(code, {});
    // This replaces the empty answer just given to 120. A 0 lets the action go on; the next test
    // answers 1 to get the prompt about a running PLC.
    responder.Define(120, {.replies = {{0}}, .bNoStatus = true});
    CSDCardSetLogic logic;
    logic.m_bProgram = logic.m_bDataBlock = true;
    EXPECT_TRUE(logic.Run(frame, Action::PlcToCard));
    EXPECT_TRUE(logic.Run(frame, Action::CardToPlc));
    EXPECT_TRUE(logic.Run(frame, Action::Clear));
    const auto sent = requests();
    // Three actions send two requests each, 120 and then the card command, so the card commands
    // sit at indices 1, 3 and 5.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[1].nCmd, 146);
    EXPECT_EQ(sent[3].nCmd, 145);
    EXPECT_EQ(sent[5].nCmd, 147);
    for (size_t i : {1u, 3u, 5u}) EXPECT_EQ(sent[i].data, std::vector<uint8_t>{13});
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "PLC传送至存储卡"}, {1, "存储卡传送至PLC"}, {1, "清除存储卡"}}));
}

TEST_F(StorageCardTest, NothingTickedARunningPLCKeptAndAFailureKeepTheDialogOpen)
{
    CSDCardSetLogic logic;
    EXPECT_FALSE(logic.Run(frame, Action::Clear));
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"请选择要操作的数据"});
    EXPECT_TRUE(sentCodes().empty());

    logic.m_bProgram = logic.m_bGVT = logic.m_bSysBlock = logic.m_bDataBlock = true;
    responder.Define(120, {.replies = {{1}}, .bNoStatus = true});
    prompter.Push(EnumPromptAnswer::Cancel); // keep it running
    EXPECT_FALSE(logic.Run(frame, Action::PlcToCard));
    // Cancel ends the action after the 120 request: no card command follows, and no report is
    // made, as the single report at the end shows.
    EXPECT_EQ(sentCodes(), std::vector<int>{120});

    responder.Define(120, {.replies = {{0}}, .bNoStatus = true});
    // The end status 52 makes the card command fail after it was sent, so the request still
    // carries 31 while the report carries 2.
    responder.Define(147, {.nEndStatus = 52});
    EXPECT_FALSE(logic.Run(frame, Action::Clear));
    EXPECT_EQ(g_fLastOf(requests()).data, std::vector<uint8_t>{31});
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "清除存储卡"}}));
}

TEST_F(StorageCardTest, WithModbusActiveTheCardCommandFails)
{
    responder.Define(120, {.replies = {{0}}, .bNoStatus = true});
    CSDCardSetLogic logic;
    logic.m_bProgram = true;
    // Modbus takes the stop service and the card command alike.
    EnumProtocalType modbus = PROTOCAL_MODBUS;
    CComm::SetProtocal(&modbus);
    EXPECT_EQ(CComm::SendPlcDataToCard(5, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kFailed);
    CCardPswSetLogic password(2);
    PswField field;
    // OnOK returns true although the command fails: its result tells whether the entries were
    // accepted, and the failure shows only in the report.
    EXPECT_TRUE(password.OnOK(frame, "", "", field));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "存储卡下载密码"}}));
}

TEST_F(StorageCardTest, CardPasswordsGoWithTheirCodesAndAnEmptyOneAsEightZeros)
{
    responder.Define(148, {});
    responder.Define(149, {});
    PswField field;
    // The constructor argument picks the command and the title: 2 sends 149, 1 sends 148.
    EXPECT_TRUE(CCardPswSetLogic(2).OnOK(frame, "", "", field));
    EXPECT_TRUE(CCardPswSetLogic(1).OnOK(frame, "ab 1", "ab 1", field));
    EXPECT_FALSE(CCardPswSetLogic(1).OnOK(frame, "ab", "ac", field));
    const auto sent = requests();
    // Three calls leave two requests, because the mismatched confirmation is turned down before
    // anything is sent or reported.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nCmd, 149);
    // The first byte is the length. An empty password goes as length 8 with eight zero bytes, not
    // '0' characters, while "ab 1" goes as length 4 with its own bytes and no padding.
    EXPECT_EQ(sent[0].data, (std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1].nCmd, 148);
    EXPECT_EQ(sent[1].data, (std::vector<uint8_t>{4, 'a', 'b', ' ', '1'}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "存储卡下载密码"}, {1, "存储卡上载密码"}}));
    EXPECT_EQ(CCardPswSetLogic(2).Title(), std::string("存储卡下载密码"));
    EXPECT_EQ(CCardPswSetLogic(1).Title(), std::string("存储卡上载密码"));
}

} // namespace
