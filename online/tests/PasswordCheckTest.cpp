// The download, upload and monitor password checks and the setting of PLC
// passwords against a FakePLC with configurable passwords over loopback TCP.
#include "OnlineTestSupport.h"

#include "online/CommResultReporter.h"
#include "online/PasswordCheck.h"
#include "online/SetPassWord.h"
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using namespace onlinetest;
using platform::EnumPromptAnswer;
using Line = std::pair<std::string, std::string>;

class PasswordTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Each test gets a new password store, so passwords set on the fake PLC do not carry over
        // to the next test.
        passwords = std::make_unique<CPasswordPLC>(responder);
    }
    // The data of the check requests the PC sent.
    std::vector<Bytes> checkData(int code) const
    {
        // Picks out the requests with the given command code and keeps their sending order, so a
        // test can compare the whole sequence of passwords tried.
        std::vector<Bytes> out;
        for (const auto& f : requests())
            if (f.nCmd == code) out.push_back(f.data);
        return out;
    }
    static Bytes text(const std::string& s) { return CPasswordPLC::wire(s); }
    std::unique_ptr<CPasswordPLC> passwords;
};

// The check first tries the empty password, sent as eight zero bytes. When the PLC takes it, the
// check ends there: one request for each kind, no prompt and no report.
TEST_F(PasswordTest, AnUnprotectedPLCAcceptsTheEmptyPasswordAndNoDialogAppears)
{
    EXPECT_TRUE(frame.CheckDownloadPassword());
    EXPECT_TRUE(CPasswordCheck(PASSWORD_UPLOAD).CheckDialog());
    EXPECT_EQ(passwordPrompts(), 0u);
    EXPECT_EQ(checkData(90), (std::vector<Bytes>{Bytes(8, 0)}));
    EXPECT_EQ(checkData(88), (std::vector<Bytes>{Bytes(8, 0)}));
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(PasswordTest, AProtectedPLCAsksOnceSendsThePasswordTwiceAndIsNotAskedAgain)
{
    passwords->SetPassword(0, "ab12");
    prompter.PushText("ab12");
    ASSERT_TRUE(frame.CheckDownloadPassword());
    ASSERT_EQ(passwordPrompts(), 1u);
    EXPECT_EQ(g_fPromptAt(prompter, 0).text, "请输入下载密码");
    // The first request is the empty probe, which the PLC refuses; the entered text then travels
    // twice before the check succeeds.
    EXPECT_EQ(checkData(90), (std::vector<Bytes>{Bytes(8, 0), text("ab12"), text("ab12")}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "校验下载密码"}}));
    EXPECT_EQ(g_strDownloadPassword, "ab12");
    EXPECT_EQ(g_bDownloadPasswordOK, 1);

    // A later download in the same run, in either form, asks nothing.
    EXPECT_TRUE(frame.CheckDownloadPassword());
    EXPECT_TRUE(CPasswordCheck(PASSWORD_DOWNLOAD).CheckDialog());
    EXPECT_EQ(passwordPrompts(), 1u);
    // Three requests came from the first check. The two later ones add four more, a refused empty
    // probe and the kept password for each.
    EXPECT_EQ(checkData(90).size(), 7u);
}

TEST_F(PasswordTest, ClearingTheLocalPasswordsWithYesMakesTheNextCheckAsk)
{
    // Password slots are 0 for download, 1 for upload and 2 for monitor.
    passwords->SetPassword(2, "mon");
    prompter.PushText("mon");
    ASSERT_TRUE(frame.CheckMonitorPassword());
    // No keeps them.
    prompter.Push(EnumPromptAnswer::No);
    g_fOnClearLocalPasswords();
    EXPECT_EQ(g_strMonitorPassword, "mon");
    EXPECT_TRUE(frame.CheckMonitorPassword());
    EXPECT_EQ(passwordPrompts(), 1u);

    // Yes drops both the text and its confirmed flag, so the next check has nothing to send after
    // the probe and must ask again.
    prompter.Push(EnumPromptAnswer::Yes);
    g_fOnClearLocalPasswords();
    EXPECT_EQ(g_fLastOf(messages()), "您确认要清空本机密码吗？");
    EXPECT_TRUE(g_strMonitorPassword.empty());
    EXPECT_EQ(g_bMonitorPasswordOK, 0);
    prompter.PushText("mon");
    EXPECT_TRUE(frame.CheckMonitorPassword());
    EXPECT_EQ(passwordPrompts(), 2u);
}

TEST_F(PasswordTest, AWrongEntryShowsTheMismatchAndFailsWithoutAskingAgain)
{
    passwords->SetPassword(0, "right");
    prompter.PushText("wrong");
    EXPECT_FALSE(frame.CheckDownloadPassword());
    EXPECT_EQ(passwordPrompts(), 1u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"本机下载密码和下位机下载密码校验不一致，请重新输入"}));
    // A failed entry is not kept: text and flag stay cleared, so it cannot be sent by a later
    // check.
    EXPECT_TRUE(g_strDownloadPassword.empty());
    EXPECT_EQ(g_bDownloadPasswordOK, 0);

    // Cancelling the entry fails too, and sends nothing more.
    prompter.PushCancel();
    // Only one request may be added after this count, the empty probe that comes before the
    // prompt.
    size_t before = checkData(90).size();
    EXPECT_FALSE(CPasswordCheck(PASSWORD_DOWNLOAD).CheckDialog());
    EXPECT_EQ(checkData(90).size(), before + 1);
}

TEST_F(PasswordTest, AKeptPasswordThePLCNoLongerTakesAsksOnce)
{
    passwords->SetPassword(0, "old");
    g_strDownloadPassword = "old";
    g_bDownloadPasswordOK = 1;
    // From here the kept password is out of date although its flag still says confirmed. The check
    // tries it after the probe, and only its refusal leads to the prompt. The new entry is then
    // sent once, not twice as when nothing was kept.
    passwords->SetPassword(0, "new");
    prompter.PushText("new");
    EXPECT_TRUE(frame.CheckDownloadPassword());
    EXPECT_EQ(passwordPrompts(), 1u);
    EXPECT_EQ(checkData(90), (std::vector<Bytes>{Bytes(8, 0), text("old"), text("new")}));
    EXPECT_EQ(g_strDownloadPassword, "new");
}

TEST_F(PasswordTest, AnUnconfirmedKeptPasswordIsNotUsed)
{
    passwords->SetPassword(1, "up");
    g_strUploadPassword = "up";
    // The kept text is right, yet the flag decides: with 0 the check ignores the text and prompts.
    // A set flag would have let it through without a prompt.
    g_bUploadPasswordOK = 0; // set by the set-password dialog, not proved yet
    prompter.PushText("up");
    EXPECT_TRUE(CPasswordCheck(PASSWORD_UPLOAD).CheckDialog());
    EXPECT_EQ(passwordPrompts(), 1u);
    EXPECT_EQ(commLines(), (std::vector<Line>{{"W2001", "校验上载密码"}}));
    structErrorMessage line;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMM, line));
    EXPECT_EQ(line.nThird, 2);
    EXPECT_EQ(line.nPosKind, ERROR_POS_NONE);
}

TEST_F(PasswordTest, ProtocolVersionTwoUsesItsCodes)
{
    // Version 2 uses other command codes for the three checks, so they are defined here by hand.
    // The expected list shows one request for each check, in download, upload, monitor order.
    CComm::m_nPLCVersion = 2;
    responder.Define(64, {});
    responder.Define(62, {});
    responder.Define(32, {});
    EXPECT_TRUE(frame.CheckDownloadPassword());
    EXPECT_TRUE(CPasswordCheck(PASSWORD_UPLOAD).CheckDialog());
    EXPECT_TRUE(frame.CheckMonitorPassword());
    EXPECT_EQ(requestCodes(), (std::vector<int>{64, 62, 32}));
}

// A failed command is not the same as a refused password: it must end the check with a message and
// never lead to the prompt, since asking the user could not help.
TEST_F(PasswordTest, FirstCheckFailuresFailTheCheck)
{
    // A PLC that answers every check with a malformed status: command failed (2).
    responder.Define(90, {.nEndStatus = 99});
    EXPECT_FALSE(frame.CheckDownloadPassword());
    EXPECT_EQ(g_fLastOf(messages()), "校验下载密码命令执行错误");

    // No link: 4.
    CComm::CloseCPPSerialPort();
    registry->SetDWORD("Software\\Halvex", "SocketPort", 1);
    EXPECT_FALSE(CPasswordCheck(PASSWORD_MONITOR).CheckDialog());
    EXPECT_EQ(g_fLastOf(messages()), "计算机串口设置失败,请检查计算机串口是否被占用或损坏 ");
    EXPECT_EQ(passwordPrompts(), 0u);
}

TEST_F(PasswordTest, ARefusedOrUnansweredCheckCommandFailsTheCheck)
{
    // A silent PLC and a caller that gives up at once: the wait runs out (62352).
    g_fUseShortFrameTimings();
    plc->SetHandler(nullptr);
    // A wait limit of 1 ms makes the caller give up almost at once, so the test does not sit
    // through the normal wait.
    CComm::SetTimings({.nWaitLimitMs = 1, .nIdleCloseMs = 120000});
    EXPECT_FALSE(frame.CheckDownloadPassword());
    EXPECT_FALSE(CPasswordCheck(PASSWORD_UPLOAD).CheckDialog());
    EXPECT_EQ(passwordPrompts(), 0u);
    // The two checks report along different paths. The frame's check goes through
    // ReportCommResult, while CheckDialog writes a line to the communication page, so each place
    // holds exactly one entry.
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].strOperation, "校验下载密码");
    EXPECT_EQ(frame.reports[0].nResult, comm_result::kRefused);
    ASSERT_EQ(commLines().size(), 1u);
    EXPECT_EQ(commLines()[0], (Line{"W2002", "校验上载密码"}));
}

TEST_F(PasswordTest, TheMonitorCheckReportsOtherFailuresOfTheKeptPassword)
{
    // The PLC refuses the empty password, then fails the next command.
    int calls = 0;
    // Status 52 is a refusal, so the check moves on from the empty probe to the kept password. The
    // second answer, 99, is a failure of the command, which must be reported as result 2 and not
    // turned into a prompt. The counter is captured by reference and has to live as long as the
    // handler is in use.
    responder.Define(92, {.compute = [&calls](const Bytes&, uint8_t& status) {
                              status = ++calls == 1 ? 52 : 99;
                              return std::vector<Bytes>{};
                          }});
    g_strMonitorPassword = "m";
    g_bMonitorPasswordOK = 1;
    EXPECT_FALSE(frame.CheckMonitorPassword());
    EXPECT_EQ(passwordPrompts(), 0u);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "校验监控密码"}}));
}

TEST_F(PasswordTest, ReporterCodes)
{
    // Results 1 to 4 and 6 have codes of their own; 5, 7 and the timeout 62352 fall back to W2002.
    const std::pair<int, const char*> cases[] = {{1, "W2001"}, {2, "W2002"}, {3, "W2003"}, {4, "W2004"},
                                                 {5, "W2002"}, {6, "W2006"}, {7, "W2002"}, {62352, "W2002"}};
    for (auto [result, code] : cases) EXPECT_EQ(g_fDialogCommResultCode(result), code) << result;
}

// ---- setting passwords ----

TEST_F(PasswordTest, SetPasswordLocalChecks)
{
    struct Case { std::string newText, confirm, message; CSetPassWord::EnumField focus; };
    // The length limit is 8, and each refusal also names the field to focus: the new password when
    // too long, the confirmation when the two differ, none for illegal characters. A space is
    // accepted, and so are exactly eight characters.
    const Case cases[] = {
        {"123456789", "123456789", "密码太长，正常范围是0~8个字符", CSetPassWord::EnumField::New},
        {"ab-c", "ab-c", "密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'", CSetPassWord::EnumField::None},
        {"密码", "密码", "密码中存在不合法的字符，合法的字符包括'a'~'z'，'A'~'Z'，'0'~'9'", CSetPassWord::EnumField::None},
        {"abc", "abd", "新密码和确认密码不一致，请重新输入", CSetPassWord::EnumField::Confirm},
        {"ab cd", "ab cd", "", CSetPassWord::EnumField::None},
        {"Ab345678", "Ab345678", "", CSetPassWord::EnumField::None},
    };
    for (const Case& c : cases) {
        // Left without a value on purpose of the call: CheckNewPassword must set the focus on
        // every path, success included, because it is read after each case.
        CSetPassWord::EnumField focus;
        EXPECT_EQ(CSetPassWord::CheckNewPassword(c.newText, c.confirm, focus), c.message) << c.newText;
        EXPECT_EQ(focus, c.focus) << c.newText;
    }
    // A refused entry keeps the dialog open and sends nothing.
    CSetPassWord dialog(PASSWORD_DOWNLOAD);
    auto outcome = dialog.OnOK("", "a-b", "a-b");
    EXPECT_FALSE(outcome.bClose);
    EXPECT_TRUE(requests().empty());
}

TEST_F(PasswordTest, ASetPasswordIsKeptUnconfirmedAndReported)
{
    passwords->SetPassword(0, "old");
    CSetPassWord dialog(PASSWORD_DOWNLOAD);
    EXPECT_EQ(dialog.Title(), "设置下载密码");
    auto outcome = dialog.OnOK("old", "new 1", "new 1");
    EXPECT_TRUE(outcome.bClose);
    EXPECT_EQ(outcome.nResult, 1);
    EXPECT_EQ(passwords->Password(0), "new 1");
    EXPECT_EQ(g_strDownloadPassword, "new 1");
    // The new text is stored but not marked as confirmed, since no check has proved it yet; the
    // next check therefore prompts.
    EXPECT_EQ(g_bDownloadPasswordOK, 0);
    EXPECT_EQ(commLines(), (std::vector<Line>{{"W2001", "设置下载密码"}}));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].nCmd, 89);
    // The layout is one length byte for the old password, the old password, then the new one
    // without padding: 1 + 3 + 5 = 9 bytes. The length byte is what tells the receiver where the
    // new text begins.
    Bytes expected{3, 'o', 'l', 'd', 'n', 'e', 'w', ' ', '1'};
    EXPECT_EQ(requests()[0].data, expected);

    // The next protected operation asks for it (the flag is 0).
    prompter.PushText("new 1");
    EXPECT_TRUE(frame.CheckDownloadPassword());
    EXPECT_EQ(passwordPrompts(), 1u);
}

TEST_F(PasswordTest, ARefusedOldPasswordClosesTheDialogAndKeepsTheKeptPassword)
{
    passwords->SetPassword(1, "up");
    g_strUploadPassword = "up";
    g_bUploadPasswordOK = 1;
    // A refusal by the PLC still closes the dialog, unlike a failed local check. The kept password
    // and its flag must survive, because the PLC's password has not changed.
    auto outcome = CSetPassWord(PASSWORD_UPLOAD).OnOK("nope", "x", "x");
    EXPECT_TRUE(outcome.bClose);
    EXPECT_EQ(outcome.nResult, 2);
    EXPECT_EQ(g_strUploadPassword, "up");
    EXPECT_EQ(g_bUploadPasswordOK, 1);
    EXPECT_EQ(commLines(), (std::vector<Line>{{"W2002", "设置上载密码"}}));
}

TEST_F(PasswordTest, AnEmptyNewPasswordAsksAboutRemoval)
{
    passwords->SetPassword(2, "mon");
    // Cancel keeps the dialog open, nothing sent.
    prompter.Push(EnumPromptAnswer::Cancel);
    auto outcome = CSetPassWord(PASSWORD_MONITOR).OnOK("mon", "", "");
    EXPECT_FALSE(outcome.bClose);
    EXPECT_EQ(messages(), (std::vector<std::string>{"设置新密码为空，该操作将取消该密码，要继续吗？"}));
    EXPECT_TRUE(requests().empty());
    // OK removes it: the new text travels as 8 zero bytes.
    prompter.Push(EnumPromptAnswer::Ok);
    outcome = CSetPassWord(PASSWORD_MONITOR).OnOK("mon", "", "");
    EXPECT_TRUE(outcome.bClose);
    EXPECT_EQ(outcome.nResult, 1);
    EXPECT_EQ(passwords->Password(2), "");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].nCmd, 91);
    // An empty new text is written out as eight zeros, giving 1 + 3 + 8 = 12 bytes, the same form
    // in which the checks send an empty password.
    Bytes expected{3, 'm', 'o', 'n', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(requests()[0].data, expected);
    // The PLC is unprotected now.
    EXPECT_TRUE(frame.CheckMonitorPassword());
    EXPECT_EQ(passwordPrompts(), 0u);
}

// This dialog cuts long input to eight where the set-password dialog refuses it. The limit counts
// characters, not bytes: ten Chinese characters, which take several bytes each, are cut to eight
// whole ones.
TEST(PWSetTest, TheEntryDialogTakesEightCharacters)
{
    CPWSet dialog("工程");
    EXPECT_STREQ(CPWSet::Caption(), "密码校验");
    EXPECT_EQ(dialog.GroupText(), "请输入工程密码");
    dialog.SetText("123456789");
    EXPECT_EQ(dialog.GetText(), "12345678");
    dialog.SetText("密码密码密码密码密码");
    EXPECT_EQ(dialog.GetText(), "密码密码密码密码");
}

} // namespace
