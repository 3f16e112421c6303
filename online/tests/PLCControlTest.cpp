// Run, stop, reset and the erasing commands against a FakePLC over loopback
// TCP through the real communication library, with scripted answers.
#include "PLCLinkFixture.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "online/ControlTexts.h"
#include "online/KeptPasswords.h"
#include "platform/tests/LastOf.h"

namespace {

using platform::EnumPromptAnswer;
// The run states made known to the frame, and whether by a command.
using Found = std::vector<std::pair<int, bool>>;

// A source that hands out the given values in turn.
CValidateCode::RandomSource values(std::vector<int> list)
{
    auto next = std::make_shared<size_t>(0);
    return [list, next] { return list[(*next)++ % list.size()]; };
}

class PLCControlTest : public PLCLinkTest {
protected:
    void SetUp() override
    {
        PLCLinkTest::SetUp();
        g_fClearKeptPasswords();
        hooks.fnRandom = values({7, 3});
        // The dialog: each typed text in turn until one is accepted; then OK, else Cancel.
        hooks.fnRunValidateDlg = [this](const CValidateCode& code) {
            ++dialogs;
            shownCode = code.Code();
            for (const std::string& text : typed)
                if (code.Accept(text)) return true;
            return false;
        };
        hooks.fnSetQuestionGuard = [this](int raised) { guard.push_back(raised); };
        hooks.fnSolidifyProgram = [this] { ++solidified; };
        hooks.fnSetOnlineModifyState = [this](bool on) {
            frame.bOnlineModify = on;
            onlineModifyCalls.push_back(on);
        };
    }
    CPLCControl control() { return CPLCControl(frame, hooks); }
    std::vector<std::string> messages() const { return prompter.MessageTexts(); }
    static std::string setState(const char* state)
    {
        std::string text = control_text::kSetState;
        text.replace(text.find("%s"), 2, state);
        return text;
    }

    structPLCControlHooks hooks;
    std::vector<std::string> typed;
    std::string shownCode;
    int dialogs = 0;
    std::vector<int> guard;
    int solidified = 0;
    std::vector<bool> onlineModifyCalls;
};

TEST(ValidateCode, TwoDrawnValuesJoinedAndCutToTheLastFour)
{
    EXPECT_EQ(CValidateCode(values({7, 3})).Code(), "73");
    EXPECT_EQ(CValidateCode(values({12345, 678})).Code(), "5678");
    EXPECT_EQ(CValidateCode(values({0, 25})).Code(), "025");
    EXPECT_EQ(CValidateCode::MakeCode(31999, 7), "9997");
    // The default source gives decimal digits, at most four.
    const std::string drawn = CValidateCode().Code();
    EXPECT_GE(drawn.size(), 2u);
    EXPECT_LE(drawn.size(), 4u);
    EXPECT_EQ(drawn.find_first_not_of("0123456789"), std::string::npos);
}

TEST(ValidateCode, OnlyTheExactTextIsAccepted)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    const CValidateCode code(values({7, 3}));
    for (const char* wrong : {"73 ", " 73", "073", "7３", "", "37"}) EXPECT_FALSE(code.Accept(wrong)) << wrong;
    EXPECT_TRUE(code.Accept("73"));
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>(6, control_text::kValidateWrong));
    platform::g_fSetPrompter(nullptr);
}

TEST_F(PLCControlTest, AStoppedPLCGoesStraightToTheDataLossQuestionAndFormats)
{
    runState(0);
    accept({83});
    g_strDownloadPassword = "dl";
    g_bDownloadPasswordOK = 1;
    g_strMonitorPassword = "mon";
    g_bMonitorPasswordOK = 1;
    prompter.Push(EnumPromptAnswer::Ok);
    typed = {"37", "73 ", "73"}; // two wrong codes keep the dialog open
    control().RunErasing(EnumErasingCommand::Format);

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shownCode, "73");
    EXPECT_EQ(messages(), (std::vector<std::string>{control_text::kDataLoss, control_text::kValidateWrong,
                                                    control_text::kValidateWrong}));
    EXPECT_EQ(sentCodes(), (std::vector<int>{120, 83}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "格式化PLC"}}));
    // The PLC's passwords are gone, and so are the kept ones.
    EXPECT_EQ(g_strDownloadPassword, "");
    EXPECT_EQ(g_bDownloadPasswordOK, 0);
    EXPECT_EQ(g_strMonitorPassword, "");
    EXPECT_EQ(g_bMonitorPasswordOK, 0);
}

TEST_F(PLCControlTest, ARunningPLCIsStoppedAfterAskingAndVersionTwoCodesAreSent)
{
    CComm::m_nPLCVersion = 2;
    runState(1);
    accept({59, 57});
    prompter.Push(EnumPromptAnswer::Ok); // stop it
    prompter.Push(EnumPromptAnswer::Ok); // lose the data
    typed = {"73"};
    control().RunErasing(EnumErasingCommand::Format);
    EXPECT_EQ(messages(), (std::vector<std::string>{control_text::kStopRunning, control_text::kDataLoss}));
    EXPECT_EQ(sentCodes(), (std::vector<int>{109, 59, 57}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "格式化PLC"}}));
}

TEST_F(PLCControlTest, EachErasingCommandSendsItsCodeAndReportsItsOperation)
{
    struct Case { EnumErasingCommand kind; int v1, v2; const char* operation; };
    const Case cases[] = {
        {EnumErasingCommand::RestoreDefaults, 81, 55, "清除PLC中的系统配置"},
        {EnumErasingCommand::ClearElements, 78, 72, "PLC内元件值清零"},
        {EnumErasingCommand::ClearProgram, 80, 54, "清除用户程序"},
        {EnumErasingCommand::ClearDataBlock, 82, 56, "清除PLC中的数据块"},
        {EnumErasingCommand::ClearLCD, 157, 157, "清除LCD文件"},
    };
    runState(0);
    typed = {"73"};
    for (int version : {1, 2})
        for (const Case& c : cases) {
            CComm::m_nPLCVersion = version;
            const int code = version == 1 ? c.v1 : c.v2;
            accept({code});
            plc->ClearLog();
            frame.reports.clear();
            prompter.Push(EnumPromptAnswer::Ok);
            control().RunErasing(c.kind);
            EXPECT_EQ(g_fLastOf(sentCodes()), code) << c.operation;
            EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, c.operation}}));
        }
}

TEST_F(PLCControlTest, CancelAtAnyStepSendsNothingAndReportsNothing)
{
    runState(1);
    accept({85, 83});
    typed = {"73"};
    prompter.Push(EnumPromptAnswer::Cancel); // keep it running
    control().RunErasing(EnumErasingCommand::Format);
    EXPECT_EQ(sentCodes(), (std::vector<int>{120}));

    runState(0);
    plc->ClearLog();
    prompter.Push(EnumPromptAnswer::Cancel); // keep the data
    control().RunErasing(EnumErasingCommand::Format);
    EXPECT_EQ(dialogs, 0);

    typed = {"wrong"}; // then Cancel in the dialog
    prompter.Push(EnumPromptAnswer::Ok);
    control().RunErasing(EnumErasingCommand::Format);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(sentCodes(), (std::vector<int>{120, 120}));
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(PLCControlTest, AFailedFormatKeepsThePasswordsAndAFailedStateReadEndsTheCommand)
{
    runState(0);
    accept({83}, 52);
    g_strDownloadPassword = "dl";
    g_bDownloadPasswordOK = 1;
    prompter.Push(EnumPromptAnswer::Ok);
    typed = {"73"};
    control().RunErasing(EnumErasingCommand::Format);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "格式化PLC"}}));
    EXPECT_EQ(g_strDownloadPassword, "dl");
    EXPECT_EQ(g_bDownloadPasswordOK, 1);

    // The state cannot be read: reported, and nothing is erased.
    responder.Define(120, {.nEndStatus = 52});
    frame.reports.clear();
    plc->ClearLog();
    control().RunErasing(EnumErasingCommand::ClearProgram);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "读取当前PLC的状态"}}));
    EXPECT_EQ(sentCodes(), (std::vector<int>{120}));
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PLCControlTest, RunRefusedByTheModeSwitchShowsTheSwitchMessageAndNoLine)
{
    accept({84}, 52); // the PLC refuses to run: result 7
    prompter.Push(EnumPromptAnswer::Yes);
    frame.nMonitoring = 1;
    control().OnPLCRun();
    EXPECT_EQ(messages(), (std::vector<std::string>{setState("运行"), control_text::kModeSwitchOff}));
    EXPECT_TRUE(frame.reports.empty());
    EXPECT_TRUE(frame.statesFound.empty());

    accept({84});
    prompter.Push(EnumPromptAnswer::Yes);
    control().OnPLCRun();
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "运行"}}));
    EXPECT_EQ(frame.statesFound, (Found{{PLC_RUN, true}}));

    prompter.Push(EnumPromptAnswer::No);
    plc->ClearLog();
    control().OnPLCRun();
    EXPECT_TRUE(sentCodes().empty());
}

// A run error need not stop the PLC: the line says whether it stopped or runs on,
// and the state the frame knows is the one the PLC gives.
TEST_F(PLCControlTest, APLCThatStopsOnAnErrorAfterRunShowsItAtOnceWithTheModelsText)
{
    // The model's readers, in Chinese: its error list names the codes.
    defs::g_fSetThreadLangID(2052);
    ILexerCreater creater;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    ASSERT_TRUE(creater.CreateVKRLexer(std::string(TARVIK_BIN_DIR) + "/Config/QX310KA.so", hardware, instructions));
    CDCenter centre;
    centre.SetHardwareFile(std::string(TARVIK_BIN_DIR) + "/Config/QX310KA.so", hardware);
    centre.SetLexer(hardware, instructions, nullptr);
    frame.pDCenter = &centre;
    CErrorCenter::ClearAllMessage();
    struct Case {
        uint16_t systemError, runError;
        int shown;          // the code on the line, 0 for no line
        const char* text;   // the model's text of it (the simulator's own when simulated)
        bool simulated = false;
        bool runsOn = false; // the PLC still runs after the error
    } cases[] = {{0, 60, 60, "非法指令"},
                 {10, 0, 10, "SRAM错误"},
                 {0, 0, 0, ""},
                 {0, 250, 250, "未知错误"},
                 {0, 61, 61, "操作数超出范围"},
                 // The simulator numbers its errors its own way: 61 is its scan watchdog.
                 {0, 61, 61, "扫描时间超过看门狗定时", true},
                 {0, 250, 250, "未知错误", true},
                 // An operand out of range is no reason to stop.
                 {0, 64, 64, "操作数数值超出范围", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + (c.simulated ? " simulated" : ""));
        frame.linkState.m_nInterface = c.simulated ? INTERFACE_TCP_CLIENT : INTERFACE_SERIAL;
        // A fresh link for each case (the fake PLC serves one information reply a link).
        DisconnectPLC();
        ConnectPLC();
        std::vector<uint8_t> info(58, 0);
        info[1] = 110; // a product whose commands are those of protocol version 1, as before
        info[6] = static_cast<uint8_t>(c.systemError >> 8);
        info[7] = static_cast<uint8_t>(c.systemError);
        info[8] = static_cast<uint8_t>(c.runError >> 8);
        info[9] = static_cast<uint8_t>(c.runError);
        responder.Define(116, {.replies = {info}, .bNoStatus = true});
        runState(c.runsOn ? 1 : 0);
        accept({84});
        frame.statesFound.clear();
        CErrorCenter::ClearAllMessage();
        prompter.Push(EnumPromptAnswer::Yes);
        control().OnPLCRun();
        const size_t lines = CErrorCenter::GetMessageCount(ERROR_PAGE_COMM);
        if (c.shown == 0) {
            EXPECT_EQ(lines, 0u);
            EXPECT_EQ(frame.statesFound, (Found{{PLC_RUN, true}}));
            continue;
        }
        // The run state the PLC gives and one line with the code and the model's text.
        EXPECT_EQ(frame.statesFound, (Found{{PLC_RUN, true}, {c.runsOn ? PLC_RUN : PLC_STOP, true}}));
        ASSERT_EQ(lines, 1u);
        structErrorMessage line;
        ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMM, line));
        EXPECT_NE(line.strMessage.find("错误" + std::to_string(c.shown)), std::string::npos) << line.strMessage;
        EXPECT_NE(line.strMessage.find(c.text), std::string::npos) << line.strMessage << " / " << c.text;
        EXPECT_EQ(line.strMessage.find("仍在运行") != std::string::npos, c.runsOn) << line.strMessage;
        EXPECT_EQ(line.strMessage.find("已停止") != std::string::npos, !c.runsOn) << line.strMessage;
    }
    CErrorCenter::ClearAllMessage();
    frame.linkState.m_nInterface = INTERFACE_SERIAL;
    frame.pDCenter = nullptr;
    centre.SetLexer(nullptr, nullptr, nullptr);
    instructions->ReleaseLexer();
    hardware->ReleaseLexer();
}

TEST_F(PLCControlTest, StopInOnlineModifyAsksAboutPersistingEvenWhenTheStopFailed)
{
    CDCenter centre;
    structModCharacter features{};
    features.InOutOnline = 1;
    centre.SetModCharacter(features);
    frame.pDCenter = &centre;
    frame.bOnlineModify = true;
    accept({85}, 52); // the stop fails
    prompter.Push(EnumPromptAnswer::Yes); // stop
    prompter.Push(EnumPromptAnswer::Yes); // leave online modify
    prompter.Push(EnumPromptAnswer::Yes); // persist
    hooks.fnSetQuestionGuard = [this](int raised) {
        guard.push_back(raised);
        // The guard is up for as long as the questions are open.
        if (raised == 0) {
            EXPECT_EQ(prompter.Remaining(), 0u);
        }
    };
    control().OnPLCStop();
    EXPECT_EQ(messages(), (std::vector<std::string>{setState("停止"), control_text::kLeaveOnlineModify,
                                                    control_text::kAskSolidify}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "停止"}}));
    EXPECT_EQ(solidified, 1);
    EXPECT_EQ(onlineModifyCalls, std::vector<bool>{false});
    EXPECT_FALSE(frame.bOnlineModify);
    EXPECT_EQ(guard, (std::vector<int>{1, 0}));
    EXPECT_TRUE(frame.statesFound.empty());

    // Without the model's online-modify flag: no persist question, online modify still ends.
    centre.SetModCharacter(structModCharacter{});
    frame.bOnlineModify = true;
    accept({85});
    prompter.Clear();
    prompter.Push(EnumPromptAnswer::Yes);
    prompter.Push(EnumPromptAnswer::Yes);
    control().OnPLCStop();
    EXPECT_EQ(messages(), (std::vector<std::string>{setState("停止"), control_text::kLeaveOnlineModify}));
    EXPECT_EQ(solidified, 1);
    EXPECT_EQ(onlineModifyCalls, (std::vector<bool>{false, false}));
    EXPECT_EQ(frame.statesFound, (Found{{PLC_STOP, true}}));
    frame.pDCenter = nullptr;
}

TEST_F(PLCControlTest, NoToLeavingOnlineModifyKeepsThePLCRunning)
{
    frame.bOnlineModify = true;
    accept({85});
    prompter.Push(EnumPromptAnswer::Yes);
    prompter.Push(EnumPromptAnswer::No);
    control().OnPLCStop();
    EXPECT_TRUE(sentCodes().empty());
    EXPECT_TRUE(frame.reports.empty());
    EXPECT_TRUE(frame.bOnlineModify);
    EXPECT_EQ(guard, (std::vector<int>{1, 0}));
}

TEST_F(PLCControlTest, StopAndRunServices)
{
    // Running, no question wanted: stopped without asking.
    runState(1);
    accept({85, 84});
    EXPECT_TRUE(CPLCControl::StopPLCIfRunning(frame, false));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(sentCodes(), (std::vector<int>{120, 85}));
    // The frame knows the state read, then the one the stop brought about.
    EXPECT_EQ(frame.statesFound, (Found{{PLC_RUN, false}, {PLC_STOP, true}}));
    // Already running: RunPLCIfStopped sends nothing more.
    plc->ClearLog();
    frame.statesFound.clear();
    EXPECT_TRUE(CPLCControl::RunPLCIfStopped(frame));
    EXPECT_EQ(sentCodes(), (std::vector<int>{120}));
    EXPECT_EQ(frame.statesFound, (Found{{PLC_RUN, false}}));

    runState(0);
    plc->ClearLog();
    prompter.Push(EnumPromptAnswer::Ok);
    EXPECT_TRUE(CPLCControl::RunPLCIfStopped(frame));
    EXPECT_EQ(messages(), std::vector<std::string>{control_text::kRunStopped});
    EXPECT_EQ(sentCodes(), (std::vector<int>{120, 84}));
    prompter.Push(EnumPromptAnswer::Cancel);
    EXPECT_FALSE(CPLCControl::RunPLCIfStopped(frame));

    // A refused stop is reported.
    runState(1);
    accept({85}, 52);
    EXPECT_FALSE(CPLCControl::StopPLCIfRunning(frame, false));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "停止"}}));
}

TEST_F(PLCControlTest, ResetAndClearingTheErrorRecords)
{
    accept({86, 132, 139});
    prompter.Push(EnumPromptAnswer::No);
    control().OnPLCReset();
    EXPECT_TRUE(sentCodes().empty());
    prompter.Push(EnumPromptAnswer::Yes);
    control().OnPLCReset();
    control().OnClearPLCErrors();
    control().OnClearInverterErrors();
    EXPECT_EQ(sentCodes(), (std::vector<int>{86, 132, 139}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "复位"}, {1, "清除PLC错误"}, {1, "清除变频器错误"}}));
}

TEST_F(PLCControlTest, OperationBoxNameAndCount)
{
    responder.Define(155, {});
    responder.Define(151, {});
    hooks.fnRunBoxNameDlg = [](const std::string& prompt, std::string& name) {
        EXPECT_EQ(prompt, control_text::kBoxNamePrompt);
        EXPECT_EQ(name, "00000");
        name = "a1f0C";
        return true;
    };
    hooks.fnRunBoxCountDlg = [](const std::string&, unsigned& count) {
        count = 65536;
        return true;
    };
    control().OnBoxName();
    control().OnBoxDownloadCount();
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nCmd, 155);
    EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.end()), "A1F0C");
    EXPECT_EQ(std::string(sent[1].data.begin(), sent[1].data.end()), "65536");
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "设置操作盒名称"}, {1, "设置操作盒下载次数"}}));

    struct NameCase {
        std::string typed, handed;
        unsigned message;
    } names[] = {{"00000", "00000", 0}, {"a1f0c", "A1F0C", 0}, {"1234", "1234", 63403},
                 {"123456", "123456", 63403}, {"12G45", "12G45", 63402}, {"12g45", "12G45", 63402}};
    for (NameCase c : names) {
        EXPECT_EQ(c.message, CPLCControl::CheckBoxName(c.typed)) << c.handed;
        EXPECT_EQ(c.handed, c.typed);
    }
    struct CountCase {
        std::string typed;
        bool accepted;
        unsigned count;
    } counts[] = {{"0", false, 0}, {"1", true, 1}, {" 65536 ", true, 65536}, {"65537", false, 0},
                  {"", false, 0}, {"-1", false, 0}, {"12a", false, 0}, {"99999999999", false, 0}};
    for (CountCase c : counts) {
        unsigned count = 0;
        EXPECT_EQ(c.accepted, CPLCControl::ParseBoxCount(c.typed, count)) << c.typed;
        if (c.accepted) { EXPECT_EQ(c.count, count); }
    }
}

} // namespace
