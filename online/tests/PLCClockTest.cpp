// The PLC clock command and its dialog's checks, against a FakePLC over loopback TCP.
#include "PLCLinkFixture.h"

#include "online/PLCTimeSetLogic.h"

namespace {

using Field = CPLCTimeSetLogic::EnumField;
using Bytes = std::vector<uint8_t>;

Bytes words(std::initializer_list<uint16_t> list)
{
    Bytes d;
    for (uint16_t w : list) d.insert(d.end(), {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)});
    return d;
}

TEST(PLCTimeSet, ChecksInTheirOrderWithTheirMessages)
{
    platform::CScriptedPrompter prompter;
    struct Case { const char *y, *mo, *d, *h, *mi, *s; const char* message; Field field; };
    const Case cases[] = {
        {"2024", "2", "29", "0", "0", "0", "", Field::None},
        {"2023", "2", "29", "0", "0", "0", "日期输入错误，该月的正确日期为1~28之间", Field::Day},
        {"2000", "2", "29", "0", "0", "0", "", Field::None}, // 2000 is a leap year
        {"2100", "2", "29", "0", "0", "0", "年份输入错误，请输入2000~2099之间的数值", Field::Year},
        {"2024", "4", "31", "0", "0", "0", "日期输入错误，该月的正确日期为1~30之间", Field::Day},
        {"2024", "2", "30", "0", "0", "0", "日期输入错误，该月的正确日期为1~29之间", Field::Day},
        {"2024", "12", "32", "0", "0", "0", "日期输入错误，该月的正确日期为1~31之间", Field::Day},
        {"2024", "1", "0", "0", "0", "0", "日期输入错误，该月的正确日期为1~31之间", Field::Day},
        // The year is tested before the month.
        {"1999", "13", "1", "0", "0", "0", "年份输入错误，请输入2000~2099之间的数值", Field::Year},
        {"2100", "0", "1", "0", "0", "0", "年份输入错误，请输入2000~2099之间的数值", Field::Year},
        {"2024", "13", "40", "0", "0", "0", "月份输入错误，请输入1~12之间的数值", Field::Month},
        {"2024", "1", "1", "24", "60", "60", "小时输入错误，请输入0~23之间的数值", Field::Hour},
        {"2024", "1", "1", "23", "60", "60", "分钟输入错误，请输入0~59之间的数值", Field::Minute},
        {"2024", "1", "1", "23", "59", "60", "秒输入错误，请输入0~59之间的数值", Field::Second},
        {"2024", "1", "x1", "0", "0", "0", "正确的输入为数字", Field::None},
        {"", "1", "1", "0", "0", "0", "正确的输入为数字", Field::None},
        {"99999999999", "1", "1", "0", "0", "0", "正确的输入为数字", Field::None},
    };
    for (const Case& c : cases) {
        CPLCTimeSetLogic logic;
        std::string message;
        Field field = Field::Second;
        const bool ok = logic.Validate(c.y, c.mo, c.d, c.h, c.mi, c.s, message, field);
        EXPECT_EQ(ok, *c.message == '\0') << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(message, c.message) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(field, c.field) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(PLCTimeSet, DayRangesFollowMonthAndYear)
{
    using R = CPLCTimeSetLogic::structRange;
    EXPECT_EQ(CPLCTimeSetLogic::DayRange(2024, 2), (R{1, 29}));
    EXPECT_EQ(CPLCTimeSetLogic::DayRange(2023, 2), (R{1, 28}));
    EXPECT_EQ(CPLCTimeSetLogic::DayRange(2100, 2), (R{1, 28}));
    EXPECT_EQ(CPLCTimeSetLogic::DayRange(2024, 9), (R{1, 30}));
    EXPECT_EQ(CPLCTimeSetLogic::DayRange(2024, 12), (R{1, 31}));
    EXPECT_EQ(CPLCTimeSetLogic::DayOfWeek(2024, 2, 29), 4); // a Thursday
    EXPECT_EQ(CPLCTimeSetLogic::DayOfWeek(2000, 1, 1), 6);
}

class PLCClockTest : public PLCLinkTest {
protected:
    ConnectedModelQuery model(std::string name)
    {
        return [name, this](std::string& out) {
            ++modelQueries;
            out = name;
            return !name.empty();
        };
    }
    int modelQueries = 0;
};

TEST_F(PLCClockTest, ModelsWithoutAClockAreRefusedBeforeAnythingIsSent)
{
    for (const char* name : {"QX308", "qxnw", ""}) {
        prompter.Clear();
        int dialogs = 0;
        g_fOnPLCClock(frame, model(name), [&](CPLCTimeSetLogic&) { return ++dialogs, true; });
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(prompter.MessageTexts(),
                  *name ? std::vector<std::string>{"该类型PLC不支持此命令"} : std::vector<std::string>{});
    }
    EXPECT_TRUE(sentCodes().empty());
}

TEST_F(PLCClockTest, TheDialogShowsThePLCsTimeAndSetsTheCheckedOne)
{
    responder.Define(106, {.replies = {words({2024, 2, 28, 23, 59, 30, 3})}, .bNoStatus = true});
    accept({107});
    bool closed = false;
    g_fOnPLCClock(frame, model("QX310KA"), [&](CPLCTimeSetLogic& logic) {
        EXPECT_EQ(logic.m_nYear, 2024);
        EXPECT_EQ(logic.m_nDay, 28);
        EXPECT_EQ(logic.m_nSecond, 30);
        Field field;
        // A wrong day stays in the dialog; nothing is sent.
        EXPECT_FALSE(logic.OnSetTime(frame, "2023", "2", "29", "23", "59", "30", field));
        EXPECT_EQ(field, Field::Day);
        closed = logic.OnSetTime(frame, "2024", "2", "29", "23", "59", "30", field);
        return closed;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(frame.downloadChecks, 2);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"日期输入错误，该月的正确日期为1~28之间"});
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nCmd, 106);
    EXPECT_EQ(sent[1].nCmd, 107);
    EXPECT_EQ(sent[1].data, words({2024, 2, 29, 23, 59, 30, 4}));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{1, "设置PLC时间"}}));
}

TEST_F(PLCClockTest, CurrentTimeSendsThePCsTimeOfTheClick)
{
    responder.Define(106, {.replies = {words({2020, 1, 1, 0, 0, 0, 3})}, .bNoStatus = true});
    accept({107});
    structPLCTime now{2031, 7, 15, 8, 9, 10, 2};
    auto clock = [&now] { return now; };
    g_fOnPLCClock(
        frame, model("QX310KA"),
        [&](CPLCTimeSetLogic& logic) {
            logic.TakeCurrentTime();
            EXPECT_TRUE(requests().size() == 1u) << "the click sends nothing";
            now = structPLCTime{2031, 7, 15, 8, 9, 59, 2}; // time goes on before the send
            Field field;
            return logic.OnSetTime(frame, std::to_string(logic.m_nYear), std::to_string(logic.m_nMonth),
                                   std::to_string(logic.m_nDay), std::to_string(logic.m_nHour),
                                   std::to_string(logic.m_nMinute), std::to_string(logic.m_nSecond), field);
        },
        clock);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].data, words({2031, 7, 15, 8, 9, 10, 2}));
}

TEST_F(PLCClockTest, FailuresAreReportedUnderTheirOperations)
{
    // The clock cannot be read: one line, no dialog.
    responder.Define(106, {.nEndStatus = 52});
    int dialogs = 0;
    g_fOnPLCClock(frame, model("QX310KA"), [&](CPLCTimeSetLogic&) { return ++dialogs, true; });
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "取得PLC时钟时间"}}));

    // A refused password sends nothing; a refused set keeps the dialog open.
    frame.reports.clear();
    accept({107}, 52);
    CPLCTimeSetLogic logic;
    Field field;
    frame.bDownloadPasswordOK = false;
    plc->ClearLog();
    EXPECT_FALSE(logic.OnSetTime(frame, "2024", "1", "1", "0", "0", "0", field));
    EXPECT_TRUE(sentCodes().empty());
    frame.bDownloadPasswordOK = true;
    EXPECT_FALSE(logic.OnSetTime(frame, "2024", "1", "1", "0", "0", "0", field));
    EXPECT_EQ(frame.reports, (std::vector<structReport>{{2, "设置PLC时间"}}));
}

} // namespace
