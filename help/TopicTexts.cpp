#include "help/TopicTexts.h"

#include "help/HelpContexts.h"

#include "model/StringIds.h"
#include "model/StringTable.h"

#include <algorithm>

namespace {

using help::g_fResourceContext;

// The resource ids of the document templates (their windows ask for these topics).
constexpr int k_nLadderTemplate = 130;
constexpr int k_nSfcTemplate = 181;
constexpr int k_nILTemplate = 182;
constexpr int k_nDataBlockTemplate = 183;
constexpr int k_nGlobalTableTemplate = 184;
constexpr int k_nReferenceTemplate = 185;
constexpr int k_nMonitorTemplate = 186;
constexpr int k_nLcdTemplate = 418;

// The system block's page: which pages the sheet offers on which models, by
// their captions as the sheet shows them.
std::string systemBlockBody()
{
    auto page = [](unsigned id) { return "“" + g_fLoadString(id) + "”"; };
    auto pages = [&](std::initializer_list<unsigned> ids) {
        std::string list;
        for (unsigned id : ids) list += (list.empty() ? "" : "、") + page(id);
        return list;
    };
    return "<p>系统块保存PLC本身的设置，随程序一起下载。在程序管理窗口中双击“系统块”下的项目打开“" + g_fLoadString(62187) +
           "”对话框；在对话框中按 F1 打开本页。</p>\n"
           "<p>对话框只列出工程的PLC型号支持的页面：</p>\n<ul>\n"
           "<li>每种型号都有 " + pages({k_nIdsPageOutputTable, k_nIdsPageSetTime, k_nIdsPageCommPorts}) + "；</li>\n"
           "<li>" + pages({k_nIdsPageSaveArea, k_nIdsPageInputFilter, k_nIdsPageInputPoint, k_nIdsPageAdvanced,
                           k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageIntPriority, k_nIdsPageCommModules,
                           k_nIdsPageInverters}) +
           " 只在型号支持该功能时出现（型号的定义中给出）；</li>\n"
           "<li>" + page(k_nIdsPageCanPorts) + " 只在有 CAN 口的型号出现，" + pages({k_nIdsPageTerminalIn, k_nIdsPageTerminalOut}) +
           " 只在 QXNW 系列出现，" + page(k_nIdsPageBuiltInAnalog) + " 只在主模块带模拟量和温度通道的型号出现。</li>\n</ul>\n"
           "<p>通讯口页设置自由口、Modbus、QXbus 协议，CAN 口页设置自由口、J1939、CANopen；特殊模块配置页设置模拟量、温度、称重等扩展模块的通道。"
           "按“确定”时检查全部页面，有错误时停留在出错的页面上，不保存任何一页。</p>";
}

} // namespace

const std::vector<structHelpTopic>& g_fHelpTopics()
{
    static const std::vector<structHelpTopic> topics = {
        {"project.html", "工程", 1, {"工程", "新建工程", "程序属性", "程序文件导出", "程序文件导入", "程序密码"}, {},
         R"(<p>一个工程对应一台PLC：它保存PLC型号、全部程序（主程序、子程序、中断子程序）、全局变量表、数据块、系统块、监控表以及带液晶屏机型的画面。工程文件的扩展名为 .tvp，工程的其他文件放在同一文件夹中，编译结果在其中的 Release 文件夹。</p>
<ul>
<li><b>新建、打开、保存：</b>“文件”菜单的“新建工程”“打开工程”“保存工程”“工程另存为”；最近使用的四个工程列在“文件”菜单底部。保存时先写入临时文件再替换，保存失败不会留下半个文件。</li>
<li><b>程序：</b>在左侧“程序管理”窗口中右击程序文件夹可以新建、删除、重命名程序或设置其属性（名称、作者、说明、中断子程序的中断事件）。双击程序在它的编辑器中打开。</li>
<li><b>PLC型号：</b>“PLC”菜单的“更改PLC类型”。新型号不支持的指令和元件在下次编译时报告。</li>
<li><b>程序导出、导入：</b>“文件”菜单的“程序文件导出”“程序文件导入”把单个程序存为或读入程序库文件（.EXP）；加密的程序在库文件中仍是加密的。</li>
<li><b>密码：</b>“PLC”菜单的“设置工程密码”保护工程的打开；程序的属性中可以为单个程序加密。</li>
</ul>)"},
        {"editor-ladder.html", "梯形图编辑器", 1, {"梯形图", "梯形图编辑器"}, {g_fResourceContext(k_nLadderTemplate)},
         R"(<p>梯形图（LD）程序在梯形图编辑器中编辑：左母线、触点、线圈、指令盒和比较触点按行、列排列在网格中，每个网络从左母线开始，以线圈或指令盒结束。</p>
<ul>
<li><b>输入元件：</b>在光标处直接键入指令，例如“LD X0”“OUT Y0”“MOV D0 D10”，按回车确认；也可以用“梯形图”工具栏的触点、线圈、指令盒按钮，或从右侧“指令树”把指令拖到网格中（双击插入到光标处）。</li>
<li><b>连线：</b>工具栏的横线、竖线按钮画出并联分支；Insert 键切换插入和改写。</li>
<li><b>编辑：</b>剪切、复制、粘贴以矩形区域为单位；撤消和恢复（Ctrl+Z、Ctrl+Y）最多 1000 步；“编辑”菜单的查找、替换、转至（行号）。键入“/”在光标行插入<a href="ladder-comment.html">块注释</a>。</li>
<li><b>显示：</b>“查看”菜单切换符号编址（显示变量名或地址）、元件注释行数和显示比例。</li>
<li><b>监控：</b>监控时接通的触点、得电的线圈和指令盒中的数值直接画在图中；右键菜单可强制、写入元件或把元件加入监控表。</li>
<li><b>帮助：</b>把光标放在元件上按 F1，打开该指令的说明（上升沿、下降沿和取反分别是 EU、ED 和 INV）。</li>
</ul>
<p>编译时梯形图先转换为指令表；网络开路、短路、回流等错误以 E1000～E1122 报告在出错的单元格上，双击信息即可转到该处。“查看”菜单可以把程序转换为指令表或顺序功能图。</p>)"},
        {"ladder-comment.html", "块注释", 2, {"块注释"}, {help::k_nBlockCommentContext},
         R"(<p>块注释是梯形图中独占一行的说明文字，用来给后面的网络分段、命名。它不参与编译，转换为指令表时成为以“//”开头的注释行。</p>
<ul>
<li><b>插入：</b>在梯形图的空行上键入“/”，在“块注释”对话框中输入文字（最多 128 个字符），按“确定”。</li>
<li><b>修改：</b>双击块注释或在其上按回车，再次打开对话框。</li>
<li><b>删除：</b>选中块注释所在行后按 Delete。</li>
</ul>
<p>块注释所在行不能放置其他元件；在其上放置元件时编辑器会提示。</p>)"},
        {"ladder-wizard.html", "应用指令输入对话框", 2, {"应用指令向导", "指令输入"}, {help::k_nInstructionWizardContext},
         R"(<p>在梯形图中输入应用指令（指令盒）时可以使用带操作数行的对话框：先在“指令类别”中选择指令组，再在“指令名称”中选择指令，对话框为每个操作数列出一行，选择元件种类并填写地址、位串的 n 值和变址寄存器。</p>
<p>“指令描述”显示所选指令的简短说明；按 F1 或“?”按钮打开该指令的帮助页面。按“确定”时，组成的指令行由编译器检查，检查通过后放到光标处；不通过时对话框保持打开并说明原因。</p>)"},
        {"editor-il.html", "指令表编辑器", 1, {"指令表", "指令表编辑器", "IL"}, {g_fResourceContext(k_nILTemplate)},
         R"(<p>指令表（IL）程序每行一条指令：指令名后接操作数，以空格或制表符分隔，“//”之后是注释。例如：</p>
<pre>LD X0        // 启动按钮
OUT Y0</pre>
<ul>
<li><b>检查：</b>光标离开一行时，编译器检查该行并把它改写为标准形式；有错误的行在左侧标出，错误说明显示在提示中。</li>
<li><b>输入：</b>从指令树拖入或双击指令即可插入指令名；指令名和元件以不同颜色显示。</li>
<li><b>编辑：</b>书签（“编辑”菜单和书签工具栏）、查找、替换、转至行号、工程内查找和替换；打印到打印机或 PDF。</li>
<li><b>监控：</b>监控时每行右侧显示该行元件的当前值。</li>
<li><b>帮助：</b>按 F1 打开光标所在行第一个词（指令名）的说明；空行上按 F1 打开本页。</li>
</ul>)"},
        {"editor-sfc.html", "顺序功能图编辑器", 1, {"顺序功能图", "SFC", "顺序功能图编辑器"}, {g_fResourceContext(k_nSfcTemplate)},
         R"(<p>顺序功能图（SFC）把程序画成步和转移：每个步（S 元件）带有它的内置梯形图（该步有效时执行的输出），每个转移带有转移条件（内置梯形图，以 TRANS 结束）。一个网络从<a href="sfc-initial-step-symbol.html">初始步</a>开始。</p>
<ul>
<li><b>插入：</b>“顺序功能图”工具栏或指令树中的初始步、普通步、梯形图块、转移、跳转和复位符号，以及选择分支、并行分支和汇合线。</li>
<li><b>内置梯形图：</b>双击步、转移或梯形图块，在单独的梯形图窗口中编辑它的内置梯形图。</li>
<li><b>编辑：</b>拖动鼠标选择区域，剪切、复制、粘贴，撤消和恢复最多 1000 步；双击元件修改其地址。</li>
<li><b>监控：</b>监控时显示各步的状态，右键菜单可写入、强制步。</li>
</ul>
<p>编译时顺序功能图转换为指令表中的步进梯形图（STL、SET、RET）；结构错误以 E1008～E1122 报告在出错的符号上。</p>)"},
        {"editor-datablock.html", "数据块", 1, {"数据块"}, {g_fResourceContext(k_nDataBlockTemplate)},
         R"(<p>数据块为 D 寄存器设定下载时写入的初值，每行一个起始地址和若干个值，例如：</p>
<pre>D0 100 200 300
D100 3.14</pre>
<p>在程序管理窗口中双击“数据块”打开它。光标离开一行时检查该行：正确的行改写为标准形式，错误的行以“!”标出并以错误颜色显示。数据块随工程下载到PLC；监控或在线修改时数据块只读。“PLC”菜单的“从RAM生成数据块”把PLC中当前的 D 寄存器值读成数据块。</p>
<p>同一寄存器定义两次报告 <a href="E0037.html">E0037</a>，超出数据块容量报告 <a href="E0081.html">E0081</a>。</p>)"},
        {"tables.html", "变量表、监控表和交叉引用表", 1,
         {"全局变量表", "局部变量表", "监控表", "交叉引用表", "元件浏览表", "变量"},
         {g_fResourceContext(k_nGlobalTableTemplate), g_fResourceContext(k_nMonitorTemplate),
          g_fResourceContext(k_nReferenceTemplate)},
         R"(<ul>
<li><b>全局变量表：</b>给元件地址起名字（符号）和注释，所有程序都可以用这些名字代替地址。在程序管理窗口中双击打开；可以插入、删除行，按序列填充，从电子表格粘贴，或通过“文件”菜单导出、导入 XML 电子表格文件。名字重复、地址不符合PLC型号时该行以深红色标出。</li>
<li><b>局部变量表：</b>每个程序编辑器上方的表格，定义该程序自己的变量和子程序的参数（IN、OUT、IN_OUT、TEMP），局部位变量分配在 LM 中，最多 64 个变量、16 个参数。程序中以“#名字”引用局部变量。</li>
<li><b>监控表：</b>列出要监控的元件及其数据类型和显示格式；监控时显示当前值，可以写入、强制和取消强制选中的元件。在梯形图或指令表的右键菜单中可以把元件加入监控表。</li>
<li><b>交叉引用表和元件浏览表：</b>交叉引用表列出每个元件在哪个程序、哪一行或哪个单元格被使用；元件浏览表按元件区标出已使用的元件。双击一行转到该元件的使用处。</li>
</ul>)"},
        {"editor-lcd.html", "液晶屏画面", 1, {"液晶屏", "LCD", "画面"}, {g_fResourceContext(k_nLcdTemplate)},
         R"(<p>带液晶屏的机型（QXNR-4410KG）的工程中有液晶屏画面和“系统设定”。每个画面上可以放置文本、数据、信息和图片控件，数据控件显示或修改元件的值；功能键 F1～F3 和面板按键可以切换画面。</p>
<p>在程序管理窗口中双击画面打开画面设计器，双击“系统设定”设置起始画面、默认画面和三级密码。编译时画面编译为 PLCAPP.LCD，随工程下载；画面错误以 E0121～E0127 报告。</p>)"},
        {"compile.html", "编译和程序转换", 1, {"编译", "转换", "全部编译", "下载文件"}, {},
         R"(<p>“PLC”菜单的“编译”（F7）编译当前程序，“全部编译”编译工程中的全部程序，“重新生成”清空 Release 文件夹后生成全部下载文件：程序（PLCAPP.UCD）、程序单元表、全局变量表、系统块、数据块和液晶屏画面。</p>
<p>梯形图和顺序功能图先转换为指令表再编译。编译和转换的信息显示在输出窗口的“编译”页，每条信息以代码开头（如 E1003）：双击信息转到出错处，按 F1 打开该代码的说明（见<a href="messages.html">信息代码</a>）。最后一行汇总错误数和程序步数；生成下载文件时程序的步数超过PLC的容量报告 <a href="E0113.html">E0113</a>。</p>
<p>“查看”菜单的“梯形图”“顺序功能图”（在指令表程序中还有“指令表”）把当前程序转换为另一种语言；不能转换时说明原因，原程序不变。</p>)"},
        {"sysblock.html", "系统块", 1, {"系统块", "特殊模块", "通讯口", "CAN", "断电保持"}, {help::k_nSystemBlockContext},
         systemBlockBody()},
        {"simulator.html", "仿真PLC", 1, {"仿真", "仿真PLC", "工作在仿真状态"}, {},
         R"(<p>没有PLC时可以在计算机上仿真运行程序。“PLC”菜单的“工作在仿真状态”启动仿真PLC并连接它；此后下载、运行、停止、监控、强制等命令都对仿真PLC执行，就像对真实的PLC一样。再次选择该命令退出仿真。</p>
<p>仿真PLC执行绝大多数指令，包括定时器、计数器、高速计数器、脉冲输出（不产生真实脉冲，只按输出时间占用输出）、PID、时钟和波形指令。它不能控制的通讯、定位和变频器指令被接受但不动作；含有 MODLINK 或 CAN 通讯指令的程序不能下载到仿真PLC，编译时以 <a href="E1151.html">E1151</a> 指出这些指令。每条指令的页面都说明它在仿真PLC中的情况。</p>
<p>程序运行中的错误与真实PLC一样记录在 SD20～SD24 中（见<a href="run-errors.html">运行错误代码</a>）。</p>)"},
        {"online.html", "在线操作", 1, {"下载", "上载", "监控", "强制", "PLC信息", "在线修改", "串口配置"}, {},
         R"(<p>在线操作都在“PLC”和“通信”菜单中：</p>
<ul>
<li><b>连接：</b>“通信”菜单的“串口配置”选择串口、TCP 或 Modbus 连接；“MODEM”拨号连接远处的PLC。</li>
<li><b>下载、上载：</b>“下载”检查PLC型号和下载密码后把编译好的文件写入PLC；“上载”从PLC读出程序并生成新工程。</li>
<li><b>运行、停止、复位</b>，以及需要确认码的清除命令（“PLC清除”子菜单）。</li>
<li><b>监控：</b>“监控”在编辑器和监控表中显示元件的当前值；“在线修改”允许在监控时修改程序；“写入”“强制”“取消强制”修改元件的值。</li>
<li><b>PLC信息、历史故障信息、PLC时钟、存储卡、密码</b>以及RAM数据的备份和恢复。</li>
</ul>
<p>等待PLC的命令可以取消。通讯的结果显示在输出窗口的“通讯”页，代码为 W2001～W2016（见<a href="messages-1.html">通讯和仿真信息</a>）。</p>)"},
        {"wizards.html", "指令向导", 1, {"指令向导", "定位向导", "包络线", "向导"}, {},
         R"(<p>“工具”菜单的“指令向导”列出安装的向导：</p>
<ul>
<li><b>定位向导：</b>为两轴定位生成子程序，轨迹可以逐段输入、用表格输入或从 DXF 图纸导入，直线和圆弧用 LIN、CW、CCW 指令执行。</li>
<li><b>包络线向导：</b>画出脉冲频率随时间变化的包络线，生成用 PLS 指令输出的子程序。</li>
</ul>
<p>向导生成的子程序加入工程，可以像其他子程序一样用 CALL 调用；在向导生成的子程序上可以再次打开向导修改它。</p>)"},
        {"tools.html", "工具和选项", 1, {"系统选项", "电源容量核算", "查找", "替换", "工程内查找", "变频器信息"}, {},
         R"(<ul>
<li><b>系统选项</b>（“工具”菜单）：新程序的默认编辑器、默认PLC型号、梯形图输出的对齐列、顺序功能图的初始步数和界面语言（下次启动时生效）。帮助只在中文界面中提供。</li>
<li><b>电源容量核算</b>（“工具”菜单）：计算主模块和扩展模块的 5V、24V 电流是否超出主模块的供电能力。</li>
<li><b>查找、替换、转至</b>（“编辑”菜单）：在当前编辑器中查找和替换文字或转到指定的行；“工程内查找”“工程内替换”在多个程序中查找，结果列在输出窗口的“查找”页，双击转到该处。</li>
<li><b>自定义</b>（“查看”菜单的“工具栏”）：显示或隐藏工具栏，改变工具栏上的按钮。</li>
<li><b>窗口</b>菜单：关闭全部窗口、只保留当前窗口、窗口管理。</li>
</ul>)"},
    };
    return topics;
}

const structHelpTopic* g_fFindSfcSymbolText(const std::string& symbol)
{
    static const std::vector<structHelpTopic> symbols = {
        {"initial-step-symbol", "初始步", 2, {"初始步"}, {},
         R"(<p>初始步是一个顺序功能图网络的开始，每个网络只能有一个（否则报告 <a href="E1008.html">E1008</a>）。初始步不会自动变为有效，通常在程序开头用 SM1（只在第一个扫描周期接通）置位它，顺序结束时再用跳转回到初始步。</p>
<p>初始步使用 S 元件（一般为 S0～S19）。双击初始步编辑它的内置梯形图，即该步有效时执行的输出。转换为指令表时初始步成为 STL 指令。</p>)"},
        {"common-step-symbol", "普通步", 2, {"普通步", "步"}, {},
         R"(<p>普通步是顺序中的一个状态，使用 S 元件（一般从 S20 开始，新步的编号由系统选项的“初始步数”决定）。它前面的转移条件满足时该步变为有效，前一步变为无效；有效时执行它的内置梯形图。</p>
<p>一个步的编号在网络中只能用一次（<a href="E1084.html">E1084</a>）；步之间必须隔着转移符。转换为指令表时普通步成为 STL 指令，进入它的转移成为 SET 该步。</p>)"},
        {"ladder-chart-block", "梯形图块", 2, {"梯形图块"}, {},
         R"(<p>梯形图块是顺序功能图中的一段普通梯形图，放在顺序功能图网络之前或之后，每个扫描周期都执行，不属于任何步。双击梯形图块编辑其中的梯形图。</p>
<p>梯形图块单独放置，不与步、转移等元件相连（相连时报告 <a href="E1102.html">E1102</a>），名称不能重复（<a href="E1033.html">E1033</a>）。</p>)"},
        {"transfer-symbol", "转移", 2, {"转移", "转移符"}, {},
         R"(<p>转移符位于两个步之间，带有转移条件：一段以 TRANS 线圈结束的内置梯形图。前一步有效且条件满足时，执行转移：后一步变为有效，前一步变为无效。</p>
<p>双击转移符编辑它的条件。条件不能为空（<a href="E1032.html">E1032</a>），也不能太复杂（<a href="E1031.html">E1031</a>）；转移符前必须接步（<a href="E1086.html">E1086</a>）。</p>)"},
        {"jump-symbol", "跳转", 2, {"跳转符"}, {},
         R"(<p>跳转符接在转移符之后，转移条件满足时使指定的步（S 元件）变为有效，用来构成循环或跳到别处的步。跳转符没有内置梯形图。它前面必须是转移符：接在步之后时报告 <a href="E1103.html">E1103</a>，前面什么也没有时报告 <a href="E1087.html">E1087</a>。</p>)"},
        {"reset-symbol", "复位", 2, {"复位符"}, {},
         R"(<p>复位符接在转移符之后，转移条件满足时使指定的步（S 元件）变为无效，常用来结束一个顺序。复位符没有内置梯形图。它前面必须是转移符：接在步之后时报告 <a href="E1104.html">E1104</a>，前面什么也没有时报告 <a href="E1088.html">E1088</a>。</p>)"},
    };
    auto it = std::find_if(symbols.begin(), symbols.end(), [&](const structHelpTopic& t) { return t.strFile == symbol; });
    return it == symbols.end() ? nullptr : &*it;
}
