// The records the two reporting functions hand to the error centre.

#include "compiler/CompileMessages.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

namespace {

class CompileMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { CErrorCenter::ClearAllMessage(); }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    static structErrorMessage Last(int page)
    {
        structErrorMessage m;
        size_t count = CErrorCenter::GetMessageCount(page);
        EXPECT_GT(count, 0u);
        if (count)
            CErrorCenter::GetMessage(static_cast<int>(count - 1), page, m);
        return m;
    }
};

TEST_F(CompileMessagesTest, AnILLinePositionKeepsTheLineAndItsIndex)
{
    g_fReportCompileError("main.il", -1, -1, 12, -1, 3, msgcode::AddressOutOfRange, "D9000", 2);
    structErrorMessage m = Last(2);
    EXPECT_EQ(m.strCode, "E0006");
    EXPECT_EQ(m.strFile, "main.il");
    EXPECT_EQ(m.strArgument, "D9000");
    EXPECT_EQ(m.nLDRow, 12);
    EXPECT_EQ(m.nILLine, 11);
    EXPECT_EQ(m.nPosKind, 3);
    EXPECT_EQ(m.nDisplayPage, 2);
    EXPECT_EQ(m.nKind, 1);
    EXPECT_EQ(m.nThird, 1);
    EXPECT_EQ(m.strMessage.find("%s"), std::string::npos);
}

TEST_F(CompileMessagesTest, AMessageWithoutPosition)
{
    g_fReportCompileError("main.il", -1, -1, -1, -1, 5, msgcode::MainProgramEmpty, "MAIN", 2);
    structErrorMessage m = Last(2);
    EXPECT_EQ(m.nSFCRow, -1);
    EXPECT_EQ(m.nSFCCol, -1);
    EXPECT_EQ(m.nLDRow, -1);
    EXPECT_EQ(m.nLDCol, -1);
    EXPECT_EQ(m.nILLine, -2);
    EXPECT_EQ(m.nPosKind, 5);
}

TEST_F(CompileMessagesTest, ACodeTheTableLacksStillArrivesWithCodeAndArgument)
{
    g_fReportCompileError("x.il", -1, -1, 3, -1, 3, "E0999", "arg", 3, 7);
    structErrorMessage m = Last(3);
    EXPECT_EQ(m.strCode, "E0999");
    EXPECT_EQ(m.strArgument, "arg");
    EXPECT_EQ(m.nDisplayPage, 3);
}

TEST_F(CompileMessagesTest, APlainLineIsShownUnchanged)
{
    g_fReportCompileInfo("MAIN  100%", 2);
    structErrorMessage m = Last(2);
    EXPECT_EQ(m.strCode, "");
    EXPECT_EQ(m.strMessage, "MAIN  100%");
    EXPECT_EQ(m.nPosKind, 5);
    EXPECT_EQ(m.nLDRow, 0);
    EXPECT_EQ(m.nILLine, 0);
}

} // namespace
