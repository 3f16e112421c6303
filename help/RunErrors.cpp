#include "help/RunErrors.h"

#include <algorithm>

const std::vector<structRunError>& g_fRunErrors()
{
    static const std::vector<structRunError> errors = {
        {60, "程序检查未通过：下载的程序中有PLC不认识的指令或损坏的记录，由 STOP 转为 RUN 时被拒绝", true},
        {61, "扫描超时：一次扫描超过 1 秒（看门狗），常见原因是找不到标号的 CJ、找不到 MCR 的 MC 或次数过多的循环", true},
        {62, "指令无法执行：PLC不认识该指令代码，或步进梯形图、循环的结构已被破坏", true},
        {63, "操作数的元件种类或常数类型不被该指令接受", true},
        {64, "操作数的取值超出范围（也包括位串的位数错误），该指令不执行或按规定修正后执行", false},
        {65, "元件编号超出元件区（常见于变址之后的地址），SM21 置 1", false},
        {66, "嵌套过深：子程序调用、中断或 FOR 循环的嵌套超过限制", false},
        {67, "中断请求队列已满，新的中断请求被丢弃", false},
        {69, "除数为 0", false},
        {70, "表格参数错误：表格长度不大于 0，或表中的记录数小于 0 或大于表格长度", false},
        {72, "调用的子程序不存在", false},
        {76, "时钟不能设置：年份不在 2000～2099 之间，或日期、时间无效", false},
        {77, "脉冲输出参数被修正：加速时间和脉冲数不相配，按修正后的值输出", false},
    };
    return errors;
}

const structRunError* g_fFindRunError(int code)
{
    const auto& errors = g_fRunErrors();
    auto it = std::find_if(errors.begin(), errors.end(), [code](const structRunError& e) { return e.nCode == code; });
    return it == errors.end() ? nullptr : &*it;
}
