// Contacts, coils, the logic stack, edges, local bits and the bits of words.
#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

namespace {

constexpr const char* k_strStack =
    "PLC用一个逻辑栈保存能流：装载指令（LD、LDI 等）把当前结果压入栈并开始新的结果，ANB、ORB、MPP 弹出一层。栈可靠地保存 16 层。";

// A main program drawn as a ladder.
structExampleUnit ladder(std::vector<std::string> rows)
{
    structExampleUnit unit = g_fUnit(0, "MAIN", 0, std::move(rows));
    unit.eLanguage = EnumExampleLanguage::Ladder;
    return unit;
}

// More edges than any model's program takes.
std::vector<std::string> tooManyEdges(const std::string& edge)
{
    return g_fRepeatedLines(1001, {"LD X0", edge, "OUT M%d"});
}

} // namespace

void g_fAddBitLogicTexts(InstructionTextTable& table)
{
    table["LD"] = g_fText(
        "常开触点装载：从左母线（或一个新的分支块）开始一个新的逻辑结果，结果等于操作数元件的状态（接通为 1）。\n"
        "原来的结果压入逻辑栈，之后可用 ANB、ORB 与它组合。" + std::string(k_strStack) +
            "\n在梯形图中它是接在左母线上的常开触点。操作数为局部位 LM 时写作 LD LM0，编译为 <a href=\"LDLM.html\">LDLM</a>。",
        "", {}, {"LD X0", "OUT Y0"}, "X0 接通时 Y0 得电，X0 断开时 Y0 失电。");
    table["LDI"] = g_fText(
        "常闭触点装载：开始一个新的逻辑结果，结果等于操作数元件状态的取反（元件断开时为 1）。原来的结果压入逻辑栈。\n"
        "操作数为局部位 LM 时编译为 <a href=\"LDILM.html\">LDILM</a>。",
        "", {}, {"LDI X1", "OUT Y1"}, "X1 断开时 Y1 得电。");
    table["AND"] = g_fText(
        "常开触点串联：当前结果与操作数元件的状态相“与”，两者都为 1 时结果为 1。\n"
        "操作数为局部位 LM 时编译为 <a href=\"ANDLM.html\">ANDLM</a>。",
        "", {}, {"LD X0", "AND X1", "OUT Y0"}, "X0 和 X1 都接通时 Y0 得电。");
    table["ANI"] = g_fText(
        "常闭触点串联：当前结果与操作数元件状态的取反相“与”。常用于串入停止按钮或互锁触点。\n"
        "操作数为局部位 LM 时编译为 <a href=\"ANILM.html\">ANILM</a>。",
        "", {}, {"LD X0", "ANI X2", "OUT Y0"}, "X0 接通且 X2 断开时 Y0 得电。");
    table["OR"] = g_fText(
        "常开触点并联：当前结果与操作数元件的状态相“或”，任一为 1 时结果为 1。\n"
        "操作数为局部位 LM 时编译为 <a href=\"ORLM.html\">ORLM</a>。",
        "", {}, {"LD X0", "OR Y0", "ANI X1", "OUT Y0"}, "起保停电路：X0 按下后 Y0 自锁，X1 按下时 Y0 失电。");
    table["ORI"] = g_fText(
        "常闭触点并联：当前结果与操作数元件状态的取反相“或”。\n"
        "操作数为局部位 LM 时编译为 <a href=\"ORILM.html\">ORILM</a>。",
        "", {}, {"LD X0", "ORI X1", "OUT Y0"}, "X0 接通或 X1 断开时 Y0 得电。");
    table["OUT"] = g_fText(
        "线圈输出：把当前逻辑结果写入操作数元件（Y、M、S、SM，以及写作 OUT LM0 的局部位），结果为 1 时元件接通，为 0 时断开。\n"
        "同一元件在程序中多次输出时，以最后执行的一次为准。在主控区（MC～MCR）、跳过的程序段和无效的步中，OUT 的元件被断开。"
        "操作数为 S 元件时编译为 <a href=\"OUTSA.html\">OUTSA</a>，为局部位时编译为 <a href=\"OUTLM.html\">OUTLM</a>。",
        "", {}, {"LD X0", "OUT Y0", "OUT M10"}, "X0 控制 Y0 和 M10。");
    table["SET"] = g_fText(
        "置位：逻辑结果为 1 时把操作数元件置为 1 并保持，逻辑结果变为 0 后元件仍保持为 1，直到用 RST 复位。\n"
        "操作数为 S 元件时编译为 <a href=\"SETSA.html\">SETSA</a>（步进转移），为局部位时编译为 <a href=\"SETLM.html\">SETLM</a>。",
        "", {}, {"LD X0", "SET Y0", "LD X1", "RST Y0"}, "X0 接通一下 Y0 就保持接通，X1 接通一下 Y0 断开。");
    table["RST"] = g_fText(
        "复位：逻辑结果为 1 时把操作数元件置为 0。\n"
        "操作数为定时器时编译为 <a href=\"RSTTA.html\">RSTTA</a>（当前值和触点清 0），为计数器时编译为 <a href=\"RSTCA.html\">RSTCA</a>，"
        "为 S 元件时编译为 <a href=\"RSTSA.html\">RSTSA</a>，为局部位时编译为 <a href=\"RSTLM.html\">RSTLM</a>。",
        "", {}, {"LD X1", "RST Y0", "RST M10"}, "X1 接通时 Y0 和 M10 复位。");
    table["INV"] = g_fWithMistakes(
        g_fText("取反：把当前逻辑结果取反（1 变 0，0 变 1）。在梯形图中画作串在电路中的取反符号，不能并联使用（<a href=\"E1048.html\">E1048</a>）。",
                "", {}, {"LD X0", "AND X1", "INV", "OUT Y0"}, "X0 和 X1 不同时接通时 Y0 得电。"),
        {g_fUnitsMistake(msgcode::EdgeInParallel, {ladder({"[X0]| [X1]| (Y0)", ".     !"})})});
    table["ANB"] = g_fText(
        "块串联：把逻辑栈顶保存的结果与当前结果相“与”，并弹出一层。用于把两个并联块串联起来。" + std::string(k_strStack),
        "", {}, {"LD X0", "OR X1", "LD X2", "OR X3", "ANB", "OUT Y0"}, "(X0 或 X1) 与 (X2 或 X3) 都满足时 Y0 得电。");
    table["ORB"] = g_fText(
        "块并联：把逻辑栈顶保存的结果与当前结果相“或”，并弹出一层。用于把两个串联块并联起来。" + std::string(k_strStack),
        "", {}, {"LD X0", "AND X1", "LD X2", "AND X3", "ORB", "OUT Y0"}, "X0、X1 都接通或 X2、X3 都接通时 Y0 得电。");
    {
        std::vector<std::string> nested{"LD X0"};
        for (int i = 0; i < 9; ++i) nested.push_back("MPS");
        nested.insert(nested.end(), {"OUT Y0", "MPP", "OUT Y1"});
        table["MPS"] = g_fWithMistakes(
            g_fText("入栈：把当前逻辑结果保存到逻辑栈，结果本身不变。用于一个条件之后分出多个输出分支，与 MRD、MPP 配合使用；"
                    "最多嵌套 8 层，第 9 层报告 <a href=\"E1015.html\">E1015</a>。",
                    "", {}, {"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "OUT Y3"},
                    "X0 接通时：X1 接通则 Y1 得电，X2 接通则 Y2 得电，Y3 跟随 X0。"),
            {g_fMistake(msgcode::OutputStackFull, nested)});
    }
    table["MRD"] = g_fWithMistakes(
        g_fText("读栈：把 MPS 保存的结果读回为当前结果，栈不变。用在多分支输出的中间分支上；前面必须有 MPS（<a href=\"E1016.html\">E1016</a>）。",
                "", {}, {"LD X0", "MPS", "AND X1", "OUT Y1", "MRD", "AND X2", "OUT Y2", "MPP", "OUT Y3"},
                "第二个分支从 MRD 读回 X0 的结果。"),
        {g_fMistake(msgcode::MrdWithoutMps, {"LD X0", "MRD", "OUT Y0"})});
    table["MPP"] = g_fWithMistakes(
        g_fText("出栈：把 MPS 保存的结果读回为当前结果并弹出一层。用在多分支输出的最后一个分支上；前面必须有 MPS（<a href=\"E1017.html\">E1017</a>）。",
                "", {}, {"LD X0", "MPS", "AND X1", "OUT Y1", "MPP", "OUT Y2"}, "最后一个分支用 MPP 结束分支。"),
        {g_fMistake(msgcode::MppWithoutMps, {"LD X0", "MPP", "OUT Y0"})});
    {
        // The compile reads every unit into networks first, and NOP has no place in one.
        structInstructionText text;
        text.strWhat = "空操作：PLC执行到它时什么也不做，它只占一步。\n"
                       "写在程序中的 NOP 不能编译：编译前读取程序结构时它不属于任何网络，报告 <a href=\"E1007.html\">E1007</a>。"
                       "从PLC上载的程序中可能出现它。";
        text.bCompiled = false;
        text.vecMistakes = {g_fMistake(msgcode::NetworkTooComplex, {"LD X0", "NOP", "OUT Y0"})};
        table["NOP"] = text;
    }
    table["EU"] = g_fText(
        "上升沿：前面的逻辑结果由 0 变为 1 的那个扫描周期中结果为 1，其余时间为 0，用于产生一个扫描周期的脉冲。\n"
        "由 STOP 转为 RUN 后的第一次执行、以及跳过的程序段恢复执行后的第一次执行不产生脉冲。"
        "每条 EU、ED 占用一个边沿存储单元，整个程序中 EU、ED 的总数不能超过PLC型号的上限（超出时报告 <a href=\"E0035.html\">E0035</a>）。在梯形图中不能并联使用。",
        "", {}, {"LD X0", "EU", "ALT Y0"}, "每按一次 X0，Y0 翻转一次。");
    table["EU"].vecMistakes = {g_fMistake(msgcode::TooManyEdgeInstructions, tooManyEdges("EU"))};
    table["ED"] = g_fText(
        "下降沿：前面的逻辑结果由 1 变为 0 的那个扫描周期中结果为 1，其余时间为 0。\n"
        "与 EU 一样，第一次执行不产生脉冲；EU、ED 的总数受PLC型号限制（<a href=\"E0035.html\">E0035</a>）。",
        "", {}, {"LD X0", "ED", "SET M0"}, "X0 松开时 M0 被置位。");
    table["ED"].vecMistakes = {g_fMistake(msgcode::TooManyEdgeInstructions, tooManyEdges("ED"))};
    table["ALT"] = g_fText(
        "交替输出：逻辑结果为 1 的每个扫描周期把操作数位取反一次。通常前面串一个 EU，使每个上升沿只翻转一次。",
        "", {63, 65}, {"LD X0", "EU", "ALT Y0"}, "X0 每接通一次，Y0 在接通和断开之间切换一次。");

    const char* const lmNote = "局部位 LM 属于当前执行的程序单元：子程序每次调用时得到自己的一组 LM0～LM63（调用开始时清 0），"
                               "主程序、各级子程序和中断子程序的 LM 互不影响。指令表中写作普通的位指令加 LM 元件。";
    table["LDLM"] = g_fText(std::string("局部位常开触点装载，作用同 <a href=\"LD.html\">LD</a>，操作数为局部位 LM。\n") + lmNote, "", {},
                            {"LD LM0", "OUT Y0"}, "写作 LD LM0，编译为 LDLM。");
    table["LDILM"] = g_fText(std::string("局部位常闭触点装载，作用同 <a href=\"LDI.html\">LDI</a>。\n") + lmNote, "", {},
                             {"LDI LM1", "OUT Y0"}, "写作 LDI LM1。");
    table["ANDLM"] = g_fText(std::string("局部位常开触点串联，作用同 <a href=\"AND.html\">AND</a>。\n") + lmNote, "", {},
                             {"LD X0", "AND LM2", "OUT Y0"}, "写作 AND LM2。");
    table["ANILM"] = g_fText(std::string("局部位常闭触点串联，作用同 <a href=\"ANI.html\">ANI</a>。\n") + lmNote, "", {},
                             {"LD X0", "ANI LM2", "OUT Y0"}, "写作 ANI LM2。");
    table["ORLM"] = g_fText(std::string("局部位常开触点并联，作用同 <a href=\"OR.html\">OR</a>。\n") + lmNote, "", {},
                            {"LD X0", "OR LM3", "OUT Y0"}, "写作 OR LM3。");
    table["ORILM"] = g_fText(std::string("局部位常闭触点并联，作用同 <a href=\"ORI.html\">ORI</a>。\n") + lmNote, "", {},
                             {"LD X0", "ORI LM3", "OUT Y0"}, "写作 ORI LM3。");
    table["OUTLM"] = g_fText(std::string("局部位线圈输出，作用同 <a href=\"OUT.html\">OUT</a>。\n") + lmNote, "", {},
                             {"LD X0", "OUT LM0"}, "写作 OUT LM0。");
    table["SETLM"] = g_fText(std::string("局部位置位，作用同 <a href=\"SET.html\">SET</a>。\n") + lmNote, "", {},
                             {"LD X0", "SET LM4"}, "写作 SET LM4。");
    table["RSTLM"] = g_fText(std::string("局部位复位，作用同 <a href=\"RST.html\">RST</a>。\n") + lmNote, "", {},
                             {"LD X1", "RST LM4"}, "写作 RST LM4。");

    // A bit number over 15 in each bit instruction's own form.
    auto bitMistake = [](const std::string& line) {
        return std::vector<structHelpMistake>{g_fMistake(msgcode::OperandRange0To15, {"LD X0", line, "OUT Y0"})};
    };
    const char* const bitNote = "位号（操作数2）为 0～15，常数超出时编译报告 <a href=\"E0055.html\">E0055</a>，运行时位号超出范围报告运行错误 64。";
    table["BLD"] = g_fText(std::string("字的位装载：以字元件（操作数1）的指定位（操作数2）作为常开触点开始一个新的逻辑结果，原结果压入逻辑栈。\n") + bitNote,
                           "", {64, 65}, {"BLD D0 3", "OUT Y0"}, "D0 的第 3 位为 1 时 Y0 得电。");
    table["BLDI"] = g_fText(std::string("字的位取反装载：以字元件指定位的取反开始一个新的逻辑结果。\n") + bitNote, "", {64, 65},
                            {"BLDI D0 3", "OUT Y0"}, "D0 的第 3 位为 0 时 Y0 得电。");
    table["BAND"] = g_fText(std::string("字的位串联：当前结果与字元件指定位相“与”。\n") + bitNote, "", {64, 65},
                            {"LD X0", "BAND D0 0", "OUT Y0"}, "X0 接通且 D0 的第 0 位为 1 时 Y0 得电。");
    table["BANI"] = g_fText(std::string("字的位取反串联：当前结果与字元件指定位的取反相“与”。\n") + bitNote, "", {64, 65},
                            {"LD X0", "BANI D0 15", "OUT Y0"}, "X0 接通且 D0 的最高位为 0（D0 不小于 0）时 Y0 得电。");
    table["BOR"] = g_fText(std::string("字的位并联：当前结果与字元件指定位相“或”。\n") + bitNote, "", {64, 65},
                           {"LD X0", "BOR D0 1", "OUT Y0"}, "X0 接通或 D0 的第 1 位为 1 时 Y0 得电。");
    table["BORI"] = g_fText(std::string("字的位取反并联：当前结果与字元件指定位的取反相“或”。\n") + bitNote, "", {64, 65},
                            {"LD X0", "BORI D0 1", "OUT Y0"}, "X0 接通或 D0 的第 1 位为 0 时 Y0 得电。");
    table["BOUT"] = g_fText(std::string("字的位输出：不论逻辑结果如何都把它写入字元件的指定位（结果为 0 时该位清 0），像一个线圈。"
                                        "所在的程序段被跳过或主控断开时该位也被清 0。\n") + bitNote,
                            "", {64, 65}, {"LD X0", "BOUT D10 2"}, "D10 的第 2 位跟随 X0。");
    table["BSET"] = g_fText(std::string("字的位置位：逻辑结果为 1 时把字元件的指定位置 1，其他位不变。\n") + bitNote, "", {64, 65},
                            {"LD X0", "BSET D10 4"}, "X0 接通时 D10 的第 4 位置 1。");
    table["BRST"] = g_fText(std::string("字的位复位：逻辑结果为 1 时把字元件的指定位清 0，其他位不变。\n") + bitNote, "", {64, 65},
                            {"LD X1", "BRST D10 4"}, "X1 接通时 D10 的第 4 位清 0。");
    for (const char* name : {"BLD", "BLDI", "BAND", "BANI", "BOR", "BORI"})
        table[name].vecMistakes = bitMistake(std::string(name) + " D0 16");
    for (const char* name : {"BOUT", "BSET", "BRST"})
        table[name].vecMistakes = bitMistake(std::string(name) + " D10 16");
}
