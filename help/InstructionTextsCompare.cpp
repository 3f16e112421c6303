// The comparison contacts and the date and time compares. Each family is one
// text made for every relation: the definitions name the relations by digit
// suffixes (0 "=", 1 "<", 2 ">", 12 "<>", 10 "<=", 20 ">=").
#include "help/InstructionTexts.h"

namespace {

struct structRelation {
    const char* strSuffix;
    const char* strSymbol;
    const char* strWords; // "等于"
    const char* strExample; // a second operand that makes the example read well
};

const structRelation k_relations[] = {
    {"0", "=", "等于", "100"},  {"2", ">", "大于", "100"},    {"1", "<", "小于", "100"},
    {"12", "<>", "不等于", "0"}, {"10", "<=", "小于或等于", "100"}, {"20", ">=", "大于或等于", "100"},
};

struct structWidth {
    const char* strLetter; // "", "D", "R"
    const char* strKind;   // what is compared
    const char* strFirst;  // first operand of the example
    const char* strConst;  // a suffix that makes the constant of the right kind
};

const structWidth k_widths[] = {
    {"", "两个 16 位有符号整数", "D0", ""},
    {"D", "两个 32 位有符号整数（D0 表示 D0、D1 两个寄存器，高位在 D0）", "D0", ""},
    {"R", "两个浮点数（实数）", "D0", ".5"},
};

} // namespace

void g_fAddCompareTexts(InstructionTextTable& table)
{
    for (const structWidth& width : k_widths) {
        for (const structRelation& relation : k_relations) {
            const std::string op = relation.strSymbol;
            const std::string value = std::string(relation.strExample) + width.strConst;
            const std::string compare = std::string(" ") + width.strFirst + " " + value;
            const std::string kind = width.strKind;
            const std::string rule = "比较" + kind + "：操作数1" + relation.strWords + "操作数2时比较结果为 1，否则为 0。";
            const std::string note = "比较触点在梯形图中画作一个触点，不论前面的结果如何都进行比较。";
            const std::string ld = std::string("LD") + width.strLetter + op;
            const std::string andName = std::string("AND") + width.strLetter + op;
            const std::string orName = std::string("OR") + width.strLetter + op;

            table[std::string("LD") + width.strLetter + relation.strSuffix] = g_fText(
                "比较装载：" + rule + "结果作为一个新的触点装载，原来的逻辑结果压入逻辑栈，像 LD 一样开始一个新的块。\n" + note,
                "", {63, 65}, {ld + compare, "OUT Y0"},
                "D0 的值" + std::string(relation.strWords) + " " + value + " 时 Y0 得电。");
            table[std::string("AND") + width.strLetter + relation.strSuffix] = g_fText(
                "比较串联：" + rule + "比较结果与当前逻辑结果相“与”，像串联一个触点。\n" + note, "", {63, 65},
                {"LD X0", andName + compare, "OUT Y1"},
                "X0 接通且 D0 的值" + std::string(relation.strWords) + " " + value + " 时 Y1 得电。");
            table[std::string("OR") + width.strLetter + relation.strSuffix] = g_fText(
                "比较并联：" + rule + "比较结果与当前逻辑结果相“或”，像并联一个触点。\n" + note, "", {63, 65},
                {"LD X0", orName + compare, "OUT Y2"},
                "X0 接通或 D0 的值" + std::string(relation.strWords) + " " + value + " 时 Y2 得电。");
        }
    }

    for (const structRelation& relation : k_relations) {
        const std::string op = relation.strSymbol;
        table[std::string("DCMP") + relation.strSuffix] = g_fText(
            "日期比较：逻辑结果为 1 时比较两个日期（各占三个连续的字：年、月、日），日期1" + std::string(relation.strWords) +
                "日期2时结果位置 1，否则清 0；逻辑结果为 0 时结果位不变。\n"
                "先比较年，再比较月、日。月为 1～12，日不超过该月的天数（闰年二月 29 日）；日期无效时不写结果并报告运行错误 64。"
                "用 TRD 把时钟读到 D 寄存器中即可与设定的日期比较。",
            "", {64, 65}, {"LD SM0", "TRD D0", "LD SM0", "DCMP" + op + " D0 D10 M0"},
            "D0～D2 中当前的年、月、日" + std::string(relation.strWords) + "D10～D12 中的日期时 M0 置 1。");
        table[std::string("TCMP") + relation.strSuffix] = g_fText(
            "时间比较：逻辑结果为 1 时比较两个时刻（各占三个连续的字：时、分、秒），时间1" + std::string(relation.strWords) +
                "时间2时结果位置 1，否则清 0；逻辑结果为 0 时结果位不变。\n"
                "时为 0～23，分、秒为 0～59；超出时不写结果并报告运行错误 64。用 TRD 读出的时钟中时、分、秒在第 4～6 个字。",
            "", {64, 65}, {"LD SM0", "TRD D0", "LD SM0", "TCMP" + op + " D3 D20 M1"},
            "当前时刻（D3～D5）" + std::string(relation.strWords) + "D20～D22 中的时刻时 M1 置 1。");
    }
}
