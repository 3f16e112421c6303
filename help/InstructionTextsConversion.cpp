// Shifts, rotations, bit shift registers, conversions and bit fields.
#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

namespace {

constexpr const char* k_strOnlyWhenOn = "逻辑结果为 0 时不执行。";
constexpr const char* k_strCount = "移位次数（操作数3）小于 0 时报告运行错误 64。";
constexpr const char* k_strCarry = "SM181：最后移出的一位（循环移位时）。";
constexpr const char* k_strAscii = "SM186 选择字符的存放方式：0 为每个字存两个字符（先存低字节），1 为每个字存一个字符（在低字节）。";

std::string what(const std::string& text) { return text + k_strOnlyWhenOn; }

} // namespace

void g_fAddConversionTexts(InstructionTextTable& table)
{
    table["ROR"] = g_fText(what(std::string("字循环右移：操作数1 循环右移 n 位（n 为操作数3，按 16 取余）写入操作数2，移出的低位进入高位。") + k_strCount),
                           k_strCarry, {64, 65}, {"LD X0", "EU", "ROR D0 D0 1"}, "X0 每接通一次，D0 循环右移一位（16#0001 变为 16#8000）。");
    table["ROL"] = g_fText(what(std::string("字循环左移：操作数1 循环左移 n 位写入操作数2，移出的高位进入低位。") + k_strCount), k_strCarry,
                           {64, 65}, {"LD X0", "EU", "ROL D0 D0 1"}, "X0 每接通一次，D0 循环左移一位。");
    table["RCR"] = g_fText(what(std::string("带进位字循环右移：操作数1 连同进位标志 SM181 共 17 位循环右移 n 位，结果写入操作数2。") + k_strCount),
                           "SM181：作为第 17 位参与移位，移位后为最后移出的一位。", {64, 65}, {"LD X0", "EU", "RCR D0 D0 1"},
                           "X0 每接通一次，D0 与 SM181 一起右移一位。");
    table["RCL"] = g_fText(what(std::string("带进位字循环左移：操作数1 连同 SM181 共 17 位循环左移 n 位，结果写入操作数2。") + k_strCount),
                           "SM181：作为第 17 位参与移位，移位后为最后移出的一位。", {64, 65}, {"LD X0", "EU", "RCL D0 D0 1"},
                           "X0 每接通一次，D0 与 SM181 一起左移一位。");
    table["DROR"] = g_fText(what(std::string("双字循环右移：32 位操作数1 循环右移 n 位（按 32 取余）写入操作数2。位串只能用 K8。") + k_strCount),
                            k_strCarry, {64, 65}, {"LD X0", "EU", "DROR D0 D0 4"}, "X0 每接通一次，(D0,D1) 循环右移 4 位。");
    table["DROL"] = g_fText(what(std::string("双字循环左移：32 位操作数1 循环左移 n 位写入操作数2。") + k_strCount), k_strCarry, {64, 65},
                            {"LD X0", "EU", "DROL D0 D0 4"}, "X0 每接通一次，(D0,D1) 循环左移 4 位。");
    table["DRCR"] = g_fText(what(std::string("带进位双字循环右移：32 位操作数1 连同 SM181 共 33 位循环右移 n 位。") + k_strCount),
                            "SM181：参与移位，移位后为最后移出的一位。", {64, 65}, {"LD X0", "EU", "DRCR D0 D0 1"}, "(D0,D1) 与 SM181 一起右移一位。");
    table["DRCL"] = g_fText(what(std::string("带进位双字循环左移：32 位操作数1 连同 SM181 共 33 位循环左移 n 位。") + k_strCount),
                            "SM181：参与移位，移位后为最后移出的一位。", {64, 65}, {"LD X0", "EU", "DRCL D0 D0 1"}, "(D0,D1) 与 SM181 一起左移一位。");
    table["SHR"] = g_fText(what(std::string("字右移：操作数1 逻辑右移 n 位写入操作数2，高位补 0；n 不小于 16 时结果为 0。") + k_strCount), "",
                           {64, 65}, {"LD X0", "SHR D0 D1 4"}, "D1 = D0 右移 4 位（16#1234 得 16#0123）。");
    table["SHL"] = g_fText(what(std::string("字左移：操作数1 左移 n 位写入操作数2，低位补 0；n 不小于 16 时结果为 0。") + k_strCount), "",
                           {64, 65}, {"LD X0", "SHL D0 D1 4"}, "D1 = D0 左移 4 位。");
    table["DSHR"] = g_fText(what(std::string("双字右移：32 位操作数1 逻辑右移 n 位写入操作数2；n 不小于 32 时结果为 0。") + k_strCount), "",
                            {64, 65}, {"LD X0", "DSHR D0 D10 8"}, "(D10,D11) = (D0,D1) 右移 8 位。");
    table["DSHL"] = g_fText(what(std::string("双字左移：32 位操作数1 左移 n 位写入操作数2；n 不小于 32 时结果为 0。") + k_strCount), "",
                            {64, 65}, {"LD X0", "DSHL D0 D10 8"}, "(D10,D11) = (D0,D1) 左移 8 位。");
    table["SFTR"] = g_fText(what("位右移：长度为 L（操作数3）的位寄存器（从操作数2开始）向开始方向移动 k 位（操作数4），从操作数1开始的 k 位移入寄存器末尾。"
                                 "L、k 小于 0 或 k 大于 L 时报告运行错误 64。"),
                            "", {64, 65}, {"LD X1", "EU", "SFTR X0 M0 16 1"}, "X1 每接通一次，M0～M15 前移一位，X0 的状态移入 M15。");
    table["SFTL"] = g_fText(what("位左移：长度为 L（操作数3）的位寄存器（从操作数2开始）向末尾方向移动 k 位（操作数4），从操作数1开始的 k 位移入寄存器开头。"
                                 "常用于流水线上工件的跟踪。L、k 小于 0 或 k 大于 L 时报告运行错误 64。"),
                            "", {64, 65}, {"LD X1", "EU", "SFTL X0 M0 16 1"}, "X1 每接通一次，M0～M15 后移一位，X0 的状态移入 M0。");

    table["FLT"] = g_fText(what("整数转浮点数：16 位有符号整数（操作数1）转换为实数写入操作数2（占两个字）。"), "", {63, 65},
                           {"LD X0", "FLT D0 D10"}, "D0 = 25 时 (D10,D11) = 25.0。");
    table["DFLT"] = g_fText(what("双整数转浮点数：32 位有符号整数转换为实数写入操作数2。超过 2 的 24 次方时精度降低。"), "", {63, 65},
                            {"LD X0", "DFLT D0 D10"}, "(D0,D1) = 100000 时 (D10,D11) = 100000.0。");
    table["INT"] = g_fText(what("浮点数转整数：实数（操作数1）向 0 取整转换为 16 位有符号整数写入操作数2；超出范围时写入 32767 或 -32768。"),
                           "SM180：结果为 0 时置 1。\nSM181：超出范围（已限为最大或最小值）时置 1。\nSM182：舍去了小数部分时置 1。", {63, 65},
                           {"LD X0", "INT D10 D0"}, "(D10,D11) = 3.7 时 D0 = 3，SM182 = 1。");
    table["DINT"] = g_fText(what("浮点数转双整数：实数向 0 取整转换为 32 位有符号整数；超出范围时写入最大或最小值。"),
                            "SM180：结果为 0 时置 1。\nSM181：超出范围时置 1。\nSM182：舍去了小数部分时置 1。", {63, 65},
                            {"LD X0", "DINT D10 D0"}, "(D10,D11) = 70000.5 时 (D0,D1) = 70000。");
    table["ITD"] = g_fText(what("整数转双整数：16 位有符号整数扩展为 32 位写入操作数2。"), "", {63, 65}, {"LD X0", "ITD D0 D10"},
                           "D0 = -5 时 (D10,D11) = -5。");
    table["DTI"] = g_fText(what("双整数转整数：32 位整数转换为 16 位写入操作数2。超出 -32768～32767 时报告运行错误 64，不写入。"), "",
                           {64, 65}, {"LD X0", "DTI D10 D0"}, "(D10,D11) = 1000 时 D0 = 1000。");
    table["BCD"] = g_fText(what("二进制转 BCD：0～9999 的二进制数转换为四位 BCD 码（千位在最高四位），常用于驱动数码管。超出范围时报告运行错误 64。"),
                           "", {64, 65}, {"LD X0", "BCD D0 K3Y0"}, "D0 = 123 时 Y0～Y13 输出 16#123（三位数码管）。");
    table["DBCD"] = g_fText(what("双字二进制转 BCD：0～99999999 转换为八位 BCD 码。超出范围时报告运行错误 64。"), "", {64, 65},
                            {"LD X0", "DBCD D0 D10"}, "(D0,D1) = 12345678 时 (D10,D11) = 16#12345678。");
    table["BIN"] = g_fText(what("BCD 转二进制：四位 BCD 码转换为二进制数，常用于读拨码开关。有一位不是 0～9 时报告运行错误 64。"), "", {64, 65},
                           {"LD X0", "BIN K4X0 D0"}, "X0～X17 接拨码开关，D0 得到它的十进制值。");
    table["DBIN"] = g_fText(what("双字 BCD 转二进制：八位 BCD 码转换为 32 位二进制数。有一位不是 0～9 时报告运行错误 64。"), "", {64, 65},
                            {"LD X0", "DBIN D10 D0"}, "(D10,D11) = 16#12345678 时 (D0,D1) = 12345678。");
    table["GRY"] = g_fText(what("二进制转格雷码：操作数1 转换为格雷码写入操作数2。"), "", {63, 65}, {"LD X0", "GRY D0 D1"},
                           "D0 = 2 时 D1 = 3。");
    table["DGRY"] = g_fText(what("双字二进制转格雷码：32 位操作数1 转换为格雷码。"), "", {63, 65}, {"LD X0", "DGRY D0 D10"},
                            "(D10,D11) 为 (D0,D1) 的格雷码。");
    table["GBIN"] = g_fText(what("格雷码转二进制：操作数1 的格雷码转换为二进制数，常用于读绝对值编码器。"), "", {63, 65},
                            {"LD X0", "GBIN K4X0 D0"}, "X0～X17 接格雷码编码器，D0 得到位置值。");
    table["DGBIN"] = g_fText(what("双字格雷码转二进制：32 位格雷码转换为二进制数。"), "", {63, 65}, {"LD X0", "DGBIN D10 D0"},
                             "(D0,D1) 为 (D10,D11) 所表示的二进制数。");
    table["SEG"] = g_fText(what("七段译码：0～15 的数转换为七段数码管的段码（位 0 为 a 段……位 6 为 g 段），显示 0～9、A～F。超出范围时报告运行错误 64。"),
                           "", {64, 65}, {"LD X0", "SEG D0 K2Y0"}, "D0 = 3 时 Y0～Y7 输出 16#4F。");
    table["ASC"] = g_fText(what(std::string("字符转 ASCII：把指令中写的最多 8 个字符的 ASCII 码存入从操作数9 开始的字元件。") + k_strAscii +
                                "字符串中只能有 ASCII 字符（<a href=\"E1124.html\">E1124</a>）。"),
                           "SM186：选择存放方式（见上）。", {63, 65}, {"LD X0", "ASC ABCD D0"}, "SM186 为 0 时 D0 = 16#4241（\"AB\"），D1 = 16#4443（\"CD\"）。");
    table["ASC"].vecMistakes = {g_fMistake(msgcode::AscIllegalCharacter, {"LD X0", "ASC 启动 D0"})};
    table["ITA"] = g_fText(what(std::string("十六进制转 ASCII：把操作数1 开始的字按十六进制数位（高位先）转换为 n 个 ASCII 字符（n 为操作数3，1～256）存入操作数2 开始的字。") + k_strAscii),
                           "SM186：选择存放方式。", {64, 65}, {"LD X0", "ITA D0 D10 4"}, "D0 = 16#1A2B、SM186 = 0 时 D10 = 16#4131，D11 = 16#4232。");
    table["ATI"] = g_fText(what(std::string("ASCII 转十六进制：把操作数1 开始的 n 个 ASCII 字符（'0'～'9'、'A'～'F'）转换为十六进制数，每四个字符成为一个字存入操作数2 开始的字。") +
                                k_strAscii + "有无效字符时报告运行错误 64。"),
                           "SM186：选择存放方式。", {64, 65}, {"LD X0", "ATI D10 D0 4"}, "D10、D11 中为 \"1A2B\" 时 D0 = 16#1A2B。");
    table["DECO"] = g_fText(what("译码：操作数1 的值 n（0～15）使操作数2 的第 n 位为 1、其余位为 0。超出范围时报告运行错误 64。"), "",
                            {64, 65}, {"LD X0", "DECO D0 K4M0"}, "D0 = 5 时 M5 接通，M0～M15 的其余位断开。");
    table["ENCO"] = g_fText(what("编码：操作数1 中为 1 的最低位的位号写入操作数2。操作数1 为 0 时操作数2 不变。"), "", {63, 65},
                            {"LD X0", "ENCO K4M0 D0"}, "M0～M15 中最低的接通位号写入 D0。");
    table["BITS"] = g_fText(what("字的 1 位计数：操作数1 中为 1 的位数写入操作数2。"), "", {}, {"LD X0", "BITS D0 D1"},
                            "D0 = 16#00FF 时 D1 = 8。");
    table["DBITS"] = g_fText(what("双字的 1 位计数：32 位操作数1 中为 1 的位数写入操作数2。"), "", {}, {"LD X0", "DBITS D0 D10"},
                             "(D0,D1) 中为 1 的位数写入 D10。");
    table["ZRST"] = g_fText(what("区间复位：把从操作数1 开始的 n 个位元件（n 为操作数2）清 0。起始元件为定时器或计数器时，这些定时器、计数器的当前值和触点一起复位。"),
                            "", {65}, {"LD X0", "ZRST M0 100", "LD X1", "ZRST C0 10"}, "X0 接通时 M0～M99 清 0，X1 接通时 C0～C9 复位。");
    table["ZSET"] = g_fText(what("区间置位：把从操作数1 开始的 n 个位元件（n 为操作数2）置 1。"), "", {}, {"LD X0", "ZSET M0 16"},
                            "X0 接通时 M0～M15 置 1。");
}
