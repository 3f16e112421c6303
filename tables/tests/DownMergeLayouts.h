#pragma once
// A global variable table and a monitor table, exported, edited in the
// spreadsheet program that counts cell indexes over the free columns (a cell
// merged down over the row below it) and saved as "XML Spreadsheet 2003".
// Each layout names the sheet row below the merge, the texts that row holds
// in the table's columns as the user wrote them, and the rows (from 0) no
// reading can place for certain.

#include "tables/grid/tests/WrittenWorkbook.h"

#include <string>
#include <vector>

enum class EnumLayoutTable { Global, Monitor };

struct structDownMergeLayout {
    const char* strName;
    EnumLayoutTable nTable;
    std::string strRows;                // the rows as written, the title row first
    int nRow;                           // the sheet row below the merge (from 0)
    std::vector<std::string> texts;     // its texts, column by column, as the user wrote them
    std::vector<int> rowsInDoubt;       // the rows the user is asked about
    bool bMisplacedBefore;              // read into other columns without a word before the mend

    int Columns() const { return nTable == EnumLayoutTable::Global ? 5 : 7; }
    std::string Workbook() const { return g_fWrittenWorkbook(Columns(), strRows); }
};

inline std::string g_fGlobalTitles()
{
    return g_fWrittenRow({g_fWrittenCell("  变量名", 2), " 变量地址", " 注释", "错误码"});
}

inline std::string g_fMonitorTitles()
{
    return g_fWrittenRow({g_fWrittenCell(" 元件名称 ", 2), "数据类型 ", " 显示格式 ", " 当前值", " 新数值 ", "错误码"});
}

inline const std::vector<structDownMergeLayout>& g_fDownMergeLayouts()
{
    using C = std::string;
    static const std::vector<structDownMergeLayout> layouts = {
        // The first column holds a group's label over its variables; the second has no name yet.
        {"a group label down the first column over a variable without a name", EnumLayoutTable::Global,
         g_fGlobalTitles() + g_fWrittenRow({g_fWrittenCell("电机", 0, 1), "Pump", "D0", "泵", "0"}) +
             g_fWrittenRow({g_fWrittenCell("D1", 2), "备用", "0"}),
         2, {C(), C(), "D1", "备用", "0"}, {}, true},
        // Two rows of one data type; the second has no current value.
        {"a data type down two rows, the second without a current value", EnumLayoutTable::Monitor,
         g_fMonitorTitles() + g_fWrittenRow({" 1 ", "D0", g_fWrittenCell("INT", 0, 1), "十进制", "12", "5", "0"}) +
             g_fWrittenRow({" 2 ", "D1", "十进制", g_fWrittenCell("7", 5), "0"}),
         2, {" 2 ", "D1", C(), "十进制", C(), "7", "0"}, {2}, true},
        // The first column holds a group's label; the second element has no data type.
        {"a group label down the first column over an element without a data type", EnumLayoutTable::Monitor,
         g_fMonitorTitles() + g_fWrittenRow({g_fWrittenCell("阀门", 0, 1), "Y0", "BOOL", "二进制", "OFF", "ON", "0"}) +
             g_fWrittenRow({"M5", g_fWrittenCell("二进制", 3), "OFF", g_fWrittenCell("0", 6)}),
         2, {C(), "M5", C(), "二进制", "OFF", C(), "0"}, {}, true},
        // One comment for two variables; the second has no address.
        {"a comment down two rows, the second variable without an address", EnumLayoutTable::Global,
         g_fGlobalTitles() + g_fWrittenRow({" 1 ", "Pump", "D0", g_fWrittenCell("泵组", 0, 1), "0"}) +
             g_fWrittenRow({" 2 ", "Fan", g_fWrittenCell("0", 4)}),
         2, {" 2 ", "Fan", C(), C(), "0"}, {}, false},
        // One new value written to two registers.
        {"a new value down two rows", EnumLayoutTable::Monitor,
         g_fMonitorTitles() + g_fWrittenRow({" 1 ", "D0", "INT", "十进制", "12", g_fWrittenCell("100", 0, 1), "0"}) +
             g_fWrittenRow({" 2 ", "D1", "INT", "十进制", g_fWrittenCell("0", 6)}),
         2, {" 2 ", "D1", "INT", "十进制", C(), C(), "0"}, {}, false},
        // A variable whose comment takes two rows.
        {"a number and a name down two rows, the comment on both", EnumLayoutTable::Global,
         g_fGlobalTitles() +
             g_fWrittenRow({g_fWrittenCell(" 1 ", 0, 1), g_fWrittenCell("Pump", 0, 1), "D0", "主泵，", "0"}) +
             g_fWrittenRow({g_fWrittenCell("变频控制", 2), "0"}),
         2, {C(), C(), C(), "变频控制", "0"}, {}, false},
    };
    return layouts;
}
