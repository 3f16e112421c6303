// Communication results as output-pane lines, with the real message catalogue.
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "online/CommResultReport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CommResultReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ILexerCreater creater;
        m_pSource = std::make_unique<CErrorTextSource>(creater.CreateErrorLexer());
        CErrorCenter::SetErrorTextSource(m_pSource.get());
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        CErrorCenter::ClearAllMessage();
        CErrorCenter::SetErrorTextSource(nullptr);
    }
    static structErrorMessage last()
    {
        structErrorMessage out;
        const size_t n = CErrorCenter::GetMessageCount(ERROR_PAGE_COMM);
        EXPECT_GT(n, 0u);
        CErrorCenter::GetMessage(static_cast<int>(n) - 1, ERROR_PAGE_COMM, out);
        return out;
    }
    std::unique_ptr<CErrorTextSource> m_pSource;
};

TEST_F(CommResultReportTest, EachResultGetsItsCodeAndText)
{
    struct Case { int result; const char* code; const char* text; };
    const Case cases[] = {
        {1, "W2001", "运行通讯命令执行正确"},
        {3, "W2003", "运行通讯命令超时"},
        {4, "W2004", "串口不能打开"},
        {6, "W2006", "计算机和PLC中文件不一致"},
        {8, "W2007", "仿真连接成功"},
        {9, "W2008", "仿真连接失败"},
        {10, "W2009", "仿真连接已断开"},
        {11, "W2011", "GPRS远端模块连接成功"},
        {12, "W2012", "GPRS远端模块连接断开"},
        {2, "W2002", "运行通讯命令执行错误"},
        {5, "W2002", "运行通讯命令执行错误"},
        {7, "W2002", "运行通讯命令执行错误"},
        {62352, "W2002", "运行通讯命令执行错误"},
        {0, "W2002", "运行通讯命令执行错误"},
    };
    for (const Case& c : cases) {
        g_fReportCommResult(c.result, "运行", "", "", 0);
        const structErrorMessage m = last();
        EXPECT_EQ(m.strCode, c.code) << c.result;
        EXPECT_EQ(m.strMessage, c.text) << c.result; // the code stays in its own field
        EXPECT_EQ(m.nDisplayPage, ERROR_PAGE_COMM);
        EXPECT_EQ(m.nKind, 1);
        EXPECT_EQ(m.nThird, 1);
        EXPECT_EQ(m.nPosKind, ERROR_POS_NONE);
        EXPECT_EQ(m.nReserved1, 0);
        EXPECT_EQ(m.nReserved2, 0);
        EXPECT_EQ(m.nSFCRow + m.nSFCCol + m.nLDRow + m.nLDCol + m.nILLine, 0);
    }
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMM), std::size(cases));
}

TEST_F(CommResultReportTest, VariantsFillTheOperationAndTheElementLists)
{
    g_fReportCommResult(1, "写入", "D0 D1", "", 1);
    structErrorMessage m = last();
    EXPECT_EQ(m.nReserved2, 1);
    EXPECT_EQ(m.strMessage, "写入通讯命令执行正确，写入的元件为【D0 D1】");

    g_fReportCommResult(1, "强制", "Y0", "M5", 2);
    m = last();
    EXPECT_EQ(m.nReserved2, 2);
    EXPECT_EQ(m.strMessage, "强制通讯命令执行正确，强制成功的元件【Y0】，强制失败的元件【M5】");

    g_fReportCommResult(5, "写入", "D7", "", 1);
    EXPECT_EQ(last().strMessage, "写入通讯命令执行错误，写入的元件为【D7】");
    g_fReportCommResult(3, "写入", "D7", "", 1);
    EXPECT_EQ(last().strMessage, "写入通讯命令超时，写入的元件为【D7】");
}

TEST_F(CommResultReportTest, AnUnknownVariantAddsNothingAndAMissingEntryStillShowsItsCode)
{
    g_fReportCommResult(1, "运行", "", "", 3);
    g_fReportCommResult(1, "运行", "", "", -1);
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMM), 0u);
    // The catalogue has no "W2004" with elements: the line still names its code.
    g_fReportCommResult(4, "写入", "D0", "", 1);
    EXPECT_EQ(last().strCode, "W2004");
    EXPECT_EQ(last().strMessage, "写入");
}

TEST(CommResultArguments, OrderOfTheArgumentsPerVariant)
{
    std::vector<std::string> args;
    ASSERT_TRUE(g_fCommResultArguments(0, "op", "a", "b", args));
    EXPECT_EQ(args, (std::vector<std::string>{"op", "op"}));
    ASSERT_TRUE(g_fCommResultArguments(1, "op", "a", "b", args));
    EXPECT_EQ(args, (std::vector<std::string>{"op", "op", "a"}));
    ASSERT_TRUE(g_fCommResultArguments(2, "op", "a", "b", args));
    EXPECT_EQ(args, (std::vector<std::string>{"op", "op", "a", "op", "b"}));
    EXPECT_FALSE(g_fCommResultArguments(7, "op", "a", "b", args));
}

} // namespace
