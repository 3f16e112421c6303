// The output pane's line for a message: the code, where it stands, the text.

#include "app/OutputLineText.h"
#include "app/OutputPaneModel.h"
#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

namespace {

structErrorMessage message(const char* code, int posKind, const char* text)
{
    structErrorMessage m;
    m.strCode = code;
    m.strFile = "/work/Pump/POUS/MAIN.ld";
    m.strMessage = text;
    m.nDisplayPage = ERROR_PAGE_COMPILE;
    m.nPosKind = posKind;
    return m;
}

std::string captionOf(const std::string& path)
{
    if (path == "/work/Pump/POUS/MAIN.ld") return "MAIN";
    if (path == "/work/Pump/POUS/SFC1.sfc") return "SFC1";
    return {};
}

TEST(OutputLineText, EachLineSaysTheProgramAndTheCellOrLineCountedFromOne)
{
    structErrorMessage ladder = message("E1003", ERROR_POS_LD, "X2:开路");
    ladder.nLDRow = 2;
    ladder.nLDCol = 1;
    structErrorMessage inner = message("E1003", ERROR_POS_LD_IN_SFC, "X2:开路");
    inner.strFile = "/work/Pump/POUS/SFC1.sfc";
    inner.strArgument = "S20";
    inner.nSFCRow = 4;
    inner.nSFCCol = 0;
    inner.nLDRow = 0;
    inner.nLDCol = 0;
    structErrorMessage transition = inner;
    transition.strArgument.clear();
    transition.nSFCRow = 3;
    structErrorMessage chart = message("E1084", ERROR_POS_SFC, "S25:步进符不能重复使用");
    chart.strFile = "/work/Pump/POUS/SFC1.sfc";
    chart.nSFCRow = 6;
    chart.nSFCCol = 2;
    structErrorMessage il = message("E0001", ERROR_POS_IL, "FEND:输入了错误的指令");
    il.strFile = "/work/Pump/POUS/SBR_1.il"; // not in the list: the file's own name
    il.nILLine = 4;
    structErrorMessage nowhere = message("E0039", ERROR_POS_NONE, "数据块有错误");
    structErrorMessage noCell = message("E1049", ERROR_POS_LD, "网络缺少输出指令");
    noCell.nLDRow = -1;
    noCell.nLDCol = -1;
    structErrorMessage unfiled = message("W2003", ERROR_POS_NONE, "写入通讯命令超时");
    unfiled.strFile.clear();
    structErrorMessage banner = message("", ERROR_POS_NONE, "....编译结果(工程:Pump.tvp)....");
    // A message that names its program itself is not told the program twice;
    // one that only starts with the same letters is.
    structErrorMessage named = message("E0066", ERROR_POS_NONE, "MAIN:主程序为空");
    structErrorMessage longer = message("E0066", ERROR_POS_NONE, "MAIN2:主程序为空");

    struct Case {
        const structErrorMessage& record;
        const char* line;
    } cases[] = {
        {ladder, "E1003: MAIN(行3, 列2): X2:开路"},
        {inner, "E1003: SFC1 S20 内置(行1, 列1): X2:开路"},
        {transition, "E1003: SFC1(行4, 列1) 内置(行1, 列1): X2:开路"},
        {chart, "E1084: SFC1(行7, 列3): S25:步进符不能重复使用"},
        {il, "E0001: SBR_1(行5): FEND:输入了错误的指令"},
        {nowhere, "E0039: MAIN: 数据块有错误"},
        {noCell, "E1049: MAIN: 网络缺少输出指令"},
        {unfiled, "W2003: 写入通讯命令超时"},
        {banner, "....编译结果(工程:Pump.tvp)...."},
        {named, "E0066: MAIN:主程序为空"},
        {longer, "E0066: MAIN: MAIN2:主程序为空"},
    };
    for (const Case& c : cases) EXPECT_EQ(g_fOutputLineText(c.record, captionOf), c.line);
}

TEST(OutputLineText, ThePaneShowsTheLineWhileTheCentreKeepsTheTextAlone)
{
    COutputPaneModel pane;
    pane.fnProgramName = captionOf;
    structErrorMessage ladder = message("E1003", ERROR_POS_LD, "X2:开路");
    ladder.nLDRow = 0;
    ladder.nLDCol = 0;
    ladder.nLineIndex = 0;
    pane.OnOutputMessage(0, &ladder);
    ASSERT_EQ(pane.List(ERROR_PAGE_COMPILE).lines.size(), 1u);
    EXPECT_EQ(pane.List(ERROR_PAGE_COMPILE).lines[0], "E1003: MAIN(行1, 列1): X2:开路");
    EXPECT_EQ(ladder.strMessage, "X2:开路");
}

} // namespace
