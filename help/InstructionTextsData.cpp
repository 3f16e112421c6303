// Moves, integer and floating-point arithmetic, word logic, sums, tables and
// checksums.
#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

namespace {

constexpr const char* k_strOnlyWhenOn = "逻辑结果为 0 时不执行。";
constexpr const char* k_str32 = "32 位操作数占两个连续的字元件，D0 表示 D0、D1，高 16 位在 D0。";
constexpr const char* k_strReal = "浮点数为 32 位单精度实数，占两个连续的字元件；常数写作带小数点的数（如 1.5）。";
constexpr const char* k_strIntFlags =
    "SM180（零标志）：结果为 0 时置 1。\nSM181（进位）：结果超过正的最大值（16 位为 32767）时置 1。\nSM182（借位）：结果小于负的最小值（16 位为 -32768）时置 1。";
constexpr const char* k_strRealFlags =
    "SM180（零标志）：结果为 0 时置 1。\nSM181：结果溢出为无穷大时置 1，此时不写入结果。";

std::string what(const std::string& text) { return text + k_strOnlyWhenOn; }

} // namespace

void g_fAddDataTexts(InstructionTextTable& table)
{
    table["MOV"] = g_fText(what("字传送：把操作数1（16 位）的值复制到操作数2。"), "", {63, 65}, {"LD X0", "MOV 100 D0"},
                           "X0 接通时 D0 = 100。");
    table["DMOV"] = g_fText(what(std::string("双字传送：把操作数1（32 位）的值复制到操作数2。") + k_str32), "", {63, 65},
                            {"LD X0", "DMOV 100000 D10"}, "X0 接通时 D10、D11 中为 100000。");
    table["RMOV"] = g_fText(what(std::string("浮点数传送：把操作数1（实数）复制到操作数2。") + k_strReal), "", {63, 65},
                            {"LD X0", "RMOV 3.14 D20"}, "X0 接通时 D20、D21 中为 3.14。");
    table["BMOV"] = g_fText(what("块传送：把从操作数1开始的 n 个字（n 为操作数3）依次复制到从操作数2开始的 n 个字。"
                                 "源区和目标区重叠时按不会覆盖未复制数据的方向复制。n 小于 0 时报告运行错误 64。"),
                            "", {64, 65}, {"LD X0", "BMOV D0 D100 10"}, "X0 接通时 D0～D9 复制到 D100～D109。");
    table["FMOV"] = g_fText(what("字填充：把操作数1的值写入从操作数2开始的 n 个字（n 为操作数3）。n 小于 0 时报告运行错误 64。"), "",
                            {64, 65}, {"LD X0", "FMOV 0 D100 10"}, "X0 接通时 D100～D109 清 0。");
    table["DFMOV"] = g_fText(what(std::string("双字填充：把操作数1的 32 位值写入从操作数2开始的 n 个双字（n 为操作数3）。") + k_str32), "",
                             {64, 65}, {"LD X0", "DFMOV 0 D100 5"}, "X0 接通时 D100～D109（五个双字）清 0。");
    table["SWAP"] = g_fText(what("高低字节交换：交换操作数的高 8 位和低 8 位。用位串时只能用 K4。"), "", {63, 65},
                            {"LD X0", "EU", "SWAP D0"}, "X0 每接通一次，D0 的两个字节交换一次（16#1234 变为 16#3412）。");
    table["XCH"] = g_fText(what("字交换：交换两个 16 位操作数的值。两个操作数必须都用或都不用位串，位串的 n 值必须相同（<a href=\"E0072.html\">E0072</a>、<a href=\"E0071.html\">E0071</a>）。"),
                           "", {63, 65}, {"LD X0", "EU", "XCH D0 D1"}, "X0 每接通一次，D0 和 D1 的值互换一次。");
    table["XCH"].vecMistakes = {g_fMistake(msgcode::BitGroupBothOrNeither, {"LD X0", "XCH K4M0 D0"}),
                                g_fMistake(msgcode::BitGroupSizesDiffer, {"LD X0", "XCH K4M0 K2M16"})};
    table["DXCH"] = g_fText(what(std::string("双字交换：交换两个 32 位操作数的值。") + k_str32), "", {63, 65}, {"LD X0", "EU", "DXCH D0 D10"},
                            "X0 每接通一次，(D0,D1) 与 (D10,D11) 互换。");
    table["WSFR"] = g_fText(what("字右移：长度为 L（操作数3）的字寄存器（从操作数2开始）向开始方向移动 k 个字（操作数4），"
                                 "从操作数1开始的 k 个字移入寄存器的末尾。L、k 小于 0 或 k 大于 L 时报告运行错误 64。"),
                            "", {64, 65}, {"LD X0", "EU", "WSFR D0 D100 10 2"}, "X0 每接通一次，D100～D109 前移两个字，D0、D1 移入 D108、D109。");
    table["WSFL"] = g_fText(what("字左移：长度为 L（操作数3）的字寄存器（从操作数2开始）向末尾方向移动 k 个字（操作数4），"
                                 "从操作数1开始的 k 个字移入寄存器的开头。L、k 小于 0 或 k 大于 L 时报告运行错误 64。"),
                            "", {64, 65}, {"LD X0", "EU", "WSFL D0 D100 10 2"}, "X0 每接通一次，D100～D109 后移两个字，D0、D1 移入 D100、D101。");

    table["ADD"] = g_fText(what("整数加法：操作数1 + 操作数2 → 操作数3（16 位有符号）。溢出时结果按 16 位回绕并置进位或借位标志。"),
                           k_strIntFlags, {63, 65}, {"LD X0", "ADD D0 D1 D2"}, "X0 接通时 D2 = D0 + D1。");
    table["SUB"] = g_fText(what("整数减法：操作数1 - 操作数2 → 操作数3（16 位有符号）。"), k_strIntFlags, {63, 65},
                           {"LD X0", "SUB D0 D1 D2"}, "X0 接通时 D2 = D0 - D1。");
    table["MUL"] = g_fText(what("整数乘法：两个 16 位有符号数相乘，32 位的积写入操作数3（占两个字）。不影响标志位。"), "", {63, 65},
                           {"LD X0", "MUL D0 D1 D10"}, "X0 接通时 (D10,D11) = D0 × D1。");
    table["DIV"] = g_fText(what("整数除法：操作数1 ÷ 操作数2，商（向 0 取整）写入操作数3，余数（与被除数同号）写入操作数3的下一个字。除数为 0 时不写入并报告运行错误 69。"),
                           "", {65, 69}, {"LD X0", "DIV D0 D1 D10"}, "X0 接通时 D10 为商、D11 为余数（-7 ÷ 2 得 -3 余 -1）。");
    table["SQT"] = g_fText(what("整数开方：操作数1 的平方根（取整数部分）写入操作数2。操作数1 小于 0 时报告运行错误 64。"),
                           "SM180：结果为 0 时置 1。\nSM182：平方根不是整数（结果被截断）时置 1。", {64, 65}, {"LD X0", "SQT D0 D1"},
                           "D0 = 10 时 D1 = 3，SM182 = 1。");
    table["INC"] = g_fText(what("字加 1：操作数加 1（32767 加 1 变为 -32768）。常在前面加 EU，否则每个扫描周期都加 1。"), "", {63, 65},
                           {"LD X0", "EU", "INC D0"}, "X0 每接通一次，D0 加 1。");
    table["DEC"] = g_fText(what("字减 1：操作数减 1（-32768 减 1 变为 32767）。"), "", {63, 65}, {"LD X0", "EU", "DEC D0"},
                           "X0 每接通一次，D0 减 1。");
    table["VABS"] = g_fText(what("整数绝对值：操作数1 的绝对值写入操作数2。操作数1 为 -32768 时报告运行错误 64。"), "", {64, 65},
                            {"LD X0", "VABS D0 D1"}, "D0 = -25 时 D1 = 25。");
    table["NEG"] = g_fText(what("整数取负：操作数1 的相反数写入操作数2。操作数1 为 -32768 时报告运行错误 64。"), "", {64, 65},
                           {"LD X0", "NEG D0 D1"}, "D0 = 25 时 D1 = -25。");
    table["DADD"] = g_fText(what(std::string("双整数加法：操作数1 + 操作数2 → 操作数3（32 位有符号）。") + k_str32),
                            "SM180：结果为 0 时置 1。\nSM181：结果超过 2147483647 时置 1。\nSM182：结果小于 -2147483648 时置 1。", {63, 65},
                            {"LD X0", "DADD D0 D2 D4"}, "X0 接通时 (D4,D5) = (D0,D1) + (D2,D3)。");
    table["DSUB"] = g_fText(what(std::string("双整数减法：操作数1 - 操作数2 → 操作数3（32 位有符号）。") + k_str32),
                            "SM180：结果为 0 时置 1。\nSM181：正溢出时置 1。\nSM182：负溢出时置 1。", {63, 65}, {"LD X0", "DSUB D0 D2 D4"},
                            "X0 接通时 (D4,D5) = (D0,D1) - (D2,D3)。");
    table["DMUL"] = g_fText(what(std::string("双整数乘法：两个 32 位有符号数相乘，积的低 32 位写入操作数3。") + k_str32), "", {63, 65},
                            {"LD X0", "DMUL D0 D2 D4"}, "X0 接通时 (D4,D5) = (D0,D1) × (D2,D3)。");
    table["DDIV"] = g_fText(what(std::string("双整数除法：商写入操作数3，余数写入其后的 32 位（操作数3 之后的两个字）。除数为 0 时报告运行错误 69。") + k_str32),
                            "", {65, 69}, {"LD X0", "DDIV D0 D2 D10"}, "X0 接通时 (D10,D11) 为商，(D12,D13) 为余数。");
    table["DSQT"] = g_fText(what("双整数开方：32 位操作数1 的平方根（取整数部分）写入操作数2。操作数1 小于 0 时报告运行错误 64。"),
                            "SM180：结果为 0 时置 1。\nSM182：平方根不是整数时置 1。", {64, 65}, {"LD X0", "DSQT D0 D10"},
                            "(D0,D1) = 1000000 时 (D10,D11) = 1000。");
    table["DINC"] = g_fText(what("双字加 1：32 位操作数加 1。"), "", {63, 65}, {"LD X0", "EU", "DINC D0"}, "X0 每接通一次，(D0,D1) 加 1。");
    table["DDEC"] = g_fText(what("双字减 1：32 位操作数减 1。"), "", {63, 65}, {"LD X0", "EU", "DDEC D0"}, "X0 每接通一次，(D0,D1) 减 1。");
    table["DVABS"] = g_fText(what("双整数绝对值：32 位操作数1 的绝对值写入操作数2；操作数1 为 -2147483648 时报告运行错误 64。"), "",
                             {64, 65}, {"LD X0", "DVABS D0 D10"}, "(D0,D1) = -70000 时 (D10,D11) = 70000。");
    table["DNEG"] = g_fText(what("双整数取负：32 位操作数1 的相反数写入操作数2；操作数1 为 -2147483648 时报告运行错误 64。"), "", {64, 65},
                            {"LD X0", "DNEG D0 D10"}, "(D0,D1) = 70000 时 (D10,D11) = -70000。");

    table["RADD"] = g_fText(what(std::string("浮点数加法：操作数1 + 操作数2 → 操作数3。") + k_strReal), k_strRealFlags, {63, 65},
                            {"LD X0", "RADD D0 1.5 D10"}, "X0 接通时 (D10,D11) = (D0,D1) + 1.5。");
    table["RSUB"] = g_fText(what(std::string("浮点数减法：操作数1 - 操作数2 → 操作数3。") + k_strReal), k_strRealFlags, {63, 65},
                            {"LD X0", "RSUB D0 D2 D10"}, "X0 接通时 (D10,D11) = (D0,D1) - (D2,D3)。");
    table["RMUL"] = g_fText(what(std::string("浮点数乘法：操作数1 × 操作数2 → 操作数3。") + k_strReal), k_strRealFlags, {63, 65},
                            {"LD X0", "RMUL D0 2.0 D10"}, "X0 接通时 (D10,D11) = (D0,D1) × 2。");
    table["RDIV"] = g_fText(what(std::string("浮点数除法：操作数1 ÷ 操作数2 → 操作数3。除数为 0 时报告运行错误 69。") + k_strReal),
                            k_strRealFlags, {65, 69}, {"LD X0", "RDIV D0 D2 D10"}, "X0 接通时 (D10,D11) = (D0,D1) ÷ (D2,D3)。");
    table["RSQT"] = g_fText(what("浮点数开方：操作数1 的平方根写入操作数2。操作数1 小于 0 时报告运行错误 64。"), "SM180：结果为 0 时置 1。",
                            {64, 65}, {"LD X0", "RSQT D0 D10"}, "(D0,D1) = 2.0 时 (D10,D11) = 1.414214。");
    table["SIN"] = g_fText(what("正弦：操作数1（弧度）的正弦写入操作数2。"), "SM180：结果为 0 时置 1。", {64, 65}, {"LD X0", "SIN D0 D10"},
                           "(D0,D1) = 1.570796 时结果为 1.0。");
    table["COS"] = g_fText(what("余弦：操作数1（弧度）的余弦写入操作数2。"), "SM180：结果为 0 时置 1。", {64, 65}, {"LD X0", "COS D0 D10"},
                           "(D0,D1) = 0.0 时结果为 1.0。");
    table["TAN"] = g_fText(what("正切：操作数1（弧度）的正切写入操作数2。"), k_strRealFlags, {64, 65}, {"LD X0", "TAN D0 D10"},
                           "(D0,D1) = 0.785398 时结果约为 1.0。");
    table["LN"] = g_fText(what("自然对数：操作数1 的自然对数写入操作数2。操作数1 不大于 0 时报告运行错误 64。"), k_strRealFlags, {64, 65},
                          {"LD X0", "LN D0 D10"}, "(D0,D1) = 2.718282 时结果约为 1.0。");
    table["EXP"] = g_fText(what("自然指数：e 的操作数1 次方写入操作数2。"), k_strRealFlags, {64, 65}, {"LD X0", "EXP D0 D10"},
                           "(D0,D1) = 1.0 时结果约为 2.718282。");
    table["POWER"] = g_fText(what("乘方：操作数1 的操作数2 次方写入操作数3。底数为 0 而指数不大于 0、或底数为负而指数不是整数时报告运行错误 64"
                                  "（两者都是常数时编译报告 <a href=\"E0016.html\">E0016</a>）。"),
                             k_strRealFlags, {64, 65}, {"LD X0", "POWER D0 2.0 D10"}, "X0 接通时 (D10,D11) = (D0,D1) 的平方。");
    table["POWER"].vecMistakes = {g_fMistake(msgcode::OperandWrong, {"LD X0", "POWER 0.0 -1.0 D10"})};
    table["RNEG"] = g_fText(what("浮点数取负：操作数1 的相反数写入操作数2。"), "", {63, 65}, {"LD X0", "RNEG D0 D10"},
                            "(D0,D1) = 1.5 时结果为 -1.5。");
    table["RVABS"] = g_fText(what("浮点数绝对值：操作数1 的绝对值写入操作数2。"), "", {63, 65}, {"LD X0", "RVABS D0 D10"},
                             "(D0,D1) = -1.5 时结果为 1.5。");

    table["WAND"] = g_fText(what("字与：操作数1 和操作数2 按位相“与”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "WAND D0 16#FF D1"},
                            "D1 = D0 的低 8 位。");
    table["WOR"] = g_fText(what("字或：操作数1 和操作数2 按位相“或”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "WOR D0 16#8000 D1"},
                           "D1 = D0 且最高位置 1。");
    table["WXOR"] = g_fText(what("字异或：操作数1 和操作数2 按位“异或”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "WXOR D0 D1 D2"},
                            "D2 中为 D0 与 D1 不同的位。");
    table["WINV"] = g_fText(what("字取反：操作数1 按位取反写入操作数2。"), "", {63, 65}, {"LD X0", "WINV D0 D1"}, "D0 = 16#00FF 时 D1 = 16#FF00。");
    table["DWAND"] = g_fText(what("双字与：两个 32 位操作数按位相“与”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "DWAND D0 D2 D4"},
                             "(D4,D5) = (D0,D1) 与 (D2,D3)。");
    table["DWOR"] = g_fText(what("双字或：两个 32 位操作数按位相“或”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "DWOR D0 D2 D4"},
                            "(D4,D5) = (D0,D1) 或 (D2,D3)。");
    table["DWXOR"] = g_fText(what("双字异或：两个 32 位操作数按位“异或”，结果写入操作数3。"), "", {63, 65}, {"LD X0", "DWXOR D0 D2 D4"},
                             "(D4,D5) = (D0,D1) 异或 (D2,D3)。");
    table["DWINV"] = g_fText(what("双字取反：32 位操作数1 按位取反写入操作数2。"), "", {63, 65}, {"LD X0", "DWINV D0 D4"},
                             "(D4,D5) = (D0,D1) 按位取反。");

    table["SUM"] = g_fText(what("字求和：从操作数1 开始的 n 个 16 位有符号数（n 为操作数2，0～255）相加，32 位的和写入操作数3。"),
                           "SM180：和为 0 时置 1。", {64, 65}, {"LD X0", "SUM D0 10 D100"}, "X0 接通时 (D100,D101) = D0 + D1 + … + D9。");
    table["DSUM"] = g_fText(what("双字求和：从操作数1 开始的 n 个 32 位有符号数（n 为操作数2，0～255）相加，和写入操作数3。"),
                            "SM180：和为 0 时置 1。\nSM181：正溢出时置 1。\nSM182：负溢出时置 1。", {64, 65}, {"LD X0", "DSUM D0 5 D100"},
                            "X0 接通时 (D100,D101) 为 (D0,D1)～(D8,D9) 五个双字之和。");
    table["RSUM"] = g_fText(what("浮点数求和：从操作数1 开始的 n 个实数（n 为操作数2，0～255）相加，和写入操作数3。"), k_strRealFlags,
                            {64, 65}, {"LD X0", "RSUM D0 4 D100"}, "X0 接通时 (D100,D101) 为四个实数之和。");
    table["PUSH"] = g_fText(what("加入表格：表格的第一个字（操作数2）是表中已有的数据个数 c，其后是数据。"
                                 "把操作数1 加到表的末尾并使 c 加 1；n（操作数3）是表格最多能存放的数据个数。表已满时不存入。"),
                            "SM181：表格已满（存入后满或已满无法存入）时置 1。", {65, 70}, {"LD X0", "EU", "PUSH D0 D100 10"},
                            "X0 每接通一次，D0 存入表 D100（D100 为个数，数据在 D101～D110）。");
    table["FIFO"] = g_fText(what("先进先出：从表格（操作数1，第一个字为数据个数）中取出最早存入的数据写入操作数2，其余数据前移一位、个数减 1。"
                                 "表为空时目标不变。"),
                            "SM180：表格为空（取出后为空或原来就空）时置 1。", {65, 70}, {"LD X1", "EU", "FIFO D100 D1 10"},
                            "X1 每接通一次，从表 D100 取出最早存入的数据到 D1。");
    table["LIFO"] = g_fText(what("后进先出：从表格（操作数1，第一个字为数据个数）中取出最后存入的数据写入操作数2，个数减 1。表为空时目标不变。"),
                            "SM180：表格为空时置 1。", {65, 70}, {"LD X1", "EU", "LIFO D100 D1 10"}, "X1 每接通一次，从表 D100 取出最后存入的数据到 D1。");
    table["CCITT"] = g_fText(what("CCITT 校验：对从操作数1 开始的 m 个字（m 为操作数2，每个字只用低 8 位）按 CRC-CCITT（多项式 16#1021）计算校验值。"
                                  "计算以操作数3 的原值为初值，结果写回操作数3。"),
                             "", {63, 65}, {"LD X0", "MOV 0 D20", "CCITT D0 6 D20"}, "X0 接通时 D20 为 D0～D5 六个字节的 CCITT 校验值。");
    table["CRC16"] = g_fText(what("CRC16 校验：对从操作数1 开始的 m 个字（每个字只用低 8 位）按 Modbus RTU 的 CRC16（多项式 16#A001）计算校验值，以操作数3 的原值为初值，"
                                  "结果写回操作数3（低字节先发送）。初值设为 16#FFFF 时得到 Modbus RTU 的 CRC。"),
                             "", {63, 65}, {"LD X0", "MOV 16#FFFF D20", "CRC16 D0 6 D20"}, "X0 接通时 D20 为 D0～D5 六个字节的 Modbus CRC。");
    table["LRC"] = g_fText(what("LRC 校验：把从操作数1 开始的 m 个字（每个字只用低 8 位）与操作数3 原值的低 8 位相加，结果取补码写回操作数3（高字节为 0）。"
                                "初值为 0 时得到 Modbus ASCII 的 LRC。"),
                           "", {63, 65}, {"LD X0", "MOV 0 D20", "LRC D0 6 D20"}, "X0 接通时 D20 为 D0～D5 的 LRC 校验值。");
}
