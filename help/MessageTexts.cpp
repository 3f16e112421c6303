#include "help/MessageTexts.h"

#include "defs/MessageCodes.h"
#include "model/StringTable.h"

namespace {

// Phrases several messages share.
const std::string k_strGoTo = "双击输出窗口中的信息转到出错的行，";
const std::string k_strOperandPage = "每条指令的操作数可用哪些元件和数值，见该指令的帮助页面（在指令上按 F1）。";
const std::string k_strConvert =
    "梯形图或顺序功能图编译前要转换为指令表，转换时检查网络的结构。双击信息转到出错的单元格或符号，按信息修改图形后重新编译。";
const std::string k_strSfc = "顺序功能图的连接规则：步与步之间必须隔着转移，转移之后接步、跳转或复位，选择分支从步分出、由转移汇合，并行分支从转移分出、汇合到转移。";

std::map<std::string, std::string> build()
{
    std::map<std::string, std::string> a;
    // ---- compile: lines and operands ----
    a[msgcode::WrongInstruction] = "这一行的指令名不是本PLC型号的指令，或者拼写有误，或者该指令不能用在这种程序中（例如由编译器生成的 SBR、FEND 等）。\n" + k_strGoTo + "对照指令树中的指令名改正；指令的写法见各指令的帮助页面。";
    a[msgcode::OperandCountWrong] = "指令后面的操作数个数与指令的定义不符（多了或少了）。\n" + k_strGoTo + "按指令的格式补全或删除操作数。操作数之间用空格分隔；字符串不要加引号（ASC 指令直接写字符）。";
    a[msgcode::InstructionLookupFailed] = "编译器在PLC型号的指令定义中找不到这条指令的信息，常见于从其他软件导入、保留为 MITSU 的指令，或型号定义不完整。\n把这些行改写为本PLC的指令；若所有程序都报告此错误，请检查PLC型号（“PLC”菜单的“更改PLC类型”）。";
    a[msgcode::OperandKindWrong] = "操作数的数据类型不合指令的要求，例如对字指令用了位元件，或对位指令用了字元件、实数常数。\n" + k_strGoTo + k_strOperandPage;
    a[msgcode::OperandAccessWrong] = "指令要写入这个操作数，但它是只读的系统元件：SM、SD 中由PLC自己写入的元件，如 SM0、SM1。\n"
                                     "换用可写的元件（Y、M、D 等）作为目标操作数。（输入 X 不能作为目标：写入 X 报告 E0064 或 E0004。）";
    a[msgcode::AddressOutOfRange] = "元件编号超出了PLC型号的元件范围，或 32 位操作数的第二个字超出范围（例如 32 位运算用了 D7999）。\n" + k_strGoTo + "改用范围内的编号；各元件的范围见指令帮助页面中的“各机型的元件范围”。";
    a[msgcode::RegisterLookupFailed] = "本PLC型号不支持这种操作数形式（元件、位串或变址的组合）。\n改用指令帮助页面中列出的可用元件。";
    a[msgcode::HexOverflow] = "十六进制常数（16#…）的位数太多：16 位操作数最多 4 位，32 位操作数最多 8 位。\n缩短常数或改用 32 位指令。";
    a[msgcode::IntegerOverflow] = "十进制常数超出范围：16 位操作数为 -32768～32767，32 位操作数为 -2147483648～2147483647。\n改小常数或改用 32 位指令（如 DMOV 代替 MOV）。";
    a[msgcode::OctalOverflow] = "八进制常数（8#…）超出范围。\n缩小常数或改用十进制、十六进制写法。";
    a[msgcode::BinaryOverflow] = "二进制常数（2#…）的位数太多：最多 32 位。\n缩短常数或改用十六进制写法。";
    a[msgcode::IndexAddressOutOfRange] = "变址寄存器的编号超出范围（Z0～Z15 之外）。\n改用 Z0～Z15，例如 D0Z1。";
    a[msgcode::NotIndexable] = "这个操作数不允许使用变址寄存器 Z。\n去掉变址，或先用 MOV 把数据送到中间寄存器。指令帮助页面的“变址”一列列出了可以变址的元件。";
    a[msgcode::BitGroupOverflow] = "位串 Kn 的 n 超出范围：n 为 1～8（K1X0 表示 X0～X3 四位）。\n改正 n；有些指令只接受 K4 或 K8（见该指令的帮助页面）。";
    a[msgcode::SymbolUndefined] = "操作数既不是元件、常数，也不是已定义的变量名，或者写法不完整（如“16#”后没有数字）。\n" + k_strGoTo + "检查拼写；变量名要先在全局变量表或局部变量表中定义。";
    a[msgcode::OperandWrong] = "指令的操作数组合无效，例如 POWER 的底数为 0 而指数不大于 0，或底数为负而指数不是整数。\n改正常数。";
    a[msgcode::CallArgumentCount] = "CALL 指令给出的参数个数与子程序局部变量表中定义的参数（IN、OUT、IN_OUT）个数不同。\n打开子程序，查看其局部变量表中的参数，按顺序在 CALL 后写出每个参数。";
    a[msgcode::CallArgumentType] = "CALL 指令的参数与子程序中对应参数的数据类型不符，例如把位元件传给 WORD 参数。\n按子程序局部变量表中的类型选用元件或常数。";
    a[msgcode::SubroutineUndefined] = "CALL 指令调用的子程序名不存在。\n检查子程序的名称（程序管理窗口中的名称），或先新建该子程序。";
    a[msgcode::RecursiveCall] = "子程序直接或间接地调用了自己（信息中列出调用链，如 A->B->A），PLC不支持递归调用。\n改变程序结构，去掉循环调用。";
    a[msgcode::NestingTooDeep] = "子程序的调用嵌套层数超过 6 层（主程序调用子程序 1，子程序 1 调用子程序 2……）。\n减少嵌套层数，把深层的子程序合并到上一层。";
    a[msgcode::CounterOperandsDiffer] = "DHSCR 的操作数3 是计数器时，必须与操作数2 是同一个高速计数器。\n把操作数3 改为操作数2 的计数器，或改用 Y、M、S 作为复位目标。";
    a[msgcode::LabelMissing] = "CJ 指令跳转的标号在同一程序单元中不存在（标号只在它所在的主程序或子程序中有效）。\n在要跳到的位置写 LBL 加该标号，或改正 CJ 的标号。";
    a[msgcode::LabelOutOfRange] = "跳转标号超出 0～127 的范围。\n改用 0～127 的标号。";
    a[msgcode::OperandRequired] = "CALL 指令后面缺少子程序名。\n在 CALL 后写出要调用的子程序名和参数。";
    a[msgcode::AddressNotOctal] = "X、Y 元件的编号是八进制的，不能含有数字 8 和 9（X10 表示第 9 个输入）。\n改正编号，例如 X8 应写作 X10。";
    a[msgcode::LocalVariableUndefined] = "“#名字”引用的局部变量在本程序的局部变量表中不存在。\n在局部变量表中添加该变量，或改正名字。";
    a[msgcode::TooManyEdgeInstructions] = "整个程序中 EU、ED 指令（梯形图中的上升沿、下降沿触点）的数目超过了限制。\n减少边沿指令，例如多个地方用同一个边沿时先把它输出到一个 M，再使用该 M。";
    a[msgcode::TooManyWaveformInstructions] = "RAMP、HACKLE、TRIANGLE 指令合计超过 100 条。\n减少波形指令的数目。";
    a[msgcode::DataBlockAddressRepeated] = "数据块中同一个 D 寄存器被赋值了两次。\n" + k_strGoTo + "删去重复的赋值。";
    a[msgcode::FileOpenFailed] = "程序文件打不开（已被删除、移走或损坏）。\n检查工程文件夹中的文件；可以从程序管理窗口中删除该程序再重新建立或导入。";
    a[msgcode::OperandRange0To7] = "操作数的取值范围为 0～7，例如 MC、MCR 的嵌套编号或 DSZR 的零点输入。\n改用 0～7 之间的值。";
    a[msgcode::HighSpeedCounterRange] = "高速计数器指令所用的计数器不在允许的范围内（一般为 C236～C255）。\n改用高速计数器 C236～C255。";
    a[msgcode::OperandRange900To999] = "操作数3 的元件编号须在 900～999 之间。\n改正操作数3 的编号。";
    a[msgcode::CounterRangeC0ToC199] = "CTU、CTR 只能使用 16 位计数器 C0～C199。\n改用 C0～C199；32 位计数用 DCNT（C200～C235）。";
    a[msgcode::ConstantRange1To128] = "表格的行数（操作数2）须为 1～128。\n改正行数。";
    a[msgcode::OperandRange1To100000] = "脉冲频率须为 1～100000 Hz。\n改正频率。";
    a[msgcode::OperandMustBePositive] = "操作数必须大于 0，例如波形指令的步数或表格的长度。\n改用正数。";
    a[msgcode::OperandRange10To20000] = "PLSR 的最高频率超出允许范围（10～40000 Hz，仿真PLC按 10～20000 Hz 执行）。\n改正频率。";
    a[msgcode::SecondBelow12] = "PLSR 的脉冲数（操作数2）不能小于 12。\n增大脉冲数。";
    a[msgcode::HighSpeedCounterOutsideC200ToC235] = "DCNT 只能使用 32 位计数器 C200～C235。\n改用 C200～C235；高速计数用 HCNT（C236～C255）。";
    a[msgcode::OperandMustExceedOne] = "PWM 的周期（操作数2）至少为 1。\n改正周期。";
    a[msgcode::OperandRange0To15] = "操作数的取值范围为 0～15，例如字的位指令的位号或 SEG、DECO 的源数据。\n改用 0～15。";
    a[msgcode::ReffRange] = "REFF 的滤波时间超出范围（信息中给出上限）。\n改用允许范围内的值。";
    a[msgcode::MultipleOf8To256] = "REF 刷新的点数须为 8～256 且是 8 的倍数。\n改正点数。";
    a[msgcode::OperandRange1To32767] = "操作数的取值范围为 1～32767。\n改正操作数。";
    a[msgcode::CommPortMissing] = "通讯指令所选的通讯口在本PLC上不存在。\n改用存在的端口（见系统块的“通讯口”页）。";
    a[msgcode::RegisterUnsupported] = "这个操作数不能使用该种元件，例如目标操作数用了常数，或定时器指令用了 D 作为定时器。\n" + k_strGoTo + k_strOperandPage;
    a[msgcode::UcodeDecompileFailed] = "上载的程序无法反编译为指令表：PLC中的程序已损坏，或不是本软件编译的程序。\n重新上载；若仍然失败，PLC中的程序无法恢复为工程。";
    a[msgcode::MainProgramEmpty] = "主程序是空的，没有任何指令。\n在主程序中至少写一条指令。";
    a[msgcode::LabelRepeated] = "同一程序单元中的跳转标号定义了两次。\n把其中一个 LBL 改用其他标号。";
    a[msgcode::OperandRange0To255] = "操作数的取值范围为 0～255，例如求和的个数、PLS 的段数或电位器编号。\n改正操作数。";
    a[msgcode::OperandMustNotBeNegative] = "操作数不能为负数，例如移位次数、字节数或 PWM 的脉宽。\n改用 0 或正数。";
    a[msgcode::BitGroupMustBe4] = "这条指令的操作数用位串时只能用 K4（16 位）。\n把位串改为 K4，如 K4M0。";
    a[msgcode::BitGroupSizesDiffer] = "两个操作数都用位串时，它们的 n 值必须相同。\n把两个位串改为相同的 Kn。";
    a[msgcode::BitGroupBothOrNeither] = "交换指令的两个操作数必须同时用位串，或者都不用。\n改成两个位串或两个字元件。";
    a[msgcode::DoubleWordPastD] = "数据块中一个 32 位值或实数的第二个寄存器超出了 D 寄存器的范围。\n改用较小的起始地址。";
    a[msgcode::TooManyHour] = "HOUR 指令超过 256 条。\n减少 HOUR 指令的数目。";
    a[msgcode::IndexNotMultipleOf8] = "REF 的起始元件编号必须是 8 的倍数（X0、X10、X20……）。\n改正起始元件。";
    a[msgcode::FastInputConflict] = "高速计数器、SPD 和输入中断使用了同一个输入点（信息中给出该输入），它们不能同时使用。\n为其中之一换用其他输入，或去掉冲突的指令或中断子程序。";
    a[msgcode::OperandRange0To127] = "CJ 的标号超出 0～127 的范围。\n改用 0～127 的标号。";
    a[msgcode::NotACallOutput] = "SM、SD 等系统元件不能作为 CALL 的输出参数。\n改用 M、D 等元件接收子程序的输出。";
    a[msgcode::CallArgumentAccess] = "CALL 参数所用元件的读写属性与子程序中参数的定义不符，例如把常数或只读元件传给 OUT 参数。\n输出参数（OUT、IN_OUT）要用可写的元件。";
    a[msgcode::DataBlockTooManyElements] = "数据块中定义的元件个数超过了PLC的数据块容量（信息中给出上限）。\n减少数据块中的数据。";
    a[msgcode::TooManyHighSpeedCounters] = "高速计数器类指令（DHSCS、DHSCR、DHSZ、DHST、DHSP、DHSCI）的数目超过了限制。\n减少这些指令的数目。";
    a[msgcode::BitGroupMustBe8] = "这条 32 位指令的操作数用位串时只能用 K8。\n把位串改为 K8，如 K8M0。";
    a[msgcode::ThirdBelowFourth] = "字移位指令的移位个数（操作数4）不能大于寄存器长度（操作数3）。\n改正两个操作数。";
    a[msgcode::FirstAboveSecond] = "PWM 的脉宽（操作数1）不能大于周期（操作数2）。\n改正脉宽或周期。";
    a[msgcode::FirstOneOrTwo] = "通讯指令的端口（第一个操作数）只能为 1 或 2。\n改正端口号，并在系统块中把该端口设为相应的协议。";
    a[msgcode::OperandRangeSigned16] = "操作数的取值范围为 -32767～32767（-32768 没有对应的正数）。\n改正常数。";
    a[msgcode::OperandRangeSigned32] = "操作数的取值范围为 -2147483647～2147483647。\n改正常数。";
    a[msgcode::DataBlockDecompileFailed] = "上载的数据块无法反编译：PLC中的数据块已损坏或格式不符。\n重新上载；数据块可以在工程中重新输入后下载。";
    a[msgcode::FirstOnlyOne] = "本PLC型号的 MODRW 只能使用端口 1。\n把第一个操作数改为 1。";
    a[msgcode::ProgramTooLarge] = "编译后的程序步数超过了PLC的程序容量。\n减少程序：合并重复的逻辑、用子程序代替重复的网络、去掉不用的程序。编译信息的最后一行给出程序的步数和容量。";
    a[msgcode::PouTableTooLarge] = "程序单元表（子程序、中断子程序及其参数的信息）超过了PLC允许的大小（信息中给出上限）。\n减少子程序或参数的数目。";
    a[msgcode::DataBlockSourceTooLarge] = "数据块的源程序超过了PLC允许的大小。\n减少数据块中的行。";
    a[msgcode::DataBlockTooLarge] = "编译后的数据块超过了PLC允许的大小。\n减少数据块中的数据。";
    a[msgcode::SystemBlockTooLarge] = "系统块超过了PLC允许的大小，或液晶屏画面的按键跳转到不存在的画面。\n减少系统块中的设置；检查液晶屏画面的按键设置。";
    a[msgcode::OperandRange10To200000] = "定位脉冲的频率须为 10～200000 Hz。\n改正频率。";
    a[msgcode::OperandRange1To200000] = "脉冲频率须为 1～200000 Hz。\n改正频率。";
    a[msgcode::LcdPasswordNotSet] = "液晶屏画面中的数据控件要求某一级密码，但“系统设定”中没有设置该级密码。\n在液晶屏的“系统设定”中设置该级密码，或修改控件的密码级别。";
    a[msgcode::LcdScreenFailed] = "液晶屏画面编译出错（信息中给出画面号）。\n打开该画面检查其控件的设置。";
    a[msgcode::LcdStartScreenMissing] = "液晶屏“系统设定”中的起始画面不存在。\n在“系统设定”中选择存在的画面。";
    a[msgcode::LcdDefaultScreenMissing] = "液晶屏“系统设定”中的默认画面不存在。\n在“系统设定”中选择存在的画面。";
    a[msgcode::LcdJumpScreenMissing] = "液晶屏画面的按键要跳转到一个不存在的画面（信息中给出画面和按键）。\n修改按键的跳转目标或新建该画面。";
    a[msgcode::LcdInvalidCharacter] = "液晶屏的文本中有液晶屏不能显示的字符。\n删去或替换这些字符。";
    a[msgcode::LcdTooLarge] = "液晶屏画面编译后超过 38912 字节。\n减少画面或画面中的控件、图片。";
    a[msgcode::TooManyCommInstructions] = "Modbus、变频器等通讯指令的总数超过限制（信息中给出上限）。\n减少通讯指令，或改用 MODLINK 按表格通讯。";
    a[msgcode::AscIllegalCharacter] = "ASC 指令的字符串中有不能转换的字符（只能用 ASCII 的可见字符）。\n删去汉字、空格等字符。";
    a[msgcode::OperandRangeTo247] = "变频器的站号超出范围（最大 247）。\n改正站号。";
    a[msgcode::ZeroOneOrTwo] = "VQSTOP 的停止方式只能为 0、1、2。\n改正操作数3。";
    a[msgcode::OperandRange0To6] = "VQRDST 的状态种类为 0～6。\n改正操作数3。";
    a[msgcode::EromAreaRange] = "EROMWR 的数据地址不在 EROM 区内（信息中给出起始地址，上限为 D7699）。\n改用 EROM 区内的 D 寄存器。";
    a[msgcode::InstructionLimit] = "这条指令的使用次数超过限制（信息中给出上限），例如 EROMWR 或 CAN 指令。\n减少该指令的数目。";
    a[msgcode::EncryptionUnsupported] = "该型号的PLC不支持程序的加密和解密。\n取消程序的加密，或换用支持加密的型号。";
    a[msgcode::SpdInputShared] = "有两条 SPD 指令使用了同一个输入。\n每个输入只用一条 SPD。";
    a[msgcode::HcntCounterShared] = "有两条 HCNT 指令使用了同一个高速计数器。\n每个高速计数器只用一条 HCNT；需要在不同条件下使用时，把条件合并到一条 HCNT 之前。";
    a[msgcode::OperandRange1To256] = "ITA、ATI 的字符数须为 1～256。\n改正操作数3。";
    a[msgcode::PulseRange100k] = "定位脉冲的频率须为 10～100000 Hz。\n改正频率。";
    a[msgcode::InterruptEventUnsupported] = "中断子程序的中断事件（信息中给出编号）本PLC型号不支持。\n在程序属性中为中断子程序选择本型号支持的中断事件。";
    a[msgcode::OperandRange0To16] = "EROMWR 写入的数量超出范围（0～16）。\n减少写入的数量。";
    a[msgcode::FirstTwoSumAbove7000] = "EROMWR 的数据地址加数量超出了 EROM 区。\n减小地址或数量。";
    a[msgcode::OperandRangeWrong] = "操作数超出范围：脉冲输出只能用 Y0、Y1（某些指令可到 Y7 或 Y13），SPD 的输入只能用 X0～X7，DHSCI 的中断号为 20～41，CAN 端口须存在。\n" + k_strOperandPage;
    a[msgcode::FourFSixHAbove900] = "位地址 F、H 形式的操作数用得太多（F 的个数乘 4 加 H 的个数乘 6 不能超过 900）。\n减少这类操作数。";
    a[msgcode::OperandRange2To8] = "操作数的取值范围为 2～8。\n改正操作数。";
    a[msgcode::FirstZeroOrOne] = "通讯指令的端口（第一个操作数）只能为允许的端口（0、1 或 2，视型号而定）。\n改正端口号。";
    a[msgcode::StringFormatWrong] = "字符串的引号没有配对，或字符串超过 32 个字节。\n补上结束的引号或缩短字符串。";
    a[msgcode::PulseRange200k] = "脉冲频率须为 10～200000 Hz。\n改正频率。";
    a[msgcode::OperandRange0To200] = "EROMWR 写入的数量超出范围（0～200）。\n减少写入的数量。";
    a[msgcode::NotAProgramFile] = "导入的文件不是程序库文件（文件头不符）。\n选择用“程序文件导出”生成的 .EXP 文件。";
    a[msgcode::ProgramFileDamaged] = "程序库文件已损坏或不完整（信息中给出出错的位置），没有导入任何内容。\n重新导出该程序，或换用完好的文件。";
    a[msgcode::CompilerOnlyInstruction] = "SBR、INTR、SRET、IRET、FEND、END 由编译器在程序单元的开头和结尾自动生成，不能写在程序中。\n删去这一行；要在中途返回或结束时用 CSRET、CIRET 或 CFEND。";
    a[msgcode::NotSimulated] = "仿真PLC不能执行这条指令（MODLINK 和 CAN 通讯指令），所以含有它的程序不能下载到仿真PLC。\n在仿真时去掉或暂时注释掉这些指令；程序在真实的PLC上可以正常运行。";
    a[msgcode::InterruptWithoutNumber] = "中断子程序没有指定中断事件，它不会被编译，也不会被执行。\n在程序管理窗口中打开该中断子程序的属性，选择中断事件。";
    a[msgcode::GlobalTableTooLarge] = "全局变量表超过了PLC允许的大小（信息中给出上限），不能下载到PLC。这是一条警告：它不计入错误数，"
                                      "下载文件照常生成，只是不含全局变量表，程序本身可以正常下载和运行。\n删去不用的变量或缩短注释。";

    // ---- conversion ----
    a[msgcode::ForNextUnmatched] = "FOR 与 NEXT 不配对，或 FOR～NEXT 之间有不配对的 MC、MCR。\n" + k_strConvert;
    a[msgcode::McMcrUnmatched] = "MC 与 MCR 不配对，或 MC～MCR 之间有不配对的 FOR、NEXT。\n" + k_strConvert;
    a[msgcode::NotOnLeftRail] = "这个元件（如线圈或某些指令盒）不能直接接在左母线上，前面需要触点或条件。\n在它前面加一个触点；需要一直执行时用 SM0。";
    a[msgcode::OpenCircuit] = "网络中有一处开路：该元件的一端没有连到任何东西，能流无法通过，例如触点与线圈之间缺少连线、分支没有接回。\n" + k_strConvert + "补上缺少的横线或竖线。";
    a[msgcode::ShortCircuit] = "网络中有一处短路：一条连线把触点的两端直接连在一起，或把分支直接连到左母线或输出，使触点失去作用。\n" + k_strConvert + "删去多余的连线。";
    a[msgcode::NetworkWithoutOutput] = "网络中没有输出元件（线圈或指令盒），只有触点。\n为网络加上输出，或删去不用的触点。";
    a[msgcode::Backflow] = "网络中存在回流：能流可以从右向左倒流（常见于竖线在两个输出之间构成的桥路）。\n调整连线，使每条能流路径都从左到右。";
    a[msgcode::NetworkTooComplex] = "网络太复杂，无法转换为指令表（分支嵌套过多）。\n把网络拆成几个较简单的网络，或用中间继电器 M 分段。";
    a[msgcode::OneInitialStep] = "一个顺序功能图网络中有两个初始步。\n每个网络只用一个初始步；另一个顺序要单独成为一个网络。\n" + k_strSfc;
    a[msgcode::TransitionWithoutStep] = "转移符前面没有步。\n在转移前加一个步。\n" + k_strSfc;
    a[msgcode::NetworkOffLeftRail] = "该元件所在的网络没有连到左母线。\n把网络的第一个元件接到左母线。";
    a[msgcode::InputStackFull] = "输入逻辑栈（块的嵌套）超过 8 层。\n简化网络，减少串并联块的嵌套。";
    a[msgcode::MpsWithoutLd] = "MPS 之前缺少 LD（没有可保存的逻辑结果）。\n在 MPS 前写出条件。";
    a[msgcode::OutputStackFull] = "输出分支的栈（MPS 嵌套）超过 8 层。\n减少输出分支的嵌套，或拆分网络。";
    a[msgcode::MrdWithoutMps] = "MRD 之前没有对应的 MPS。\n在分支开始处加 MPS。";
    a[msgcode::MppWithoutMps] = "MPP 之前没有对应的 MPS。\n在分支开始处加 MPS。";
    a[msgcode::BlockWithoutInput] = "ANB 或 ORB 之前缺少两个块的输入指令（栈中只有一个结果）。\n检查 ANB、ORB 前的 LD 指令。";
    a[msgcode::NotAfterStep] = "该元件不能直接接在步进触点（STL）后面。\n在步的内置梯形图中按规则排列元件。";
    a[msgcode::NoPowerFlowPoint] = "该指令前面缺少能流（没有条件）。\n在指令前加 LD 条件。";
    a[msgcode::OrAfterOutput] = "输出之后不能再接 OR、ORB（输出之后不能再并联条件）。\n把并联的条件移到输出之前。";
    a[msgcode::LadderAfterChartTarget] = "跳转、转移和复位之后不能再接内置梯形图。\n把梯形图放到步或转移的内置梯形图中。";
    a[msgcode::McLabelRepeated] = "MC 使用了一个已经打开（尚未用 MCR 结束）的嵌套编号。\n嵌套的 MC 用不同的编号，按相反的顺序用 MCR 结束。";
    a[msgcode::ForNestingTooDeep] = "FOR 循环嵌套超过 8 层。\n减少循环嵌套。";
    a[msgcode::OutputWithoutLd] = "OUT 或应用指令前面缺少 LD（没有条件）。\n在输出前加条件；需要一直执行时用 LD SM0。";
    a[msgcode::McrWithoutMc] = "MCR 没有对应的 MC。\n删去多余的 MCR，或补上 MC。";
    a[msgcode::McrLabelMismatch] = "MCR 的编号与最近打开的 MC 的编号不同。\n嵌套的 MC、MCR 按“后开先关”的顺序使用相同的编号。";
    a[msgcode::TransitionTooComplex] = "转移条件太复杂（一个分支中有多个 TRANS），无法转换。\n每个转移只用一个 TRANS，把复杂的条件先用 M 综合起来。";
    a[msgcode::TransitionEmpty] = "转移没有条件（内置梯形图为空）。\n双击转移符输入它的条件，以 TRANS 结束。";
    a[msgcode::LadderBlockNameRepeated] = "两个梯形图块用了相同的名称。\n为梯形图块起不同的名称。";
    a[msgcode::ChartTooManyRows] = "转换后的顺序功能图将超过最大行数（信息中给出）。\n把程序拆分成几个程序单元。";
    a[msgcode::TooManyParallelBranches] = "一个并行汇合的分支超过 16 个。\n减少并行分支。\n" + k_strSfc;
    a[msgcode::EdgeInParallel] = "INV、EU 和 ED 不能用在并联的支路上。\n把它们放在串联的位置上，需要时先把结果输出到 M 再使用。";
    a[msgcode::NetworkWithoutOutputInstruction] = "网络中有一条路径没有输出指令。\n为每条路径加上输出，或删去多余的分支。";
    a[msgcode::JumpOrResetWithLadder] = "跳转符和复位符不能带有内置梯形图。\n把这些梯形图移到转移或步中。";
    a[msgcode::ElementMisplaced] = "元件的位置不对，例如步进触点后串联了不允许的元件。\n按步进梯形图的规则重新排列。";
    a[msgcode::RetWithoutChart] = "RET 之前没有顺序功能图网络（没有 STL）。\n删去多余的 RET。";
    a[msgcode::MustTouchLeftRail] = "该元件（如 RET）必须直接接在左母线上。\n把它移到网络的开头。";
    a[msgcode::LadderBlockInsideChart] = "普通梯形图块不能放在一个顺序功能图网络的中间。\n把普通梯形图移到 RET 之后或网络之前。";
    a[msgcode::StepCoilInParallel] = "步进触点（STL）不能与其他元件并联。\n让 STL 单独接在左母线上。";
    a[msgcode::TransitionInStepLadder] = "转移指令的条件不能出现在步的内置梯形图中。\n把转移条件放到转移符的内置梯形图中。";
    a[msgcode::LadderTooManyColumns] = "转换后的梯形图网络将超过最大列数（信息中给出）。\n把网络拆成几个网络，或用中间继电器分段。";
    a[msgcode::NetworkTooManyColumns] = "网络超过了最大列数（信息中给出）。\n缩短网络，把部分条件移到另一网络。";
    a[msgcode::MergeStepRepeated] = "并行汇合的几个分支使用了同一个步。\n每个分支用不同的步。";
    a[msgcode::NotInStep] = "该元件（如 MC、MCR、CFEND、另一个步或 TRANS）不能用在步的内置梯形图中。\n把它移到步之外。";
    a[msgcode::NotInTransition] = "转移的内置梯形图中只能有条件和 TRANS，不能有其他线圈或指令盒。\n把输出移到步的内置梯形图中。";
    a[msgcode::NotInLadderBlock] = "普通梯形图块中不能使用 TRANS 或步。\n把这些元件移到顺序功能图中。";
    a[msgcode::ChartWithoutRet] = "顺序功能图网络（步进梯形图）没有以 RET 结束。\n在最后一个步之后加 RET。";
    a[msgcode::ForMcWithOutputs] = "FOR 或 MC 所在的网络中不能有其他输出元件或应用指令。\nFOR、MC 单独成为一个网络。";
    a[msgcode::StepRepeated] = "同一个步（S 元件）在顺序功能图中用了两次。\n为每个步使用不同的 S 编号。";
    a[msgcode::PlainStepStartsChart] = "顺序功能图网络必须以初始步开始，不能以普通步开始。\n在网络开头放一个初始步。";
    a[msgcode::TransitionNeedsStep] = "转移符前面必须接步。\n" + k_strSfc;
    a[msgcode::JumpNeedsTransition] = "跳转符前面必须接转移符。\n" + k_strSfc;
    a[msgcode::ResetWithoutTransition] = "复位符前面必须接转移符。\n" + k_strSfc;
    a[msgcode::CjIntoLoop] = "CJ 不能从循环外跳进 FOR～NEXT 循环内。\n把标号移到循环外，或把 CJ 移到循环内。";
    a[msgcode::SelectionMergeAfterStep] = "步后面不能接选择汇合（选择分支要由转移汇合）。\n" + k_strSfc;
    a[msgcode::ParallelBranchAfterStep] = "步后面不能接并行分支（并行分支要从转移分出）。\n" + k_strSfc;
    a[msgcode::SelectionBranchAfterTransition] = "转移后面不能接选择分支（选择分支要从步分出）。\n" + k_strSfc;
    a[msgcode::ParallelMergeAfterTransition] = "转移后面不能接并行汇合（并行汇合要接在步之后、转移之前）。\n" + k_strSfc;
    a[msgcode::SelectionBranchBeforeStep] = "步前面不能接选择分支。\n" + k_strSfc;
    a[msgcode::SelectionMergeBeforeTransition] = "转移前面不能接选择汇合。\n" + k_strSfc;
    a[msgcode::ParallelBranchBeforeTransition] = "转移前面不能接并行分支。\n" + k_strSfc;
    a[msgcode::ParallelMergeBeforeStep] = "步前面不能接并行汇合。\n" + k_strSfc;
    a[msgcode::ChartLinkWrong] = "顺序功能图的连接有误（汇合的来源不一致）。\n检查分支与汇合的连线。\n" + k_strSfc;
    a[msgcode::StepsLinked] = "两个步直接相连，中间没有转移。\n在两个步之间加转移。\n" + k_strSfc;
    a[msgcode::LadderBlockLinked] = "梯形图块不能与其他顺序功能图元件相连。\n让梯形图块单独放置。";
    a[msgcode::StepLinksToJump] = "步不能直接连接跳转符（跳转要接在转移之后）。\n在步与跳转之间加转移。";
    a[msgcode::ResetAfterNonTransition] = "复位符前面必须接转移符。\n" + k_strSfc;
    a[msgcode::InitialStepNotFirst] = "初始步只能作为顺序功能图网络的开始，上面不能再接其他元件。\n把初始步移到网络的开头，循环回来用跳转符。";
    a[msgcode::TransitionNeedsTarget] = "转移符后面必须接步、跳转符或复位符。\n" + k_strSfc;
    a[msgcode::LadderBlockNamedAsElement] = "普通梯形图块或转移不能使用步的地址（S 元件）或变量名作为名称。\n改为普通的名称。";
    a[msgcode::ElementAddressOutOfRange] = "步的编号超出了该类步允许的范围（初始步一般为 S0～S19）。\n改用允许范围内的编号。";
    a[msgcode::UnhandledLine] = "图中有无法处理的连接线（一处连线同时连着上下多个元件）。\n重新画这段连线。";
    a[msgcode::CrossedLinks] = "顺序功能图中出现交叉的连接，无法转换。\n调整元件的位置，避免连线交叉。";
    a[msgcode::MainProgramOnly] = "这条指令只能用在主程序中（不能用在子程序、中断子程序或梯形图块的内置梯形图中），例如 STL、RET。\n把它移到主程序中。";
    a[msgcode::SubroutineOnly] = "这条指令只能用在子程序中，例如 CSRET。\n把它移到子程序中。";
    a[msgcode::InterruptOnly] = "这条指令只能用在中断子程序中，例如 CIRET。\n把它移到中断子程序中。";
    a[msgcode::ChartTooComplex] = "生成的顺序功能图网络过于复杂，无法显示。\n拆分程序后再转换。";
    a[msgcode::NotInTransitionLadder] = "这条指令不能用在转移符的内置梯形图中（转移中只能有条件和 TRANS）。\n把它移到步的内置梯形图中。";
    a[msgcode::CallInInterrupt] = "CALL 不能用在中断子程序中。\n把调用移到主程序或子程序中，或把子程序的内容直接写入中断子程序。";
    a[msgcode::TransitionLadderOnly] = "这条指令（TRANS）只能用在转移符的内置梯形图中。\n在转移中使用它。";
    a[msgcode::CjOutOfStep] = "步内的 CJ 不能跳到该步之外。\n把标号移到同一步内，或改用转移。";
    a[msgcode::CjLabelMissing] = "CJ 的标号不存在，或标号在步内。\n补上标号，或把标号移出步。";
    a[msgcode::NotOnInnerLeftRail] = "该指令（如 TRANS）不能直接接在内置梯形图的左母线上，前面需要条件。\n在它前面加上转移条件。";

    // ---- communication and simulation ----
    a[msgcode::CommDone] = "通讯命令执行成功（信息中给出命令的名称，写入、强制时还给出元件）。这是一条提示，不需要处理。";
    a[msgcode::CommFailed] = "PLC拒绝或没有正确执行这条命令（信息中给出命令和元件）。\n检查PLC是否处于允许该操作的状态（例如下载前先停止运行）、元件是否存在，以及PLC型号是否与工程一致；然后重试。";
    a[msgcode::CommTimedOut] = "PLC在规定的时间内没有应答。\n检查通讯电缆和PLC的电源，核对“通信”菜单“串口配置”中的端口、波特率和协议是否与PLC一致；等待中的命令可以取消。";
    a[msgcode::PortCannotOpen] = "串口打不开：端口不存在或被其他程序占用。\n关闭占用该串口的程序，或在“通信”菜单的“串口配置”中选择其他端口。";
    a[msgcode::FilesDiffer] = "计算机中的程序与PLC中的程序不一致，不能监控或在线修改。\n先把工程编译并下载到PLC，或上载PLC中的程序。";
    a[msgcode::SimConnected] = "已连接到仿真PLC。这是一条提示：之后的下载、运行、监控都对仿真PLC进行。";
    a[msgcode::SimConnectFailed] = "连接仿真PLC失败：仿真程序没有启动或没有应答。\n再次选择“PLC”菜单的“工作在仿真状态”；若仍然失败，检查仿真端口是否被防火墙或其他程序占用。";
    a[msgcode::SimDisconnected] = "与仿真PLC的连接已断开（仿真程序已退出）。\n需要时重新选择“工作在仿真状态”。";
    a[msgcode::GprsConnected] = "GPRS 远端模块已连接。这是一条提示。";
    a[msgcode::GprsDisconnected] = "GPRS 远端模块的连接已断开。\n检查模块的信号和供电，等待模块重新连接。";
    a[msgcode::SimLeft] = "已退出仿真状态。这是一条提示：之后的在线命令对实际的PLC进行。";
    a[msgcode::PlcNoAnswer] = "PLC没有应答，监控或监控表中显示的数值已经不是当前值。\n检查连接；连接恢复后监控会自动继续（见 W2015）。";
    a[msgcode::PlcAnswersAgain] = "PLC恢复了应答，监控继续进行。这是一条提示。";
    a[msgcode::SimPortTaken] = "设定的仿真端口已被其他程序占用，仿真PLC改用了另一个空闲的端口。这是一条提示，不需要处理；两个 Tarvik 同时仿真时会出现这种情况。";
    a[msgcode::OperationCancelled] = "等待PLC应答时在忙碌提示框中按了“取消”，或在传送进度框中取消了传送：命令没有执行完。\n下载被取消时PLC中的程序已不完整，提示框会列出已完成和未完成的部分，请重新下载；其他命令可以直接再执行一次。";
    return a;
}

// The codes of the catalogue that nothing in Tarvik reports, with what the
// user meets instead.
std::map<std::string, std::string> buildUnraised()
{
    // The local variable pane's refusal of a 17th parameter.
    constexpr unsigned k_nTooManyParameters = 62295;
    std::string tooMany = g_fLoadString(k_nTooManyParameters);
    tooMany.erase(0, tooMany.find_first_not_of(' '));

    std::map<std::string, std::string> a;
    a["E0000"] = "编译器遇到无法归类的错误时报告这条信息；Tarvik 的编译为每种错误报告它自己的代码，不报告这条信息。";
    a["E0020"] = "子程序的参数定义无效。局部变量表只接受有效的参数定义（IN、OUT、IN_OUT 加数据类型），所以不会出现这条信息。";
    a["E0021"] = "子程序的 IN、OUT、IN_OUT 参数最多 16 个。局部变量表不接受第 17 个参数：把变量改为 IN、OUT 或 IN_OUT 时提示“" + tooMany +
                 "”，该变量保持原来的类型，所以编译不会遇到参数过多的子程序。\n减少参数，或改用全局元件传递数据。";
    a["E0022"] = "子程序的个数超过限制。编译不检查子程序的个数，不报告这条信息。";
    a["E0028"] = "同一程序单元中的跳转标号定义两次时，编译报告 E0067，不报告这条信息。\n把其中一个 LBL 改用其他标号，并相应修改 CJ。";
    a["E0042"] = "操作数的值超出范围时，编译报告说明该范围的代码（例如 E0040、E0055、E0068、E1140），不报告这条通用的信息。\n" + k_strOperandPage;
    a["E0048"] = a["E0042"];
    a["E0056"] = "指令的使用次数超过限制时，编译报告说明该限制的代码（例如 E0035、E0036、E0075、E0082、E1123、E1130），不报告这条通用的信息。";
    a["E1131"] = a["E0056"];
    a["E1147"] = "梯形图或顺序功能图不能转换为指令表时，编译报告说明原因的转换信息（E1000～E1122 中的代码），不报告这条通用的信息。";
    a["E1052"] = "梯形图网络不能转换为指令表时，编译报告说明原因的代码（例如 E1003 开路、E1048 取反或边沿并联），不报告这条通用的信息。";
    a["E1079"] = "顺序功能图网络不能转换时，编译报告说明原因的代码（例如 E1086、E1103），不报告这条通用的信息。\n" + k_strSfc;
    a["E1090"] = "FOR 与 NEXT 不配对时，编译报告 E1000，不报告这条信息。\n为每个 FOR 加上 NEXT。";
    a["E1116"] = "只能用在主程序中的指令写在子程序中时，编译报告 E1112，不报告这条信息。\n把它移到主程序中。";
    a["W2005"] = "PLC拒绝密码时报告这条信息；Tarvik 的在线命令不报告它。\n输入正确的下载、上载或监控密码。";
    return a;
}

} // namespace

const std::map<std::string, std::string>& g_fMessageAdvice()
{
    static const std::map<std::string, std::string> advice = build();
    return advice;
}

const std::map<std::string, std::string>& g_fUnraisedMessageAdvice()
{
    static const std::map<std::string, std::string> advice = buildUnraised();
    return advice;
}
