// Program flow (jumps, master control, loops, calls, ends), the step ladder,
// timers and counters.
#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

#include "model/VarTable.h"

namespace {

structExampleUnit unit(int kind, const char* caption, int number, std::vector<std::string> lines)
{
    return g_fUnit(kind, caption, number, std::move(lines));
}

structExampleVariable variable(const char* name, int ioType, int dataType) { return {name, ioType, dataType}; }

// A main program calling SBR_1 with the arguments, and SBR_1 with the INT
// input 值, in-out 次数 and output 结果.
std::vector<structExampleUnit> callWith(const std::string& arguments)
{
    structExampleUnit sub = unit(1, "SBR_1", 1, {"LD SM0", "ADD #值 10 #结果", "INC #次数"});
    sub.vecVariables = {variable("值", LVT_IN, 4), variable("次数", LVT_INOUT, 4), variable("结果", LVT_OUT, 4)};
    return {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1 " + arguments}), sub};
}

// A chain of calls from the main program through SBR_1 to SBR_n.
std::vector<structExampleUnit> callChain(int depth)
{
    std::vector<structExampleUnit> units{unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"})};
    for (int i = 1; i <= depth; ++i) {
        const std::string name = "SBR_" + std::to_string(i);
        units.push_back(i < depth ? unit(1, name.c_str(), i, {"LD SM0", "CALL SBR_" + std::to_string(i + 1)})
                                  : unit(1, name.c_str(), i, {"LD SM0", "INC D0"}));
    }
    return units;
}

structInstructionText units(std::string what, std::vector<int> errors, std::vector<structExampleUnit> example,
                            std::string note)
{
    structInstructionText text;
    text.strWhat = std::move(what);
    text.vecErrors = std::move(errors);
    text.vecExample = std::move(example);
    text.strExampleNote = std::move(note);
    return text;
}

constexpr const char* k_strTimeBase =
    "定时器的时基由编号决定：T0～T209 为 100 ms，T210～T251 为 10 ms，T252～T255 为 1 ms；设定值为时基的倍数（T0 设定 50 为 5 秒）。"
    "当前值到 32767 后停止增加。";

} // namespace

void g_fAddProgramControlTexts(InstructionTextTable& table)
{
    table["LBL"] = g_fWithMistakes(
        g_fText("跳转标号：标出 CJ 指令跳转的目标位置，本身不做任何动作。标号为 0～127 的常数（<a href=\"E0027.html\">E0027</a>），"
                "在同一程序单元中不能重复（<a href=\"E0067.html\">E0067</a>）；标号只在它所在的程序单元中有效。",
                "", {}, {"LD X0", "CJ 5", "LD X1", "OUT Y1", "LBL 5", "LD X2", "OUT Y2"}, "X0 接通时跳过中间的程序，Y1 保持原来的状态。"),
        {g_fMistake(msgcode::LabelOutOfRange, {"LD X0", "OUT Y0", "LBL 200"}),
         g_fMistake(msgcode::LabelRepeated, {"LD X0", "OUT Y0", "LBL 1", "LBL 1"})});
    table["CJ"] = g_fWithMistakes(
        g_fText("条件跳转：逻辑结果为 1 时跳到同一程序单元中标号相同的 LBL 处继续执行，中间的指令不执行，其输出保持原状态"
                "（与主控 MC 不同，跳过的线圈不断开）。可以向后跳，也可以跳到前面的标号；程序单元中没有这个标号时编译报告 "
                "<a href=\"E1121.html\">E1121</a>。\n"
                "不能跳进 FOR～NEXT 循环（<a href=\"E1089.html\">E1089</a>），步进梯形图中的 CJ 不能跳出该步（<a href=\"E1120.html\">E1120</a>）。",
                "", {61}, {"LD X0", "CJ 5", "LD X1", "OUT Y1", "LBL 5", "LD X2", "OUT Y2"}, "X0 接通时 CJ 跳到 LBL 5。"),
        {g_fMistake(msgcode::CjLabelMissing, {"LD X0", "CJ 5", "LD X1", "OUT Y1"}),
         g_fMistake(msgcode::CjIntoLoop, {"LD X0", "CJ 5", "LD X1", "FOR 3", "LBL 5", "LD X2", "OUT Y0", "NEXT"}),
         g_fMistake(msgcode::CjOutOfStep, {"LD SM1", "SET S0", "STL S0", "LD X0", "CJ 5", "LD X1", "SET S20", "STL S20",
                                           "LD X2", "OUT Y0", "RET", "LBL 5", "LD X3", "OUT Y1"})});
    table["MC"] = g_fText(
        "主控开始：逻辑结果为 1 时，MC 与同号 MCR 之间的程序正常执行；为 0 时这段程序不执行，其中的 OUT 线圈（Y、M、SM、LM）断开，"
        "TON、TOF 定时器复位，TONR 保持当前值，脉冲输出和高速指令停止。\n"
        "嵌套编号为 0～7（<a href=\"E0040.html\">E0040</a>），MC 与 MCR 必须成对（<a href=\"E1001.html\">E1001</a>），"
        "嵌套时按相反的顺序用相同的编号结束（<a href=\"E1027.html\">E1027</a>）。",
        "", {61}, {"LD X0", "MC 0", "LD X1", "OUT Y0", "MCR 0"}, "X0 断开时 Y0 断开，不论 X1 如何。");
    table["MC"].vecMistakes = {
        g_fMistake(msgcode::OperandRange0To7, {"LD X0", "MC 8", "LD X1", "OUT Y0", "MCR 8"}),
        g_fMistake(msgcode::McMcrUnmatched, {"LD X0", "MC 0", "LD X1", "OUT Y0"}),
        g_fMistake(msgcode::McrLabelMismatch, {"LD X0", "MC 0", "LD X1", "MC 1", "LD X2", "OUT Y0", "MCR 0", "MCR 1"})};
    table["MCR"] = g_fWithMistakes(
        g_fText("主控结束：标出同号 MC 所控制的程序段的结束，本身不做任何动作。没有对应的 MC 时报告 <a href=\"E1026.html\">E1026</a>。",
                "", {}, {"LD X0", "MC 1", "LD X1", "OUT Y0", "MCR 1"}, "MCR 1 结束 MC 1 的主控区。"),
        {g_fMistake(msgcode::McrWithoutMc, {"LD X0", "MCR 0"})});
    table["FOR"] = g_fText(
        "循环开始：逻辑结果为 1 且循环次数大于 0 时，把 FOR 与 NEXT 之间的程序连续执行指定的次数；逻辑结果为 0 或次数不大于 0 时跳过整个循环。\n"
        "每个程序单元中循环最多嵌套 8 层（<a href=\"E1024.html\">E1024</a>，运行时超过报告 66）。循环次数过多会使扫描时间过长，必要时在循环中加 WDT。",
        "", {62, 66}, {"LD X0", "FOR 3", "LD SM0", "INC D0", "NEXT"}, "X0 接通时每个扫描周期 D0 增加 3。");
    {
        std::vector<std::string> nested = g_fRepeatedLines(9, {"LD X1", "FOR 1"});
        nested.insert(nested.end(), {"LD X0", "OUT Y0"});
        for (int i = 0; i < 9; ++i) nested.push_back("NEXT");
        table["FOR"].vecMistakes = {g_fMistake(msgcode::ForNestingTooDeep, nested)};
    }
    table["NEXT"] = g_fWithMistakes(
        g_fText("循环结束：次数未到时回到 FOR 之后重复执行，次数到了以后继续执行 NEXT 之后的程序。"
                "FOR 和 NEXT 必须成对：少了一个时报告 <a href=\"E1000.html\">E1000</a>。",
                "", {}, {"LD X0", "FOR 2", "LD SM0", "INC D1", "NEXT"}, "循环体执行两次。"),
        {g_fMistake(msgcode::ForNextUnmatched, {"LD X0", "FOR 3", "LD X1", "OUT Y0"})});
    {
        std::vector<structExampleUnit> example = callWith("D0 D1 D2");
        example.front().vecLines = {"LD SM1", "MOV 7 D0", "LD X0", "CALL SBR_1 D0 D1 D2"};
        table["CALL"] = g_fWithMistakes(
            units("子程序调用：逻辑结果为 1 时执行指定的子程序并传递参数；为 0 时子程序不执行，其中正在输出的 PLS 包络线被停止。\n"
                  "指令表中写作 <b>CALL 子程序名 参数1 参数2 …</b>：子程序名是程序管理窗口中子程序的名称（新建的子程序名为 SBR_n），"
                  "参数依次对应子程序局部变量表中带数据类型的 IN、IN_OUT、OUT 变量（按表中的顺序），"
                  "数目和数据类型都要相符（<a href=\"E0017.html\">E0017</a>、<a href=\"E0018.html\">E0018</a>）。"
                  "没有参数的子程序只写 CALL 子程序名。\n"
                  "调用时 IN 和 IN_OUT 参数的值复制到子程序的局部变量（位参数用 LM，字参数用 V，32 位和实数参数用两个 V），"
                  "子程序结束后 IN_OUT 和 OUT 变量的值复制回调用处的元件。子程序中用 <b>#名字</b> 引用局部变量，如 #值。\n"
                  "IN 参数可以是常数或任何可读的元件；IN_OUT 和 OUT 参数必须是可写的元件：常数或输入 X 报告 "
                  "<a href=\"E0080.html\">E0080</a>，SM、SD 报告 <a href=\"E0079.html\">E0079</a>。\n"
                  "调用最多嵌套 6 层（<a href=\"E0024.html\">E0024</a>），不能递归（<a href=\"E0023.html\">E0023</a>），"
                  "不能在中断子程序中使用（<a href=\"E1118.html\">E1118</a>）。",
                  {64, 66, 72}, example,
                  "SBR_1 的局部变量表：值（IN，INT）、次数（IN_OUT，INT）、结果（OUT，INT）。"
                  "X0 接通的每个扫描周期调用一次 SBR_1：D2 = D0 + 10 = 17，D1 每次加 1。"),
            {g_fUnitsMistake(msgcode::CallArgumentCount, callWith("D0 D1")),
             g_fUnitsMistake(msgcode::CallArgumentType, callWith("M0 D1 D2")),
             g_fUnitsMistake(msgcode::CallArgumentAccess, callWith("D0 5 D2")),
             g_fUnitsMistake(msgcode::NotACallOutput, callWith("D0 D1 SD10")),
             g_fUnitsMistake(msgcode::NestingTooDeep, callChain(7)),
             g_fUnitsMistake(msgcode::RecursiveCall, {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"}),
                                                 unit(1, "SBR_1", 1, {"LD X1", "CALL SBR_1"})}),
             g_fUnitsMistake(msgcode::CallInInterrupt, {unit(0, "MAIN", 0, {"LD SM1", "EI"}),
                                                   unit(2, "INT0", 26, {"LD X0", "CALL SBR_1"}),
                                                   unit(1, "SBR_1", 1, {"LD SM0", "INC D0"})})});
    }
    table["CSRET"] = g_fWithMistakes(
        units("子程序条件返回：逻辑结果为 1 时结束当前子程序，返回调用它的程序；为 0 时继续执行。只能用在子程序中（<a href=\"E1113.html\">E1113</a>）。",
              {}, {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"}), unit(1, "SBR_1", 1, {"LD X1", "CSRET", "LD SM0", "INC D0"})},
              "X1 接通时 SBR_1 在 CSRET 处返回，D0 不再增加。"),
        {g_fMistake(msgcode::SubroutineOnly, {"LD X0", "CSRET"})});
    table["SRET"] = units("子程序结束：编译器在每个子程序的末尾自动写入，子程序执行到这里返回调用处。要在中途返回时写 <a href=\"CSRET.html\">CSRET</a>。",
                          {}, {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"}), unit(1, "SBR_1", 1, {"LD SM0", "INC D0"})},
                          "SBR_1 的最后一行之后由编译器加上 SRET。");
    table["CIRET"] = g_fWithMistakes(
        units("中断子程序条件返回：逻辑结果为 1 时结束当前中断子程序，回到被中断的程序；为 0 时继续执行。只能用在中断子程序中（<a href=\"E1114.html\">E1114</a>）。",
              {}, {unit(0, "MAIN", 0, {"LD SM1", "EI"}), unit(2, "INT0", 26, {"LD X1", "CIRET", "LD SM0", "INC D1"})},
              "定时中断 0 的中断子程序 INT0：X1 接通时直接返回。"),
        {g_fMistake(msgcode::InterruptOnly, {"LD X0", "CIRET"})});
    table["IRET"] = units("中断子程序结束：编译器在每个中断子程序的末尾自动写入，执行到这里回到被中断的程序。要在中途返回时写 <a href=\"CIRET.html\">CIRET</a>。",
                          {}, {unit(0, "MAIN", 0, {"LD SM1", "EI"}), unit(2, "INT0", 26, {"LD SM0", "INC D1"})},
                          "INT0 的最后一行之后由编译器加上 IRET。");
    table["EI"] = g_fText("允许中断：逻辑结果为 1 时允许执行中断子程序。由 STOP 转为 RUN 后中断是禁止的，需要执行 EI 才会响应中断。各中断源还要分别允许：X0～X7 的边沿中断由 SM40～SM47，"
                          "三个定时中断由 SM66～SM68 允许（周期在 SD66～SD68 中，单位 ms）。",
                          "", {}, {"LD SM1", "EI"}, "第一个扫描周期允许中断。");
    table["DI"] = g_fText("禁止中断：逻辑结果为 1 时禁止执行中断子程序，并把三个定时中断的计时清 0。禁止期间发生的中断请求被忽略。",
                          "", {}, {"LD X0", "DI", "LD X1", "EI"}, "X0 接通时禁止中断，X1 接通时重新允许。");
    table["STOP"] = g_fText("停止：逻辑结果为 1 时PLC在本扫描周期结束后转为 STOP，输出按系统块中“STOP 时的输出状态”处理。要重新运行需用“PLC”菜单的“运行”或PLC上的开关。",
                            "", {}, {"LD X7", "STOP"}, "X7 接通（例如急停）时PLC停止运行。");
    table["WDT"] = g_fText("看门狗复位：逻辑结果为 1 时重新开始扫描超时的计时。一次扫描超过 1 秒PLC报告运行错误 61 并停止；很长的循环中插入 WDT 可以避免。",
                           "", {}, {"LD X0", "FOR 1000", "LD SM0", "WDT", "INC D0", "NEXT"}, "循环中每次都复位看门狗。");
    table["CFEND"] = g_fText("主程序条件结束：逻辑结果为 1 时主程序本次扫描到此结束（后面的主程序不执行），为 0 时继续执行。",
                             "", {}, {"LD X0", "CFEND", "LD X1", "OUT Y1"}, "X0 接通时后面的 Y1 一行不执行，Y1 保持原状态。");
    table["FEND"] = g_fText("主程序结束：编译器在主程序的末尾自动写入，执行到这里一次扫描的主程序结束。要在中途结束时写 <a href=\"CFEND.html\">CFEND</a>。",
                            "", {}, {"LD X0", "OUT Y0"}, "主程序的最后一行之后由编译器加上 FEND。");
    table["END"] = g_fText("程序结束标记：编译器写在整个下载程序的最后（占 1 步），标出程序区的结束；PLC据此检查程序是否完整。", "", {},
                           {"LD X0", "OUT Y0"}, "所有程序单元之后由编译器加上 END。");
    table["SBR"] = units("子程序开头：编译器在每个子程序的开头自动写入子程序编号，PLC的 CALL 据此找到子程序。", {},
                         {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"}), unit(1, "SBR_1", 1, {"LD SM0", "INC D0"})},
                         "SBR_1 的第一行之前由编译器加上 SBR。");
    table["INTR"] = g_fWithMistakes(
        units("中断子程序开头：编译器在每个中断子程序的开头自动写入中断事件号（在程序属性中选择），中断发生时PLC据此找到中断子程序。"
              "没有指定中断号的中断子程序不被编译（<a href=\"W0000.html\">W0000</a>）。",
              {}, {unit(0, "MAIN", 0, {"LD SM1", "EI"}), unit(2, "INT0", 26, {"LD SM0", "INC D1"})},
              "INT0 的第一行之前由编译器加上 INTR 26。"),
        {g_fUnitsMistake(msgcode::InterruptWithoutNumber, {unit(0, "MAIN", 0, {"LD SM1", "EI"}),
                                                      unit(2, "INT0", -1, {"LD SM0", "INC D1"})})});

    table["STL"] = g_fText(
        "步进开始：标出一个步（S 元件）的程序，该步有效（S 为 1）时执行 STL 之后到下一个 STL 或 RET 之间的程序，无效时不执行；"
        "一个步由有效变为无效后的第一个扫描周期中，它的 OUT 线圈断开、TON/TOF 定时器复位。\n"
        "步之间的转移用 SET S（编译为 SETSA）：转移时当前步自动变为无效。连续的几个 STL 组成并行汇合，全部有效时才执行其后的程序。"
        "只能用在主程序中（<a href=\"E1112.html\">E1112</a>）。",
        "", {62},
        {"LD SM1", "SET S0", "STL S0", "OUT Y0", "LD X0", "SET S20", "STL S20", "OUT Y1", "LD X1", "SET S0", "RET"},
        "S0 有效时 Y0 得电，X0 接通后转到 S20（Y1 得电、Y0 断开），X1 接通后回到 S0。");
    table["STL"].vecMistakes = {g_fUnitsMistake(
        msgcode::MainProgramOnly, {unit(0, "MAIN", 0, {"LD X0", "CALL SBR_1"}),
                                   unit(1, "SBR_1", 1, {"LD SM1", "SET S0", "STL S0", "LD X1", "OUT Y0", "RET"})})};
    table["RET"] = g_fText("步进结束：结束一段步进梯形图，之后的程序不再属于任何步、每个扫描周期都执行。每段以 STL 开始的步进梯形图都要以 RET 结束（<a href=\"E1078.html\">E1078</a>）。",
                           "", {}, {"LD SM1", "SET S0", "STL S0", "OUT Y0", "RET", "LD X0", "OUT Y1"}, "RET 之后的 Y1 一行不受步的控制。");
    table["RET"].vecMistakes = {
        g_fMistake(msgcode::ChartWithoutRet, {"LD SM1", "SET S0", "STL S0", "LD X1", "SET S20", "STL S20", "LD X2", "OUT Y0"})};
    table["SETSA"] = g_fText("步进置位（写作 SET S…）：逻辑结果为 1 时使指定的步有效；在步进梯形图中执行时当前步同时变为无效，实现步的转移。",
                             "", {}, {"LD SM1", "SET S0", "STL S0", "LD X0", "SET S20", "STL S20", "OUT Y1", "RET"}, "X0 接通时从 S0 转移到 S20。");
    table["OUTSA"] = g_fText("步进输出（写作 OUT S…）：在步进梯形图中逻辑结果为 1 时像 SET 一样转移到指定的步；在步进梯形图之外像普通线圈一样输出（结果为 0 时该 S 复位）。",
                             "", {}, {"LD X0", "OUT S30"}, "步进梯形图之外 S30 跟随 X0。");
    table["RSTSA"] = g_fText("步进复位（写作 RST S…）：逻辑结果为 1 时使指定的步无效；在步进梯形图中执行时当前步也同时变为无效。常用于结束一个顺序。",
                             "", {}, {"LD X5", "RST S20"}, "X5 接通时 S20 变为无效。");
    {
        structInstructionText text;
        text.strWhat = "步进转移：顺序功能图转移符的内置梯形图以 TRANS 结束，条件满足时转移到下一步。TRANS 只能用在转移符的内置梯形图中"
                       "（<a href=\"E1119.html\">E1119</a>）；编译时转换为指令表中的 SET S…，本身不写入程序。";
        text.vecExample = g_fMainExample({"LD X0", "TRANS"});
        text.strExampleNote = "转移符的内置梯形图：X0 接通时转移到下一步。转换为指令表时成为“LD X0”“SET S21”（S21 为下一步）。";
        text.bCompiled = false;
        text.vecMistakes = {g_fMistake(msgcode::TransitionLadderOnly, {"LD X0", "TRANS S20"})};
        table["TRANS"] = text;
    }

    table["TON"] = g_fText(
        std::string("通电延时定时器：逻辑结果为 1 时定时器开始计时，当前值达到设定值时定时器触点接通；逻辑结果变为 0 时当前值和触点立即复位。\n") + k_strTimeBase,
        "", {63, 65}, {"LD X0", "TON T0 50", "LD T0", "OUT Y0"}, "X0 接通 5 秒后 Y0 得电，X0 断开时 Y0 立即失电。");
    table["TONR"] = g_fText(
        std::string("保持型通电延时定时器：逻辑结果为 1 时计时，变为 0 时停止计时但保持当前值和触点，再次为 1 时继续累计；用 RST 复位。\n") + k_strTimeBase,
        "", {63, 65}, {"LD X0", "TONR T1 100", "LD T1", "OUT Y1", "LD X1", "RST T1"}, "X0 累计接通 10 秒后 Y1 得电，X1 复位定时器。");
    table["TOF"] = g_fText(
        std::string("断电延时定时器：逻辑结果为 1 时触点立即接通、当前值清 0；结果由 1 变为 0 后开始计时，当前值达到设定值时触点断开。\n") + k_strTimeBase,
        "", {63, 65}, {"LD X0", "TOF T2 30", "LD T2", "OUT Y2"}, "X0 断开 3 秒后 Y2 才失电。");
    table["TMON"] = g_fText(
        std::string("监视定时器（单稳态）：逻辑结果的上升沿使触点接通并开始计时，当前值达到设定值时触点断开。输入脉冲比设定时间短时仍输出完整的时间；"
                    "计时期间再次出现上升沿不重新开始。\n") + k_strTimeBase,
        "", {63, 65}, {"LD X0", "TMON T3 20", "LD T3", "OUT Y3"}, "X0 每接通一次，Y3 接通 2 秒。");
    table["RSTTA"] = g_fText("定时器复位（写作 RST T…）：逻辑结果为 1 时把定时器的当前值清 0、触点断开并停止计时。", "", {},
                             {"LD X1", "RST T1"}, "X1 接通时 T1 复位。");
    table["CTU"] = g_fText(
        "16 位增计数器：逻辑结果每出现一次上升沿，当前值加 1（到 32767 后不再增加），当前值不小于设定值时计数器触点接通。用 RST 复位。\n"
        "计数器编号为 C0～C199（<a href=\"E0044.html\">E0044</a>）。由 STOP 转为 RUN 时已经接通的输入不计数。",
        "", {63, 65}, {"LD X0", "CTU C0 5", "LD C0", "OUT Y0", "LD X1", "RST C0"}, "X0 接通 5 次后 Y0 得电，X1 复位计数器。");
    table["CTU"].vecMistakes = {g_fMistake(msgcode::CounterRangeC0ToC199, {"LD X0", "CTU C200 5"})};
    table["CTR"] = g_fText(
        "16 位循环计数器：逻辑结果每出现一次上升沿，当前值加 1；当前值等于设定值时触点接通，再来一个上升沿时当前值回到 1、触点断开，"
        "即在 1～设定值之间循环。计数器编号为 C0～C199。",
        "", {63, 65}, {"LD X0", "CTR C1 3", "LD C1", "OUT Y1"}, "X0 每接通三次，Y1 接通一次（在第三次到第四次之间）。");
    table["DCNT"] = g_fText(
        "32 位增减计数器：逻辑结果每出现一次上升沿，当前值加 1 或减 1，方向由与计数器同号的 SM 决定（C200 由 SM200 决定，0 为加、1 为减）。"
        "加计数到达设定值时触点接通，减计数到达设定值时触点断开。计数器编号为 C200～C235（<a href=\"E0052.html\">E0052</a>）。",
        "", {63, 65}, {"LD X2", "OUT SM200", "LD X0", "DCNT C200 100", "LD C200", "OUT Y0"}, "X2 断开时加计数、接通时减计数。");
    table["DCNT"].vecMistakes = {g_fMistake(msgcode::HighSpeedCounterOutsideC200ToC235, {"LD X0", "DCNT C236 D0"})};
    table["RSTCA"] = g_fText("计数器复位（写作 RST C…）：逻辑结果为 1 时把计数器的当前值清 0、触点断开。用于高速计数器时只清当前值和触点，计数器仍保持设定。",
                             "", {}, {"LD X1", "RST C0"}, "X1 接通时 C0 复位。");
}
