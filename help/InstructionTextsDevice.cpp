// Control and waveforms, the clock, the PLC's own hardware, high-speed
// inputs, pulse and positioning outputs, communication and inverters.
#include "help/InstructionTexts.h"

#include "defs/MessageCodes.h"

namespace {

constexpr const char* k_strOnlyWhenOn = "逻辑结果为 0 时不执行。";
constexpr const char* k_strPulseOut =
    "脉冲从 Y0 或 Y1 输出；同一输出同时只能有一条指令在输出，另一条指令要等它结束。SM80（Y0）、SM81（Y1）为 1 时停止该输出，"
    "SM82（Y0）、SM83（Y1）在输出期间为 1。仿真PLC不产生真实的脉冲，只按输出所需的时间占用该输出。";
constexpr const char* k_strCounter =
    "高速计数器为 C236～C255，由 X0～X5 计数：C236～C241 为单相（X0～X5 各一个），C242～C245 带复位（和启动）输入，"
    "C246～C250 为加减双输入，C251～C255 为 A/B 相。计数方向由与计数器同号的 SM 决定（C236 由 SM236 决定，1 为减计数）。";
constexpr const char* k_strComm =
    "通讯指令（MODBUS、MODRW、MODLINK 和变频器指令）在整个程序中合计不能超过 128 条（<a href=\"E1123.html\">E1123</a>）；"
    "所用端口必须在系统块“通讯口”中设置为相应的协议。";
constexpr const char* k_strInverter =
    "变频器指令通过 Modbus 通讯口控制系统块“变频器列表”中的变频器：操作数1 为通讯口（1 或 2，<a href=\"E0087.html\">E0087</a>），"
    "操作数2 为变频器的站号（不大于 247，<a href=\"E1125.html\">E1125</a>）。";

std::string what(const std::string& text) { return text + k_strOnlyWhenOn; }

// One line more of the example than a count limit allows.
structHelpMistake overCount(const char* code, int limit, std::vector<std::string> example)
{
    return g_fMistake(code, g_fRepeatedLines(limit + 1, std::move(example)));
}

// The communication count: more than 128 of the instruction's example.
void addCommMistake(structInstructionText& text)
{
    text.vecMistakes.push_back(overCount(msgcode::TooManyCommInstructions, 128, text.vecExample.front().vecLines));
}

// An inverter instruction of the operands after the port and the station: a
// port other than 1 and 2, a station above 247.
void addInverterMistakes(structInstructionText& text, const std::string& mnemonic, const std::string& rest)
{
    const std::string tail = rest.empty() ? "" : " " + rest;
    text.vecMistakes.push_back(g_fMistake(msgcode::FirstOneOrTwo, {"LD X0", mnemonic + " 3 1" + tail}));
    text.vecMistakes.push_back(g_fMistake(msgcode::OperandRangeTo247, {"LD X0", mnemonic + " 1 248" + tail}));
    addCommMistake(text);
}

} // namespace

void g_fAddDeviceTexts(InstructionTextTable& table)
{
    table["PID"] = g_fText(
        what("PID 控制：按设定值（操作数1）和过程值（操作数2）计算控制输出，写入操作数4。参数块（操作数3）占 20 个连续的字：\n"
             "第 0 字采样时间 Ts（ms，不小于 1）；第 1 字方式（位 0 为作用方向，0 为反作用：偏差 = 过程值 - 设定值，1 为正作用；位 1 输入变化报警；"
             "位 2 输出变化报警；位 5 输出限幅）；第 2 字输入滤波系数（0～99 %）；第 3 字比例增益 Kp（%，不小于 1）；第 4 字积分时间 Ti；"
             "第 5 字微分增益（0～100 %）；第 6 字微分时间 TD；第 7～14 字由指令自己使用，不要改写；第 15、16 字输入变化报警的增、减限；"
             "第 17、18 字输出上、下限（位 5）或输出变化报警的增、减限（位 2）；第 19 字报警标志（由指令写入）。\n"
             "每隔一个采样时间计算一次（用增量式算法），开始的两次采样只建立历史、输出 0。清除第 9 字可重新开始。参数超出范围时报告运行错误 64，不写入。"),
        "SM181：计算中的数值超出 16 位范围被限幅时置 1。", {64, 65}, {"LD SM0", "PID D0 D1 D100 D2"},
        "每 D100 毫秒按 D0（设定值）和 D1（测量值）计算一次输出 D2，参数在 D100～D119。");
    table["RAMP"] = g_fText(
        "斜坡输出：逻辑结果为 1 时，输出（操作数3）从起始值（操作数1）出发，每个扫描周期走一步，经过 n 步（操作数4，大于 0）到达终止值（操作数2）后保持，"
        "到达时完成标志（操作数5）置 1。逻辑结果为 0 时停止，完成标志清 0；再次为 1 时从起始值重新开始。\n"
        "RAMP、HACKLE、TRIANGLE 合计最多 100 条（<a href=\"E0036.html\">E0036</a>）。",
        "", {62, 64}, {"LD X0", "RAMP 0 1000 D10 50 M0"}, "X0 接通后 D10 在 50 个扫描周期内从 0 升到 1000，然后 M0 置 1。");
    table["RAMP"].vecMistakes = {overCount(msgcode::TooManyWaveformInstructions, 100, {"LD X0", "RAMP 0 1000 D10 50 M0"})};
    table["HACKLE"] = g_fText(
        "锯齿波输出：与 RAMP 一样从起始值出发经 n 步到达终止值，到达后回到起始值重新开始，不断重复；每个锯齿的开始完成标志清 0。"
        "逻辑结果为 0 时停止，完成标志清 0。",
        "", {62, 64}, {"LD X0", "HACKLE 0 90 D10 4 M0"}, "X0 接通时 D10 依次为 0、30、60、90、0、30……");
    table["TRIANGLE"] = g_fText(
        "三角波输出：输出从起始值经 n 步升到终止值，再经 n 步降回起始值，不断重复；每完成一个周期（回到起始值）时完成标志为 1。"
        "逻辑结果为 0 时停止，完成标志清 0。",
        "", {62, 64}, {"LD X0", "TRIANGLE 0 90 D10 4 M0"}, "X0 接通时 D10 依次为 0、30、60、90、60、30、0……");

    table["TRD"] = g_fText(what("读时钟：把PLC的实时时钟读入从操作数开始的 7 个字：年、月、日、时、分、秒、星期（0 为星期日）。时钟也可以直接从 SD100～SD106 读。"),
                           "", {65}, {"LD SM0", "TRD D0"}, "每个扫描周期把时钟读到 D0～D6。");
    table["TWR"] = g_fText(what("写时钟：用从操作数开始的 7 个字（年、月、日、时、分、秒、星期）设置PLC的实时时钟，星期由日期自动确定。"
                                "年份须为 2000～2099，日期时间须有效，否则不设置并报告运行错误 76。常在前面加 EU，只写一次。"),
                           "SM193：设置失败时置 1。", {76}, {"LD X0", "EU", "TWR D10"}, "X0 接通时用 D10～D16 设置时钟。");
    table["TADD"] = g_fText(what("时间加法：时间1（操作数1，时、分、秒三个字）加时间2（操作数2），结果写入操作数3；超过 23:59:59 时从 0 点重新开始。"
                                 "时、分、秒超出范围时报告运行错误 64。"),
                            "SM180：结果为 0:00:00 时置 1。\nSM181：结果超过 24 小时（已减去 24 小时）时置 1。", {64, 65}, {"LD X0", "TADD D0 D10 D20"},
                            "23:59:30 加 0:00:45 得 0:00:15，SM181 = 1。");
    table["TSUB"] = g_fText(what("时间减法：时间1 减时间2，结果写入操作数3；不够减时加上 24 小时。时、分、秒超出范围时报告运行错误 64。"),
                            "SM180：结果为 0:00:00 时置 1。\nSM182：不够减（已加上 24 小时）时置 1。", {64, 65}, {"LD X0", "TSUB D0 D10 D20"},
                            "0:00:10 减 0:00:20 得 23:59:50，SM182 = 1。");
    table["HOUR"] = g_fText(
        "计时表：逻辑结果为 1 时累计时间，计时值（操作数2）占两个字：第一个字为小时数，第二个字为当前小时内的秒数；小时数达到设定的小时数（操作数1）时"
        "报警输出（操作数3）置 1（指令不会将它复位）。逻辑结果为 0 时停止累计、保持计时值。计时值放在断电保持区中即可累计设备的运行时间。\n"
        "HOUR 最多 256 条（<a href=\"E0075.html\">E0075</a>）。",
        "", {64}, {"LD X0", "HOUR 1000 D200 Y7"}, "X0 累计接通 1000 小时后 Y7 接通。");
    table["HOUR"].vecMistakes = {overCount(msgcode::TooManyHour, 256, {"LD X0", "HOUR 1000 D200 Y7"})};
    table["VRRD"] = g_fText(what("读电位器：读取PLC上模拟电位器（操作数1 为 0 或 1）的值写入操作数2。操作数1 必须是常数。"), "", {63},
                            {"LD SM0", "VRRD 0 D0"}, "D0 跟随第一个电位器的值。");
    table["EROMWR"] = g_fText(
        what("写 EROM：把从操作数1 开始的数据写入 EROM（断电后保存），操作数2 为写入的数量。EROM 区的 D 寄存器范围随机型而定"
             "（<a href=\"E1129.html\">E1129</a>、<a href=\"E1138.html\">E1138</a>）；写入次数有限，只在需要时执行（前面加 EU）。最多 16 条（<a href=\"E1130.html\">E1130</a>）。\n"),
        "", {}, {"LD X0", "EU", "EROMWR D7000 10"}, "X0 接通时把 D7000 起的 10 个字写入 EROM。");
    table["EROMWR"].vecMistakes = {g_fMistake(msgcode::EromAreaRange, {"LD X0", "EU", "EROMWR D100 10"}),
                                   g_fMistake(msgcode::OperandRange0To16, {"LD X0", "EU", "EROMWR D7000 17"}),
                                   overCount(msgcode::InstructionLimit, 16, {"LD X0", "EU", "EROMWR D7000 10"})};
    table["REF"] = g_fText(what(std::string("刷新输入输出：在扫描中途立即读入或输出从操作数1 开始的 n 个点（n 为操作数2，8～256 且为 8 的倍数）；起始元件的编号必须是 8 的倍数"
                                            "（<a href=\"E0076.html\">E0076</a>、<a href=\"E0061.html\">E0061</a>）。")),
                           "", {}, {"LD SM0", "REF X0 8"}, "立即刷新 X0～X7。");
    table["REF"].vecMistakes = {g_fMistake(msgcode::IndexNotMultipleOf8, {"LD SM0", "REF X4 8"}),
                                g_fMistake(msgcode::MultipleOf8To256, {"LD SM0", "REF X0 12"})};
    table["REFF"] = g_fText(what(std::string("设置输入滤波时间：把 X0～X17 的输入滤波时间改为操作数（ms，0～60 或 0～64，<a href=\"E0060.html\">E0060</a>）。")),
                            "", {}, {"LD SM1", "REFF 10"}, "开机时把输入滤波时间设为 10 ms。");
    table["REFF"].vecMistakes = {g_fMistake(msgcode::ReffRange, {"LD SM1", "REFF 65"})};

    table["HCNT"] = g_fText(
        std::string("高速计数器：逻辑结果为 1 时启动高速计数器（操作数1）并设定预置值（操作数2，32 位）。计数值达到预置值时计数器触点接通（加计数）或断开（减计数）；"
                    "带复位输入的计数器在复位输入接通时清 0。逻辑结果为 0 时停止计数，计数值保持。\n") +
            k_strCounter + "同一计数器只能用在一条 HCNT 中（<a href=\"E1134.html\">E1134</a>），与 SPD 或输入中断使用同一输入时报告 <a href=\"E0077.html\">E0077</a>。",
        "", {63, 65}, {"LD SM0", "HCNT C236 1000", "LD C236", "OUT Y0"}, "X0 上的脉冲计到 1000 时 Y0 得电。");
    table["HCNT"].vecMistakes = {
        g_fMistake(msgcode::HcntCounterShared, {"LD SM0", "HCNT C236 100", "LD X7", "HCNT C236 200"}),
        g_fMistake(msgcode::FastInputConflict, {"LD SM0", "SPD X0 1000 D10", "LD SM0", "HCNT C236 100"})};
    table["DHSCS"] = g_fText(
        std::string("高速计数器比较置位：逻辑结果为 1 时登记一条比较命令：高速计数器（操作数2）的计数值等于比较值（操作数1）时，立即把输出（操作数3，Y、M、S）置 1，"
                    "不受扫描周期影响。逻辑结果为 0 时撤销该命令。同时最多登记 6 条比较命令。\n") + k_strCounter,
        "", {63}, {"LD SM0", "HCNT C236 10000", "LD SM0", "DHSCS 500 C236 Y1"}, "C236 计到 500 时 Y1 立即置 1。");
    table["DHSCI"] = g_fText(
        std::string("高速计数器比较中断：高速计数器（操作数2）的计数值等于比较值（操作数1）时产生中断（操作数3 为中断事件号），执行对应的中断子程序。"
                    "需要 SM65 为 1 并用 EI 允许中断。\n") + k_strCounter,
        "", {63}, {"LD SM0", "HCNT C236 10000", "LD SM0", "DHSCI 500 C236 20"}, "C236 计到 500 时产生高速计数器 0 中断（事件 20）。");
    table["DHSCR"] = g_fText(
        std::string("高速计数器比较复位：高速计数器（操作数2）的计数值等于比较值（操作数1）时立即把输出（操作数3）复位；操作数3 也可以是该计数器本身"
                    "（必须与操作数2 相同，否则报告 <a href=\"E0025.html\">E0025</a>；QXNW 系列的机型不检查），此时复位计数器的触点。\n") + k_strCounter,
        "", {63}, {"LD SM0", "HCNT C236 10000", "LD SM0", "DHSCR 800 C236 Y1"}, "C236 计到 800 时 Y1 立即复位。");
    table["DHSCR"].vecMistakes = {
        g_fMistake(msgcode::CounterOperandsDiffer, {"LD SM0", "HCNT C236 10000", "LD SM0", "DHSCR 800 C236 C237"})};
    table["DHSCR"].vecMistakes.back().bNotOnQXNW = true;
    table["DHSZ"] = g_fText(
        std::string("高速计数器区间比较：把高速计数器（操作数3）的计数值与下限（操作数1）、上限（操作数2）比较，结果写入从操作数4 开始的三个位：低于下限、在区间内、"
                    "高于上限时分别只有第一、第二、第三位为 1。上限小于下限时报告运行错误 64。\n") + k_strCounter,
        "", {63, 64}, {"LD SM0", "HCNT C236 10000", "LD SM0", "DHSZ 100 200 C236 M10"}, "计数值在 100～200 之间时 M11 为 1。");
    table["DHST"] = g_fText(
        std::string("高速计数器表格比较：比较表（操作数1 起的 D 寄存器，每行 4 个字：比较值高字、低字、Y 编号、状态 0 或 1）共 n 行（操作数2，1～128）。"
                    "计数器（操作数3）到达当前行的比较值时，把该行的 Y 置为该行的状态并转到下一行，当前行号在 SD184；最后一行之后 SM185 置 1 并回到第一行。\n") + k_strCounter,
        "SM185：表格比较完一遍时置 1。", {64}, {"LD SM0", "HCNT C236 100000", "LD SM0", "DHST D100 3 C236"}, "按 D100～D111 中的三行依次控制输出。");
    table["DHSP"] = g_fText(
        std::string("高速计数器表格脉冲输出：与 DHST 相同地逐行比较（每行 4 个字：两个写入 SD180、SD181 的输出参数，比较值高字、低字），到达一行时把它的输出参数"
                    "写入 SD180、SD181；遇到前两个字为 0 的行时结束。\n") + k_strCounter,
        "", {64}, {"LD SM0", "HCNT C236 100000", "LD SM0", "DHSP D100 3 C236"}, "按 D100～D111 的表格随计数值改变输出参数。");
    table["SPD"] = g_fText(
        "脉冲测量（测速）：逻辑结果为 1 时统计输入（操作数1，X0～X7；QXNW 系列的机型为 X0～X17）在每个测量时间（操作数2，ms）内的脉冲数。"
        "结果占从操作数3 开始的三个字：第一个字为上一个测量时间内的脉冲数，第二个字为当前正在累计的脉冲数，第三个字为当前测量时间的剩余时间。"
        "逻辑结果为 0 时停止测量。\n"
        "仿真PLC只测量 X0～X5：操作数1 为其他输入时报告运行错误 65。\n"
        "同一输入只能用在一条 SPD 中（<a href=\"E1133.html\">E1133</a>），不能同时用于高速计数器（<a href=\"E0077.html\">E0077</a>）。",
        "", {63, 65}, {"LD SM0", "SPD X1 1000 D10"}, "D10 为 X1 每秒的脉冲数。");
    table["SPD"].vecMistakes = {
        g_fMistake(msgcode::SpdInputShared, {"LD SM0", "SPD X1 1000 D10", "LD X7", "SPD X1 500 D20"}),
        g_fMistake(msgcode::FastInputConflict, {"LD SM0", "HCNT C236 100", "LD SM0", "SPD X0 1000 D10"})};

    table["PLSY"] = g_fText(
        std::string("脉冲输出：逻辑结果为 1 时以频率（操作数1，1～100000 Hz）输出指定个数（操作数2）的脉冲到 Y0 或 Y1（操作数3），输出完后停止；"
                    "输出中改变频率时立即按新的频率输出。逻辑结果为 0 时停止输出。频率为 0 时不输出。\n") + k_strPulseOut,
        "", {64, 65}, {"LD X0", "PLSY 1000 2000 Y0"}, "X0 接通时 Y0 以 1 kHz 输出 2000 个脉冲（约 2 秒）。");
    table["PLSR"] = g_fText(
        std::string("带加减速的脉冲输出：以最高频率（操作数1，10～20000 Hz）输出指定个数（操作数2，不少于 110）的脉冲，加速和减速各分 10 级，加速时间由操作数3 给出"
                    "（ms，不大于 10000）。参数不相配时自动修正并在 SD20 中记入 64 或 77。\n") + k_strPulseOut,
        "", {64, 65, 77}, {"LD X0", "PLSR 5000 20000 500 Y0"}, "X0 接通时 Y0 用 0.5 秒加速到 5 kHz，共输出 20000 个脉冲后减速停止。");
    table["PWM"] = g_fText(
        std::string("脉宽调制：逻辑结果为 1 时在 Y0 或 Y1（操作数3）上输出周期为操作数2、脉宽为操作数1（都以 ms 为单位，0～32767，脉宽不大于周期）的脉冲串，"
                    "改变操作数时立即按新的值输出；逻辑结果为 0 时停止。参数不合规定时报告运行错误 64 并停止。\n") + k_strPulseOut,
        "", {64, 65}, {"LD X0", "PWM 100 500 Y1"}, "X0 接通时 Y1 每 500 ms 接通 100 ms。");
    table["PLS"] = g_fText(
        std::string("包络线脉冲输出：按包络表（操作数1 开始的 D 寄存器，每段 4 个字：频率高字、低字，脉冲数高字、低字）依次输出 n 段（操作数2，0～255）脉冲，"
                    "段与段之间的频率按 SD84～SD87 的加速设定平滑过渡。各段频率必须在基频（SD84）和最高频率（SD85、SD86）之间，否则报告运行错误 64。"
                    "包络表通常由“包络线向导”生成。\n") + k_strPulseOut,
        "", {64, 65}, {"LD X0", "PLS D100 3 Y0"}, "X0 接通时按 D100～D111 中的三段包络输出脉冲。");

    const std::string positioning =
        "定位指令控制伺服或步进驱动器：脉冲从操作数中的脉冲输出（Y0 或 Y1）输出，方向从方向输出给出。\n";
    table["ZRN"] = g_fText("原点回归：以回归速度（操作数1，10～100000 Hz）向原点方向运动，近点信号（操作数3）接通后减速到爬行速度（操作数2），"
                           "近点信号断开时停止，当前位置清 0。\n" + positioning,
                           "", {}, {"LD X0", "ZRN 5000 500 X3 Y0"}, "X0 接通时以 X3 为近点信号回原点。");
    table["DSZR"] = g_fText("带近点信号的原点回归：按近点输入（操作数1）和零点输入（操作数2，X0～X7）回到原点，脉冲从操作数3 输出，方向从操作数4 输出；"
                            "回归速度和爬行速度在特殊寄存器中设定。\n" + positioning,
                            "", {}, {"LD X0", "DSZR X3 X2 Y0 Y4"}, "X0 接通时按 X3、X2 回原点。");
    table["PLSV"] = g_fText("可变速脉冲输出：以操作数1 的频率（可带符号，正为正转、负为反转，绝对值 10～100000 Hz）持续输出脉冲，"
                            "方向由操作数3 给出；运行中改变操作数1 即改变速度，逻辑结果为 0 时停止。\n" + positioning,
                            "", {}, {"LD X0", "PLSV D0 Y0 Y4"}, "X0 接通时以 (D0,D1) 的频率持续输出。");
    table["DRVI"] = g_fText("相对定位：从当前位置移动操作数1 个脉冲（正负决定方向），输出频率为操作数2（10～100000 Hz）。\n" + positioning, "", {},
                            {"LD X0", "DRVI 10000 5000 Y0 Y4"}, "X0 接通时向正方向移动 10000 个脉冲。");
    table["DRVA"] = g_fText("绝对定位：移动到以原点为基准的位置操作数1（脉冲数），输出频率为操作数2（10～100000 Hz）。\n" + positioning, "", {},
                            {"LD X0", "DRVA 20000 5000 Y0 Y4"}, "X0 接通时移动到位置 20000。");
    table["ABS"] = g_fText("读绝对位置：从带绝对值编码器的伺服驱动器读出当前位置（操作数3，32 位）；操作数1 为伺服输出信号，操作数2 为读出用的控制输出。\n" + positioning,
                           "", {}, {"LD X0", "ABS X5 Y6 D100"}, "X0 接通时把伺服的绝对位置读入 (D100,D101)。");
    table["PLSB"] = g_fText("带加速的脉冲输出：从起始频率（操作数2）加速到运行频率（操作数3），加速时间为操作数4，共输出操作数1 个脉冲。\n" + positioning, "", {},
                            {"LD X0", "PLSB 10000 100 2000 200 Y0"}, "X0 接通时从 100 Hz 在 200 ms 内加速到 2 kHz，共输出 10000 个脉冲。");
    const std::string interpolation =
        "插补指令同时控制两个轴：参数块（操作数1 开始的 D 寄存器）给出终点坐标、速度等，X 轴、Y 轴的脉冲和方向分别从操作数2～5 输出，"
        "运动期间该组输出的忙标志为 1。通常由“定位向导”生成，只有带插补功能的机型有这些指令。";
    table["LIN"] = g_fText("直线插补：两轴从当前位置沿直线运动到参数块给出的终点。\n" + interpolation, "", {65},
                           {"LD X0", "LIN D100 Y0 Y4 Y1 Y5"}, "X0 接通时按 D100 起的参数走一段直线。");
    table["CW"] = g_fText("顺时针圆弧插补：两轴从当前位置沿顺时针圆弧运动到参数块给出的终点（圆心或半径也在参数块中）。\n" + interpolation, "", {65},
                          {"LD X0", "CW D100 Y0 Y4 Y1 Y5"}, "X0 接通时按 D100 起的参数走一段顺时针圆弧。");
    table["CCW"] = g_fText("逆时针圆弧插补：两轴从当前位置沿逆时针圆弧运动到参数块给出的终点。\n" + interpolation, "", {65},
                           {"LD X0", "CCW D100 Y0 Y4 Y1 Y5"}, "X0 接通时按 D100 起的参数走一段逆时针圆弧。");

    table["XMT"] = g_fText(what(std::string("自由口发送：从通讯口（操作数3）发送从操作数1 开始的数据，字节数为操作数2。端口须在系统块中设为自由口协议"
                                            "（<a href=\"E0063.html\">E0063</a>：端口不存在）；发送完成时产生发送完成中断。")),
                           "", {}, {"LD X0", "EU", "XMT D100 10 1"}, "X0 接通时从 COM1 发送 D100 起的 10 个字节。");
    table["XMT"].vecMistakes = {g_fMistake(msgcode::CommPortMissing, {"LD X0", "EU", "XMT D100 10 99"})};
    table["RCV"] = g_fText(what(std::string("自由口接收：从通讯口（操作数3）接收数据存入从操作数1 开始的元件，最多接收操作数2 个字节，起始、结束条件在系统块中设置；"
                                            "接收完成时产生接收完成中断。")),
                           "", {}, {"LD X0", "RCV D200 20 1"}, "从 COM1 接收最多 20 个字节存入 D200 起。");
    table["MODBUS"] = g_fText(what(std::string("Modbus 主站通讯：按命令表（操作数2 开始的 D 寄存器）读写从站的数据，端口为操作数1，完成时完成标志（操作数3）置 1。\n") +
                                   k_strComm + ""),
                              "", {}, {"LD X0", "MODBUS 1 D100 M0"}, "X0 接通时按 D100 起的命令表在 COM1 上通讯，完成后 M0 置 1。");
    table["MODLINK"] = g_fText(what(std::string("Modbus 链接通讯：按系统块“MODBUS便捷指令”中设定的链接表（操作数2）在端口（操作数1）上循环读写从站，完成标志为操作数3。\n") +
                                    k_strComm),
                               "", {}, {"LD SM0", "MODLINK 1 D100 M0"}, "按 D100 起的链接表在 COM1 上通讯。");
    table["MODRW"] = g_fText(what(std::string("Modbus 读写：在端口（操作数1）上向从站（操作数2）发送功能码（操作数3）、起始地址（操作数4）和数量（操作数5）的读写请求，"
                                              "数据在操作数6 开始的元件中。\n") + k_strComm),
                             "", {}, {"LD X0", "EU", "MODRW 1 1 3 0 10 D100"}, "X0 接通时从 1 号从站读 10 个保持寄存器到 D100 起。");
    for (const char* name : {"MODBUS", "MODLINK", "MODRW"}) addCommMistake(table[name]);
    const std::string can = "CAN 通讯指令使用 CAN 口（操作数1，须在系统块“CAN口设置”中设为自由口），每帧数据在 D 寄存器中，完成时完成标志置 1。"
                            "只有带 CAN 口的机型有这些指令；仿真PLC不能执行它们（<a href=\"E1151.html\">E1151</a>）。";
    table["CANXMT"] = g_fText(what("CAN 发送：把操作数2 开始的一帧（标识符、长度和数据）从 CAN 口发送出去，完成时操作数3 置 1。\n" + can), "", {},
                              {"LD X0", "EU", "CANXMT 0 D100 M0"}, "X0 接通时发送 D100 起的一帧。");
    table["CANRCV"] = g_fText(what("CAN 接收：从 CAN 口接收一帧存入操作数2 开始的 D 寄存器，收到时操作数3 置 1。\n" + can), "", {},
                              {"LD SM0", "CANRCV 0 D200 M1"}, "收到的帧存入 D200 起，M1 置 1。");
    table["CANMXMT"] = g_fText(what("CAN 多帧发送：依次发送帧表（操作数2 开始）中的 n 帧（操作数3）。\n" + can), "", {},
                               {"LD X0", "EU", "CANMXMT 0 D100 4"}, "X0 接通时发送 D100 起的四帧。");
    const std::string inverter = std::string(k_strInverter) + "\n" + k_strComm;
    table["VQFWD"] = g_fText(what("变频器正转运行。\n" + inverter), "", {}, {"LD X0", "EU", "VQFWD 1 1"}, "X0 接通时 1 号变频器正转。");
    table["VQREV"] = g_fText(what("变频器反转运行。\n" + inverter), "", {}, {"LD X0", "EU", "VQREV 1 1"}, "X0 接通时 1 号变频器反转。");
    table["VQDFWD"] = g_fText(what("变频器正转点动。\n" + inverter), "", {}, {"LD X0", "VQDFWD 1 1"}, "X0 接通时 1 号变频器正转点动。");
    table["VQDREV"] = g_fText(what("变频器反转点动。\n" + inverter), "", {}, {"LD X0", "VQDREV 1 1"}, "X0 接通时 1 号变频器反转点动。");
    table["VQSTOP"] = g_fText(what("变频器停止：操作数3 为停止方式（0～2，<a href=\"E1127.html\">E1127</a>）。\n" + inverter), "", {},
                              {"LD X1", "EU", "VQSTOP 1 1 0"}, "X1 接通时 1 号变频器停止。");
    table["VQFRQ"] = g_fText(what("设定变频器频率：操作数3 为运行频率。\n" + inverter), "", {}, {"LD X0", "VQFRQ 1 1 D0"},
                             "1 号变频器的频率跟随 D0。");
    table["VQWRT"] = g_fText(what("写变频器参数：把参数值（操作数4）写入变频器的参数地址（操作数3）。\n" + inverter), "", {},
                             {"LD X0", "EU", "VQWRT 1 1 16#2000 D10"}, "X0 接通时把 D10 写入参数 16#2000。");
    table["VQRDST"] = g_fText(what("读变频器状态：读出变频器的状态量（操作数3 为状态的种类，0～6，<a href=\"E1128.html\">E1128</a>）存入操作数4。\n" + inverter), "", {},
                              {"LD SM0", "VQRDST 1 1 0 D20"}, "把 1 号变频器的状态读入 D20。");
    table["VQRD"] = g_fText(what("读变频器参数：读出变频器参数地址（操作数3）的值存入操作数4。\n" + inverter), "", {},
                            {"LD X0", "EU", "VQRD 1 1 16#2000 D30"}, "X0 接通时读出参数 16#2000 到 D30。");
    for (const auto& [name, rest] : std::vector<std::pair<const char*, const char*>>{
             {"VQFWD", ""}, {"VQREV", ""}, {"VQDFWD", ""}, {"VQDREV", ""}, {"VQSTOP", "0"}, {"VQFRQ", "D0"},
             {"VQWRT", "16#2000 D10"}, {"VQRDST", "0 D20"}, {"VQRD", "16#2000 D30"}})
        addInverterMistakes(table[name], name, rest);
    table["VQSTOP"].vecMistakes.push_back(g_fMistake(msgcode::ZeroOneOrTwo, {"LD X1", "EU", "VQSTOP 1 1 3"}));
    table["VQRDST"].vecMistakes.push_back(g_fMistake(msgcode::OperandRange0To6, {"LD SM0", "VQRDST 1 1 7 D20"}));
}
