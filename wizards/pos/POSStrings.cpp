#include "wizards/pos/POSStrings.h"

#include "model/StringTable.h"
#include "wizards/guide/GuideFormat.h"

#include <cstdarg>
#include <map>

namespace {

struct structText {
    const char* zh;
    const char* en;
};

const std::map<int, structText>& table()
{
    static const std::map<int, structText> texts = {
        {1, {"段号|指令类型|圆心确定方式|加减速时间(ms)|速度(HZ)|速度(HZ)|终点|终点|圆心|圆心|",
             "Segment No.|Instruction Type|Circle center determining mode|Acc./Dec. time (ms)|Speed (Hz)|Speed (Hz)|End|End|Circle center|Circle center|"}},
        {23, {"直线|顺时针圆弧|逆时针圆弧", "Straight line|Clockwise arc|Counterclockwise arc"}},
        {25, {"指定经过点|指定圆心", "Designate pass-through point|Designate center point"}},
        {34, {"指定经过点", "Designate pass-through point"}},
        {35, {"指定圆心", "Designate center point"}},
        {10012, {"确定要删除该行吗？", "Are you sure to remove this row?"}},
        {10013, {"%s为空，请输入整数", "%s is null. Please input an integer"}},
        {10015, {"%s应为正数，请重新输入", "%s should be a positive figure. Please input again."}},
        {10016, {"%s含有非法字符，请重新输入", "%s contains illegal character. Please input again."}},
        {10017, {"%s无效，请重新输入", "%s is invalid. Please input again"}},
        {10020, {"[段号:%d]", "[Segment No:%d]"}},
        {10023, {"已达到最大段数[%d]", "Max. step number [%d] reached."}},
        {10028, {"该操作将删除当前线段及其后的所有线段，确定吗？",
                 "The operation will remove current segment and all that followed, are you sure?"}},
        {10031, {"表格中没有数据，请重新输入", "No data in the table, Please input again"}},
        {10034, {"在当前段号[ %d ]之后还有[ %d ]个已经输入的线段数据，是否要保留这[ %d ]个线段数据？",
                 "After the current segment [ %d ] there are [ %d ] segments already entered. Keep these [ %d ] segments?"}},
        {10040, {"段号|指令类型|圆心确定方式|加减速时间(ms)|初始|最高|X轴|Y轴|X轴|Y轴|",
                 "Segment No.|Instruction Type|Circle center determining mode|Acc./Dec. time (ms)|Initial|Maximum|X axis|Y axis|X axis|Yaxis|"}},
        {36, {"段号|指令类型|起点|起点|终点|终点|圆心|圆心|",
              "Segment No.|Instruction Type|Beginning|Beginning|End|End|Circle center|Circle center|"}},
        {10042, {"段号|指令类型|X轴|Y轴|X轴|Y轴|X轴|Y轴|", "Segment No.|Instruction Type|X axis|Y axis|X axis|Y axis|X axis|Y axis|"}},
        // Captions of the wizard's dialogs and menus.
        {40001, {"导入DXF文件", "Import DXF File"}},
        {40002, {"坐标平移", "Coordinate Move"}},
        {40003, {"X轴位移：", "Displacement of X axis:"}},
        {40004, {"Y轴位移：", "Displacement of Y axis:"}},
        {40005, {"轨迹图形显示", "Figure graphic display"}},
        {40006, {"关闭", "Close"}},
        {40007, {"删除行(&D)", "&Delete Row"}},
        {40008, {"坐标平移(&M)", "Coordinate &Move"}},
        {40009, {"当前行(&C)", "&Current Line"}},
        {40010, {"所有行(&A)", "&All Lines"}},
        {40011, {"图形反向(&R)", "&Reverse Graphic"}},
        {40012, {"上移(&U)", "Move &Up"}},
        {40013, {"下移(&O)", "Move D&own"}},
        {40014, {"轨迹图形显示(&G)", "&Graphic Locus Display"}},
        {40015, {"到当前行(&C)", "To &Current Row"}},
        {40016, {"所有行(&A)", "&All Rows"}},
        {40017, {"插入线段(&I)", "&Insert Section"}},
        {40018, {"添加空行(&A)", "&Add Empty Row"}},
        {40019, {"从DXF文件导入(&D)", "Load From &DXF File"}},
        {10044, {"导入后将丢弃所有起点，确定吗？", "All start points will be discarded after import, are you sure?"}},
        // The labels of the step page's fields, by the field's label control.
        {1050, {"圆心/经过位置（X）", "Circle(X)"}},
        {1051, {"圆心/经过位置（Y）", "Circle(Y)"}},
        {1055, {"加减速时间(ms)", "Acc./Dec. time (ms)"}},
        {1056, {"初始速度(Hz)", "Initial speed(Hz)"}},
        {1057, {"最高速度(Hz)", "Maximum speed(Hz)"}},
        {1059, {"终点（X）", "End(X)"}},
        {1061, {"终点（Y）", "End(Y)"}},
        // The other texts of the wizard's pages and buttons.
        {40020, {"指令类型", "Instruction type"}},
        {40021, {"圆心确定方式", "Circle center determining mode"}},
        {40022, {"当前段号", "Current section No."}},
        {40023, {"总段数", "Total section No."}},
        {40024, {"删除(&D)", "&Delete"}},
        {40025, {"显示(&S)", "Di&splay"}},
        {40026, {"逐步输入", "Step by step"}},
        {40027, {"表格输入", "Table"}},
        {40028, {"上一步", "Previous"}},
        {40029, {"逐步输入结束", "End"}},
        {40030, {"取消", "Cancel"}},
        {40031, {"执行子程序名称", "Name of executed subprogram"}},
        {40032, {"定位指令向导将生成一个子程序，用于初始化所选的定位配置。",
                 "POS wizard will create a subprogram, initialize the selected POS configuration."}},
        {40033, {"请注意：子程序不能与工程中已有的程序同名。",
                 "Please note: subprogram cannot use the same name with that in the project."}},
        {40034, {"本向导帮助您配置包络线高速脉冲输出功能，并为您的应用定义一组运动轮廓。您的配置将自动生成一条指令，"
                 "并把相关地址保存在D元件中。",
                 "This wizard will help you configure the envelope high-speed pulse output function, and define a set "
                 "of motion outline for your application. Your configuration will automatically create an instruction, "
                 "and store the related address in D element."}},
        {40035, {"Tarvik的定位指令向导正在为您选择的配置生成工程文件，使生成的代码可在Tarvik中使用。"
                 "您所要求的配置包括以下生成的项目，请检查并确认。",
                 "The POS instruction wizard of Tarvik is now generating project files for the configuration you "
                 "selected, and make the code usable to Tarvik. The configuration you requested includes the following "
                 "generated projects, please check and confirm."}},
        {40036, {"上述子程序将成为工程的一部分。要在程序中启用此配置，请在主程序中调用该定位子程序。"
                 "将子程序下载到PLC后，即可使用向导生成的定位指令。",
                 "The above subprogram will become a part of the project. To start this configuration in the program, "
                 "call the POS subprogram in the main program. Download the subprogram to a PLC, and the POS instruction "
                 "generated by wizard can be used. "}},
        {40037, {"起始元件：", "Start element:"}},
        {40038, {"动作模式：", "Action mode:"}},
        {40039, {"脉冲输出模式：", "Pulse output mode:"}},
        {40040, {"输入方式", "Input method"}},
        {40041, {"第一个", "The First"}},
        {40042, {"第二个", "The Second"}},
        {40043, {"重新输入", "Input Again"}},
        {40044, {"DXF文件 (*.DXF *.dxf)", "DXF Files (*.DXF *.dxf)"}},
        {40045, {"导入轨迹的速度", "Speeds of the Imported Path"}},
        {40046, {"图形中没有速度和加减速时间。请输入导入的每条线段所用的速度和加减速时间：",
                 "The drawing gives no speeds and no acceleration time. Enter those every imported segment runs at:"}},
        {2, {"//本子程序由Tarvik定位指令向导自动生成。\n//要在程序中启用该配置，需要在用户程序开始后调用其子程序。\n"
             "//本代码配置定位指令的初始化参数。\n//定位指令初始化参数的详细说明请参阅用户手册。\n",
             "//The POU is automatically generated by the Tarvik POS instruction Wizard. \n"
             "//To enable the configuration inside a program, you need to call its subprogram after the user "
             "program starts.\n//This code configures the initialization parameters of the POS instruction. \n"
             "//Please refer to the user manual for details of the initialization parameters of POS instruction.\n"}},
        {3, {"MOV %d    D%d", "MOV %d    D%d"}},
        {4, {"                //配置码", "                //Configuration code"}},
        {5, {"                //初始速度(HZ)", "                //Initial speed (Hz)"}},
        {6, {"                //最高速度(HZ)", "                //Maximum speed (Hz)"}},
        {7, {"                //加减速时间", "                // Acc./Dec. time"}},
        {8, {"                //X轴目标值", "                //Target value of X axis"}},
        {9, {"                //Y轴目标值", "                //Target value of y axis"}},
        {10, {"                //X轴圆心位置", "                //X axis value of circle center"}},
        {11, {"                //Y轴圆心位置", "                // Y axis value of circle center"}},
        {15, {"                //直线插补指令", "                //Straight line interpolation instruction"}},
        {16, {"                //顺时针插补指令", "                //Clockwise interpolation instruction"}},
        {17, {"                //逆时针插补指令", "                //Counter-clockwise Interpolation instruction"}},
        {18, {"确定要放弃所做的改动，并退出定位指令向导吗？",
              "Are you sure to give up the changes and quit from POS Wizard?"}},
        {19, {"请输入定位指令生成的子程序名", "Please enter the name of the subprogram generated by POS instruction."}},
        {20, {"“定位子程序”名称不合法，请重新输入", "Illegal \"POS subprogram\" name. Please input again."}},
        {21, {"子程序“%s”已经在当前的工程中存在，请重新输入",
              "Subprogram \"%s\" exists in the current project. Please input again."}},
        {22, {"子程序“%s”", "Subprogram \"%s\""}},
        {28, {"顺时针圆弧", "Clockwise arc"}},
        {29, {"逆时针圆弧", "Counterclockwise arc"}},
        {30, {"直线", "Straight line"}},
        {31, {"独立2脉冲", "Independent Pulse 2"}},
        // The direction output is on while an axis runs towards smaller positions.
        {32, {"PLS+SIGN(正向OFF/反向ON)", "PLS+SIGN(forward OFF/reverse ON)"}},
        {37, {"下一步", "Next"}},
        {38, {"完成", "Complete"}},
        {10014, {"读取%s文件失败，文件是否已被打开或已损坏？", "Reading of %s file failed. Is it already opened or damaged?"}},
        {10021, {"//第%d条线段:", "//Segment %d: "}},
        {10100, {"第%d行：图形文件已损坏（此处应为组码）", "Line %d: the drawing is damaged (a group code was expected)."}},
        {10101, {"图形中以下图元未导入：%s", "These entities of the drawing were not imported: %s"}},
        {10102, {"图形文件不完整：第%d行之后中断，后面的内容缺失",
                 "The drawing is truncated: it breaks off after line %d and what followed is missing."}},
        {10104, {"图形按绝对坐标导入：每段的终点和圆心就是图形中的坐标。",
                 "The drawing was imported in absolute coordinates: each segment's end and centre are the drawing's own "
                 "coordinates."}},
        {10105, {"定位方式为相对：导入的图形已换算为增量，每段的终点和圆心都从该段的起点量起。",
                 "The action mode is incremental: the drawing was turned into increments, each segment's end and centre "
                 "measured from the segment's start."}},
        {10106, {"轨迹从原点(0, 0)开始；图形中有%d处不相连，已插入直线把它们连起来。",
                 "The path starts at the origin (0, 0); %d straight lines were inserted where the drawing's segments "
                 "do not meet."}},
        {10107, {"[段号:%d]的增量超出定位数值的范围", "[Segment No:%d] The increment lies beyond the range of the positioning values."}},
        {10108, {"%s超出脉冲输出的频率范围，请输入%d～%d之间的整数",
                 "%s lies beyond the frequencies of the pulse outputs. Please input an integer from %d to %d."}},
        {10109, {"轨迹需要%d条线段：图形的%d条和在不相连处插入的%d条直线，超过了线段数的上限[%d]",
                 "The path needs %d segments: the drawing's %d and %d straight lines inserted where its pieces do not "
                 "meet, more than the upper limit of segments [%d]."}},
        {10110, {"图形中有%d条直线取整后短于一个单位，已略去",
                 "%d lines of the drawing are shorter than one unit in whole units and were left out."}},
        {10112, {"图形中有%d条圆弧取整后起点落在终点上（整圆则落在圆心上），已略去",
                 "%d arcs of the drawing were left out: in whole units their start falls on their end (or, for a "
                 "whole circle, on its centre)."}},
        {10111, {"定位子程序将写入D%d～D%d，其中以下D元件已被工程中的程序使用：\n%s\n仍要生成该子程序吗？",
                 "The positioning subprogram writes D%d to D%d, and the project's programs already use these of "
                 "them:\n%s\nGenerate the subprogram all the same?"}},
        {10113, {"定位子程序占%d步，加上工程中的其他程序共%d步，超过了该型号的程序容量[%d步]，请减少线段数",
                 "The positioning subprogram takes %d steps, and with the project's other programs the program takes "
                 "%d, more than the %d steps the model's program holds. Please use fewer segments."}},
        {10114, {"定位子程序占%d步，超过了该型号的程序容量[%d步]，请减少线段数",
                 "The positioning subprogram takes %d steps, more than the %d steps the model's program holds. Please "
                 "use fewer segments."}},
        {10103, {"这是二进制格式的DXF文件，请将图形另存为ASCII格式的DXF文件后再导入",
                 "This is a binary DXF file. Save the drawing as an ASCII DXF file and load it again."}},
        {10024, {"%s元件地址号达到最大地址号[%d]，请重新输入起始地址",
                 "%s element address number reached max address number [%d]. Please input the starting address again."}},
        {10025, {"圆心(%d, %d)  起点(%d, %d)  终点(%d, %d)\n终点不在指定的圆弧上，请从下面两个选项中选择一个，或者重新输入\n"
                 "[终点(X) = %d, 终点(Y) = %d]\n[终点(X) = %d, 终点(Y) = %d]",
                 "Center(%d, %d)  Beginning(%d, %d)  End(%d, %d)\nThe end point does not exist on the specified arc. "
                 "Please choose one from the following two options, or input again\n[End(X) = %d, End(Y) = %d]\n"
                 "[End(X) = %d, End(Y) = %d]"}},
        {10027, {"输入的数据不能生成圆弧，请重新输入", "The input data cannot generate an arc. Please input again."}},
        {10032, {"定位控制向导修改", "Position Control Wizard Modification"}},
        {10033, {"定位控制向导创建", "Position Control Wizard Creation"}},
        {10039, {"%s的起始元件地址范围为[%d]到[%d]", "The start element address of %s must range from [%d] to [%d]"}},
        {10043, {"线段数目已达到上限[%d]，不能增加新的线段",
                 "The number of the segment has reached the upper limit [%d], new step cannot be added."}},
        {10045, {"相对", "Incremental"}},
        {10046, {"绝对", "Absolute"}},
        {10047, {"X轴脉冲输出端口", "X pulse output port"}},
        {10048, {"X轴方向输出端口", "X direction output port"}},
        {10049, {"Y轴脉冲输出端口", "Y pulse output port"}},
        {10050, {"Y轴方向输出端口", "Y direction output port"}},
    };
    return texts;
}

} // namespace

std::string g_fPOSString(int id)
{
    auto it = table().find(id);
    if (it == table().end()) return {};
    return g_fIsEnglishUI() ? it->second.en : it->second.zh;
}

std::string g_fPOSFormat(int id, ...)
{
    const std::string pattern = g_fPOSString(id);
    va_list args;
    va_start(args, id);
    std::string out = g_fGuideFormatV(pattern, args);
    va_end(args);
    return out;
}
