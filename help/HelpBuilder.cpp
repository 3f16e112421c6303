#include "help/HelpBuilder.h"

#include "help/HelpContexts.h"
#include "help/HelpHtml.h"
#include "help/MessageTexts.h"
#include "help/PageMistakes.h"
#include "help/RunErrors.h"
#include "help/TopicTexts.h"

#include "defs/MessageCodes.h"
#include "defs/XmlDocument.h"
#include "model/VarTable.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"
#include "sim/ExecUCode.h"
#include "sim/InstructionLengths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace {

constexpr const char* k_strStartFile = "index.html";
constexpr const char* k_strUsageFile = "usage.html";
constexpr const char* k_strInstructionsFile = "instructions.html";
constexpr const char* k_strCompilerFile = "compiler-written.html";
constexpr const char* k_strOtherFile = "other-instructions.html";
constexpr const char* k_strSfcFile = "sfc-symbols.html";
constexpr const char* k_strMessagesFile = "messages.html";
constexpr const char* k_strRunErrorsFile = "run-errors.html";
constexpr unsigned k_nCompilerScope = 0xFFFF;

std::string groupFile(size_t index) { return "group-" + std::to_string(index + 1) + ".html"; }
std::string messageGroupFile(int page) { return "messages-" + std::to_string(page) + ".html"; }

// A name usable in a page file name (definition names and SFC symbols are).
std::string fileStem(const std::string& name)
{
    std::string stem;
    for (char c : name) stem += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return stem;
}

std::string dataTypeText(unsigned mask)
{
    std::vector<std::string> names;
    for (unsigned bit = 1; bit <= 32; bit <<= 1) {
        if (!(mask & bit)) continue;
        CLVTItem item;
        item.nDataType = static_cast<int>(bit);
        names.push_back(item.GetDataTypeStr());
    }
    if (mask & 64) names.push_back("STRING");
    return names.empty() ? "—" : g_fJoinList(names, "、");
}

const char* ioTypeText(int io)
{
    switch (io) {
    case 0: return "读";
    case 1: return "写";
    case 2: return "读写";
    case 3: return "读"; // a set value: read by the instruction
    default: return "—";
    }
}

std::string scopeText(unsigned scope, const std::string& mnemonic)
{
    switch (scope) {
    case 0:
        return "只能用在主程序中（子程序、中断子程序中不能用）" +
               std::string(mnemonic == "STL" || mnemonic == "RET" ? "，也不能用在顺序功能图梯形图块的内置梯形图中。" : "。");
    case 1: return "只能用在子程序中。";
    case 2: return "只能用在中断子程序中。";
    case 3: return "可用在任何程序中；在顺序功能图转移符的内置梯形图中不能作为线圈或指令盒使用。";
    case 4: return "只能用在顺序功能图转移符的内置梯形图中。";
    case 5: return "可用在主程序和子程序中，不能用在中断子程序中。";
    case k_nCompilerScope:
        return "由编译器自动生成，不能写在程序中（写入时报告 " + g_fHtmlLink(CHelpBuilder::MessageFile("E1150"), "E1150") +
               "）。";
    default: return "可用在任何程序中。";
    }
}

const char* ladderFormText(unsigned elemType)
{
    switch (elemType) {
    case 0: return "常开触点";
    case 1: return "常闭触点";
    case 2: return "上升沿触点（无操作数）";
    case 3: return "下降沿触点（无操作数）";
    case 4: return "步进触点";
    case 5: return "指令盒";
    case 6: return "线圈";
    case 7: return "横线（块串联）";
    case 8: return "竖线（块并联）";
    case 9: return "取反符号";
    case 10: return "比较触点";
    default: return "梯形图中没有对应的元件，只出现在指令表中";
    }
}

// Whether the simulated PLC passes over an accepted code without any action:
// the links it steps over and the instructions whose handler does nothing
// (the devices a PC has not got).
bool simulatorIgnores(unsigned code)
{
    size_t count = 0;
    const sim::structInstructionLength* lengths = sim::g_fInstructionLengths(count);
    for (size_t i = 0; i < count; ++i)
        if (lengths[i].code == code && lengths[i].noEffect) return true;
    for (const sim::CExecUCode::structBinding& binding : sim::CExecUCode::ClockBindings())
        if (binding.code == code && (binding.handler == &sim::CExecUCode::f_CI_ABS || binding.handler == &sim::CExecUCode::f_CI_DSZR))
            return true;
    return false;
}

// What the simulated PLC does with the instruction.
std::string simulatorText(unsigned code, unsigned scope)
{
    if (scope == k_nCompilerScope) return "仿真PLC像PLC一样处理这条由编译器写入的指令。";
    if (code < 0xF000) return "仿真PLC执行该指令。";
    if (!sim::g_fEngineAcceptsCode(static_cast<uint16_t>(code)))
        return "仿真PLC不能执行该指令：为仿真PLC编译时报告 " + g_fHtmlLink(CHelpBuilder::MessageFile("E1151"), "E1151") +
               "，含有它的程序只能下载到PLC中运行。";
    if (simulatorIgnores(code))
        return "仿真PLC接受该指令但不执行任何动作（计算机上没有它所控制的设备），程序中的其他指令照常执行。";
    return "仿真PLC执行该指令。";
}

// The label of an operand class as the operand table shows it.
// The label of an operand class as the operand table shows it; a timer or
// counter operand that takes nothing else names the timer or counter itself.
std::string classLabel(const structHelpClass& row, bool only)
{
    const std::string& letters = row.strLetters;
    if (row.nCast == 1) return row.strName == "K" ? "常数" : row.nType == 524288 ? "子程序名" : row.strName;
    if (row.nCast == 2 || row.nCast == 6) return "Kn" + letters;
    if (letters == "T" || letters == "C") {
        if (only) return letters + (letters == "T" ? "（定时器）" : "（计数器）");
        return letters + (row.nDataType == 1 ? "（触点）" : "（当前值）");
    }
    return letters;
}

std::vector<std::string> classLabels(const CHelpModel& model, unsigned inputType, unsigned dataType, bool indexed)
{
    std::vector<std::string> labels;
    for (const structHelpClass& row : model.Classes()) {
        const bool rowIndexed = row.nCast == 5 || row.nCast == 6;
        if (row.nCast == 0 || rowIndexed != indexed) continue;
        if (!(row.nType & inputType) || !(row.nDataType & dataType)) continue;
        const std::string label = classLabel(row, inputType == row.nType);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
    return labels;
}

std::string areaText(const std::string& letters, const structHelpArea& area)
{
    return letters + std::to_string(area.nStart) + "～" + letters + std::to_string(area.nEnd);
}

} // namespace

bool g_fReadMessageCatalogue(std::string_view xml, std::vector<structHelpMessage>& messages, std::string& error)
{
    messages.clear();
    defs::CXmlDocument document;
    if (!document.Parse(xml)) {
        error = "the message catalogue does not parse: " + document.LastError();
        return false;
    }
    defs::XmlNode root = document.Root();
    if (!root || defs::CXmlDocument::NodeName(root) != "ERROR") {
        error = "the message catalogue has no ERROR root";
        return false;
    }
    for (defs::XmlNode entry : defs::CXmlDocument::ChildElements(root)) {
        const std::string code = defs::CXmlDocument::NodeName(entry);
        defs::XmlNode text = defs::CXmlDocument::ChildElement(entry, "Message");
        defs::XmlNode type = defs::CXmlDocument::ChildElement(entry, "MsgType");
        defs::XmlNode page = defs::CXmlDocument::ChildElement(entry, "DisplayPage");
        if (!text) {
            error = "the message " + code + " has no text";
            return false;
        }
        auto it = std::find_if(messages.begin(), messages.end(),
                               [&](const structHelpMessage& m) { return m.strCode == code; });
        if (it == messages.end()) {
            structHelpMessage message;
            message.strCode = code;
            if (type) message.nType = std::atoi(defs::CXmlDocument::NodeText(type).c_str());
            if (page) message.nPage = std::atoi(defs::CXmlDocument::NodeText(page).c_str());
            messages.push_back(std::move(message));
            it = messages.end() - 1;
        }
        it->vecTexts.push_back(defs::CXmlDocument::NodeText(text));
    }
    return true;
}

CHelpBuilder::CHelpBuilder() = default;
CHelpBuilder::~CHelpBuilder() = default;

void CHelpBuilder::AddModel(std::unique_ptr<CHelpModel> model) { m_vecModels.push_back(std::move(model)); }

std::string CHelpBuilder::InstructionFile(const std::string& name) { return fileStem(name) + ".html"; }
std::string CHelpBuilder::MessageFile(const std::string& code) { return fileStem(code) + ".html"; }

int CHelpBuilder::ExampleSteps(const std::string& instruction) const
{
    auto it = m_mapSteps.find(instruction);
    return it == m_mapSteps.end() ? 0 : it->second;
}

bool CHelpBuilder::addPage(const std::string& file, const std::string& title, int depth, std::string html,
                           std::string& error)
{
    if (!m_catalogue.AddPage(file, title, depth, error)) return false;
    m_mapPages[file] = std::move(html);
    return true;
}

bool CHelpBuilder::addKeyword(const std::string& keyword, const std::string& file)
{
    std::string why;
    if (m_catalogue.AddKeyword(keyword, file, why)) return true;
    // A second page under the same keyword (a caption two groups share)
    // stays reachable through the contents.
    return false;
}

void CHelpBuilder::gatherInstructions()
{
    m_vecOrder.clear();
    m_mapEntries.clear();
    m_vecGroups.clear();
    for (const auto& model : m_vecModels) {
        for (const structHelpInstruction& definition : model->Instructions()) {
            auto [it, added] = m_mapEntries.try_emplace(definition.strName);
            if (added) {
                it->second.pDefinition = &definition;
                m_vecOrder.push_back(definition.strName);
            }
            it->second.vecModels.push_back(model.get());
        }
        for (const structHelpGroup& group : model->Groups()) {
            auto at = std::find_if(m_vecGroups.begin(), m_vecGroups.end(),
                                   [&](const structGroup& g) { return g.strCaption == group.strCaption; });
            if (at == m_vecGroups.end()) {
                m_vecGroups.push_back({group.strCaption, {}});
                at = m_vecGroups.end() - 1;
            }
            for (const std::string& member : group.vecMembers)
                if (std::find(at->vecMembers.begin(), at->vecMembers.end(), member) == at->vecMembers.end())
                    at->vecMembers.push_back(member);
        }
    }
    for (const structGroup& group : m_vecGroups)
        for (const std::string& member : group.vecMembers) {
            auto it = m_mapEntries.find(member);
            if (it != m_mapEntries.end() &&
                std::find(it->second.vecGroups.begin(), it->second.vecGroups.end(), group.strCaption) ==
                    it->second.vecGroups.end())
                it->second.vecGroups.push_back(group.strCaption);
        }
}

bool CHelpBuilder::Build(std::string& error)
{
    m_catalogue = CHelpCatalogue();
    m_mapPages.clear();
    m_vecFaults.clear();
    m_mapSteps.clear();
    if (!m_pTexts) m_pTexts = &g_fInstructionTexts();
    if (m_vecModels.empty()) {
        error = "no model to describe";
        return false;
    }
    gatherInstructions();

    std::string body = g_fHtmlParagraphs(
        "Tarvik 是小型PLC的编程软件：用梯形图、指令表和顺序功能图编写程序，编辑变量表、数据块和系统块，编译后下载到PLC或仿真PLC中运行并监控。\n"
        "在编辑器中按 F1，帮助打开光标处指令的说明；在输出窗口的信息上按 F1，打开该信息代码的说明；在指令树的指令上按 F1，打开该指令的说明。");
    body += "<ul>\n<li>" + g_fHtmlLink(k_strUsageFile, "使用 Tarvik") + "：编辑器、表格、系统块、仿真、在线操作、向导和工具</li>\n";
    body += "<li>" + g_fHtmlLink(k_strInstructionsFile, "指令") + "：每条指令的功能、操作数、步数、标志位和示例</li>\n";
    body += "<li>" + g_fHtmlLink(k_strMessagesFile, "信息代码") + "：编译、转换和通讯信息的含义及处理方法</li>\n";
    body += "<li>" + g_fHtmlLink(k_strRunErrorsFile, "运行错误代码") + "：PLC运行时记录在 SD20～SD24 中的错误</li>\n</ul>\n";
    body += g_fHtmlParagraphs("左侧的“目录”按章节列出全部页面，“索引”按关键字（指令名、信息代码、指令组）查找，“搜索”在全部页面的文字中查找。");
    if (!addPage(k_strStartFile, "Tarvik 帮助", 0, g_fHtmlPage("Tarvik 帮助", body), error)) return false;
    std::string why;
    m_catalogue.AddContext(help::k_nMainFrameContext, k_strStartFile, why);

    if (!buildTopics(error) || !buildInstructions(error) || !buildMessages(error)) return false;

    // The run errors.
    std::vector<std::vector<std::string>> rows;
    for (const structRunError& entry : g_fRunErrors())
        rows.push_back({std::to_string(entry.nCode), g_fHtmlEscape(entry.strText), entry.bStops ? "是" : "否"});
    std::string errors = g_fHtmlParagraphs(
        "程序运行中一条指令不能正确执行时，PLC把错误代码记入 SD20，并把此前的代码依次移到 SD21～SD24（SD20～SD24 保存最近五个不同的代码），同时 SM20 置 1；元件地址越界时 SM21 置 1，位串位数错误时 SM22 置 1。下一条指令正确执行后 SM20～SM22 复位，SD20～SD24 保留到下一次由 STOP 转为 RUN。\n"
        "代码 60～63 使 PLC 停止运行（输出按系统块中 STOP 时的设置处理）；其他代码只被记录，程序继续执行。在“PLC信息”中可以看到当前的错误，监控 SD20 也可以读到它。");
    errors += g_fHtmlTable({"代码", "含义", "停止运行"}, rows);
    if (!addPage(k_strRunErrorsFile, "运行错误代码", 0, g_fHtmlPage("运行错误代码", errors), error)) return false;
    addKeyword("运行错误", k_strRunErrorsFile);
    addKeyword("SD20", k_strRunErrorsFile);
    return true;
}

bool CHelpBuilder::buildTopics(std::string& error)
{
    std::string list = "<ul>\n";
    for (const structHelpTopic& topic : g_fHelpTopics())
        if (topic.nDepth == 1) list += "<li>" + g_fHtmlLink(topic.strFile, topic.strTitle) + "</li>\n";
    list += "</ul>\n";
    const std::string body = g_fHtmlParagraphs("Tarvik 的各个部分：做什么用，从哪里打开。") + list;
    if (!addPage(k_strUsageFile, "使用 Tarvik", 0, g_fHtmlPage("使用 Tarvik", body), error)) return false;
    for (const structHelpTopic& topic : g_fHelpTopics()) {
        if (!addPage(topic.strFile, topic.strTitle, topic.nDepth, g_fHtmlPage(topic.strTitle, topic.strBody), error))
            return false;
        for (const std::string& keyword : topic.vecKeywords)
            if (!addKeyword(keyword, topic.strFile)) m_vecFaults.push_back("topic keyword taken twice: " + keyword);
        for (unsigned context : topic.vecContexts)
            if (!m_catalogue.AddContext(context, topic.strFile, error)) return false;
        g_fCheckPageMistakes(topic.strFile, topic.strBody, g_fTopicMistakes(topic.strFile), allModels(), m_vecFaults);
    }
    return true;
}

std::vector<CHelpModel*> CHelpBuilder::allModels() const
{
    std::vector<CHelpModel*> models;
    for (const auto& model : m_vecModels) models.push_back(model.get());
    return models;
}

bool CHelpBuilder::buildInstructions(std::string& error)
{
    auto describedLink = [&](const std::string& name) {
        return "<li>" + g_fHtmlLink(InstructionFile(name), instructionTitle(name)) + "</li>\n";
    };

    // The section page lists the groups.
    std::string list = "<ul>\n";
    for (size_t i = 0; i < m_vecGroups.size(); ++i)
        list += "<li>" + g_fHtmlLink(groupFile(i), m_vecGroups[i].strCaption) + "</li>\n";
    const bool hasSfc = std::any_of(m_vecModels.begin(), m_vecModels.end(), [](const auto& m) { return !m->SfcSymbols().empty(); });
    const CHelpModel* sfcModel = nullptr;
    for (const auto& model : m_vecModels)
        if (!sfcModel && !model->SfcSymbols().empty()) sfcModel = model.get();
    if (hasSfc) list += "<li>" + g_fHtmlLink(k_strSfcFile, sfcModel->SfcCaption()) + "</li>\n";
    list += "<li>" + g_fHtmlLink(k_strCompilerFile, "由编译器生成的指令") + "</li>\n</ul>\n";
    std::string body = g_fHtmlParagraphs(
        "指令按指令树中的分组排列。每条指令的页面说明它的功能、操作数（数据类型、可用的元件和变址）、各机型的元件范围、使用场合、程序步数、标志位、运行错误、仿真PLC中的执行情况、适用机型和示例。\n"
        "操作数、元件、范围、步数和适用机型取自机型的指令定义和编译器，随定义一起更新。");
    body += list;
    if (!addPage(k_strInstructionsFile, "指令", 0, g_fHtmlPage("指令", body), error)) return false;
    addKeyword("指令", k_strInstructionsFile);

    std::set<std::string> placed;
    auto placeInstruction = [&](const std::string& name, int depth) -> bool {
        if (placed.count(name)) return true;
        placed.insert(name);
        const structEntry& entry = m_mapEntries.at(name);
        if (!addPage(InstructionFile(name), instructionTitle(name), depth, instructionPage(name, entry), error))
            return false;
        // A form written under another instruction's mnemonic (LDLM is
        // written "LD LM0") is indexed under its own name.
        if (!addKeyword(entry.pDefinition->strMnemonic, InstructionFile(name)) &&
            !addKeyword(name, InstructionFile(name)))
            m_vecFaults.push_back("instruction keyword taken twice: " + entry.pDefinition->strMnemonic);
        return true;
    };

    for (size_t i = 0; i < m_vecGroups.size(); ++i) {
        const structGroup& group = m_vecGroups[i];
        std::string items = "<ul>\n";
        for (const std::string& member : group.vecMembers)
            if (m_mapEntries.count(member)) items += describedLink(member);
        items += "</ul>\n";
        if (!addPage(groupFile(i), group.strCaption, 1, g_fHtmlPage(group.strCaption, items), error)) return false;
        addKeyword(group.strCaption, groupFile(i));
        for (const std::string& member : group.vecMembers)
            if (m_mapEntries.count(member) && !placeInstruction(member, 2)) return false;
    }

    // The SFC symbols of the SFC editor's tree.
    if (hasSfc) {
        std::string items = "<ul>\n";
        for (const std::string& symbol : sfcModel->SfcSymbols()) {
            const structHelpTopic* text = g_fFindSfcSymbolText(symbol);
            items += "<li>" + g_fHtmlLink("sfc-" + fileStem(symbol) + ".html", text ? text->strTitle : symbol) + "</li>\n";
        }
        items += "</ul>\n";
        const std::string intro = g_fHtmlParagraphs(
            "顺序功能图编辑器的指令树列出下面的符号：拖到图中或双击即可插入，按 F1 打开其说明。");
        if (!addPage(k_strSfcFile, sfcModel->SfcCaption(), 1, g_fHtmlPage(sfcModel->SfcCaption(), intro + items), error))
            return false;
        addKeyword(sfcModel->SfcCaption(), k_strSfcFile);
        for (const std::string& symbol : sfcModel->SfcSymbols()) {
            const structHelpTopic* text = g_fFindSfcSymbolText(symbol);
            if (!text) m_vecFaults.push_back("SFC symbol without a written text: " + symbol);
            const std::string file = "sfc-" + fileStem(symbol) + ".html";
            const std::string title = text ? text->strTitle : symbol;
            const std::string page = text ? text->strBody : g_fHtmlParagraphs("顺序功能图符号 " + g_fHtmlEscape(symbol) + "。");
            if (!addPage(file, title, 2, g_fHtmlPage(title, page), error)) return false;
            g_fCheckPageMistakes(file, page, g_fTopicMistakes(symbol), allModels(), m_vecFaults);
            addKeyword(symbol, file);
            if (text)
                for (const std::string& keyword : text->vecKeywords) addKeyword(keyword, file);
        }
    }

    // Instructions only the compiler writes, then any the tree does not list.
    std::string compilerItems = "<ul>\n", otherItems = "<ul>\n";
    std::vector<std::string> compilerNames, otherNames;
    for (const std::string& name : m_vecOrder) {
        if (placed.count(name)) continue;
        if (m_mapEntries.at(name).pDefinition->nScope == k_nCompilerScope) {
            compilerNames.push_back(name);
            compilerItems += describedLink(name);
        } else {
            otherNames.push_back(name);
            otherItems += describedLink(name);
        }
    }
    compilerItems += "</ul>\n";
    otherItems += "</ul>\n";
    const std::string compilerIntro = g_fHtmlParagraphs(
        "这些指令由编译器在程序单元的开头和结尾自动写入，不能写在程序中。反编译上载的程序时可能看到它们。");
    if (!addPage(k_strCompilerFile, "由编译器生成的指令", 1,
                 g_fHtmlPage("由编译器生成的指令", compilerIntro + compilerItems), error))
        return false;
    for (const std::string& name : compilerNames)
        if (!placeInstruction(name, 2)) return false;
    if (!otherNames.empty()) {
        if (!addPage(k_strOtherFile, "其他指令", 1,
                     g_fHtmlPage("其他指令", g_fHtmlParagraphs("指令树中没有列出、但可以写在指令表中的指令。") + otherItems),
                     error))
            return false;
        for (const std::string& name : otherNames)
            if (!placeInstruction(name, 2)) return false;
    }
    return true;
}

std::string CHelpBuilder::operandTable(const structHelpInstruction& definition, const CHelpModel& model) const
{
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < definition.vecOperands.size(); ++i) {
        const structHelpOperand& operand = definition.vecOperands[i];
        std::vector<std::string> accepted = classLabels(model, operand.nInputType, operand.nDataType, false);
        std::vector<std::string> indexed = classLabels(model, operand.nInputTypeZ, operand.nDataType, true);
        std::string classes = accepted.empty() ? "—" : g_fHtmlEscape(g_fJoinList(accepted));
        if (operand.bHasRange) {
            classes += operand.nMin == operand.nMax
                           ? "<br>位串只能用 K" + std::to_string(operand.nMin) + "（如 K" + std::to_string(operand.nMin) + "M0）"
                           : "<br>位串 Kn 的 n 为 " + std::to_string(operand.nMin) + "～" + std::to_string(operand.nMax);
        }
        rows.push_back({std::to_string(i + 1), g_fHtmlEscape(operand.strDesc.empty() ? "—" : operand.strDesc),
                        dataTypeText(operand.nDataType), ioTypeText(operand.nIoType), classes,
                        indexed.empty() ? "不可变址" : g_fHtmlEscape(g_fJoinList(indexed)) + "（如 D0Z1）"});
    }
    if (rows.empty()) return g_fHtmlParagraphs("没有操作数。");
    return g_fHtmlTable({"序号", "操作数", "数据类型", "读写", "可用元件", "变址"}, rows);
}

std::string CHelpBuilder::areaTable(const structHelpInstruction& definition,
                                    const std::vector<CHelpModel*>& models) const
{
    // The element letters the operands take, in the class table's order,
    // and for each letter the operands that take it: plainly, only as a
    // bit group (KnY0) or only with an index register (D0Z1).
    struct structUse {
        std::string strLetters;
        std::vector<std::string> vecOperands;
    };
    std::vector<structUse> uses;
    const CHelpModel& first = *models.front();
    for (const structHelpClass& row : first.Classes()) {
        if (row.nCast < 2 || row.nCast == 4) continue;
        if (std::none_of(uses.begin(), uses.end(), [&](const structUse& u) { return u.strLetters == row.strLetters; }))
            uses.push_back({row.strLetters, {}});
    }
    for (structUse& use : uses) {
        for (size_t i = 0; i < definition.vecOperands.size(); ++i) {
            const structHelpOperand& operand = definition.vecOperands[i];
            bool plain = false, group = false, indexed = false;
            for (const structHelpClass& row : first.Classes()) {
                if (row.strLetters != use.strLetters || !(row.nDataType & operand.nDataType)) continue;
                const bool byIndex = row.nCast == 5 || row.nCast == 6;
                if (!(row.nType & (byIndex ? operand.nInputTypeZ : operand.nInputType))) continue;
                if (row.nCast == 3) plain = true;
                else if (row.nCast == 2) group = true;
                else if (byIndex) indexed = true;
            }
            if (!plain && !group && !indexed) continue;
            std::string text = std::to_string(i + 1);
            if (!plain && group) text += "（位串）";
            else if (!plain && indexed) text += "（变址）";
            use.vecOperands.push_back(text);
        }
    }
    uses.erase(std::remove_if(uses.begin(), uses.end(), [](const structUse& u) { return u.vecOperands.empty(); }),
               uses.end());
    if (uses.empty()) return {};
    // One column per set of models whose areas agree.
    std::vector<std::vector<const CHelpModel*>> columns;
    std::vector<std::vector<std::string>> cells; // per column, per letter
    for (const CHelpModel* model : models) {
        std::vector<std::string> column;
        for (const structUse& use : uses) {
            structHelpArea area;
            column.push_back(model->Area(use.strLetters, area)
                                 ? g_fHtmlEscape(areaText(use.strLetters, area)) + (area.nRadix == 8 ? "（八进制）" : "")
                                 : "—");
        }
        auto same = std::find(cells.begin(), cells.end(), column);
        if (same == cells.end()) {
            cells.push_back(std::move(column));
            columns.push_back({model});
        } else {
            columns[static_cast<size_t>(same - cells.begin())].push_back(model);
        }
    }
    std::vector<std::string> heading{"元件", "用于操作数"};
    for (const auto& column : columns) {
        std::vector<std::string> names;
        for (const CHelpModel* model : column) names.push_back(g_fHtmlEscape(model->Name()));
        heading.push_back(g_fJoinList(names));
    }
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < uses.size(); ++i) {
        std::vector<std::string> row{g_fHtmlEscape(uses[i].strLetters), g_fJoinList(uses[i].vecOperands)};
        bool any = false;
        for (const auto& column : cells) {
            row.push_back(column[i]);
            any = any || column[i] != "—";
        }
        if (any) rows.push_back(std::move(row));
    }
    if (rows.empty()) return {};
    return g_fHtmlTable(heading, rows);
}

std::string CHelpBuilder::exampleSection(const std::string& name, const structEntry& entry,
                                         const structInstructionText& text)
{
    std::string out;
    for (const structExampleUnit& unit : text.vecExample) {
        if (text.vecExample.size() > 1 || unit.nKind != 0) {
            const char* kind = unit.nKind == 1 ? "子程序" : unit.nKind == 2 ? "中断子程序" : "主程序";
            out += "<p><b>" + std::string(kind) + " " + g_fHtmlEscape(unit.strCaption) + "</b></p>\n";
        }
        out += g_fHtmlCode(unit.vecLines);
    }
    if (!text.strExampleNote.empty()) out += g_fHtmlParagraphs(text.strExampleNote);
    if (!text.bCompiled || text.vecExample.empty()) return out;
    int steps = 0;
    bool first = true;
    for (CHelpModel* model : entry.vecModels) {
        int modelSteps = 0;
        std::string messages;
        const bool compiled = model->CompileExample(text.vecExample, name, modelSteps, messages);
        if (!compiled) m_vecFaults.push_back("the example of " + name + " does not compile on " + model->Name() + ": " + messages);
        if (first) steps = modelSteps;
        first = false;
    }
    m_mapSteps[name] = steps;
    return out;
}

std::string CHelpBuilder::instructionTitle(const std::string& name) const
{
    const structHelpInstruction& definition = *m_mapEntries.at(name).pDefinition;
    // A form written under another instruction's mnemonic is titled by its own name.
    const bool shared = definition.strMnemonic != name && m_mapEntries.count(definition.strMnemonic);
    const std::string& shown = shared ? name : definition.strMnemonic;
    return definition.strDescription.empty() ? shown : shown + "　" + definition.strDescription;
}

std::string CHelpBuilder::instructionPage(const std::string& name, const structEntry& entry)
{
    const structHelpInstruction& definition = *entry.pDefinition;
    auto found = m_pTexts->find(name);
    const structInstructionText* text = found == m_pTexts->end() ? nullptr : &found->second;
    if (!text) m_vecFaults.push_back("instruction without a written text: " + name);

    std::string body;
    if (!entry.vecGroups.empty()) {
        std::vector<std::string> links;
        for (const std::string& caption : entry.vecGroups) {
            auto at = std::find_if(m_vecGroups.begin(), m_vecGroups.end(),
                                   [&](const structGroup& g) { return g.strCaption == caption; });
            links.push_back(g_fHtmlLink(groupFile(static_cast<size_t>(at - m_vecGroups.begin())), caption));
        }
        body += "<p class=\"note\">指令组：" + g_fJoinList(links) + "</p>\n";
    }
    body += g_fHtmlSection("功能", text ? g_fHtmlParagraphs(text->strWhat) : g_fHtmlParagraphs("（暂无说明）"));
    std::string format = definition.strMnemonic;
    for (size_t i = 0; i < definition.vecOperands.size(); ++i)
        format += " " + (definition.vecOperands[i].strDesc.empty() ? "操作数" + std::to_string(i + 1)
                                                                  : definition.vecOperands[i].strDesc);
    body += g_fHtmlSection("指令格式", "<p>指令表：<b>" + g_fHtmlEscape(format) + "</b></p>\n<p>梯形图：" +
                                          ladderFormText(definition.nElemType) + "</p>\n");
    body += g_fHtmlSection("操作数", operandTable(definition, *entry.vecModels.front()));
    const std::string areas = areaTable(definition, entry.vecModels);
    if (!areas.empty()) body += g_fHtmlSection("各机型的元件范围", areas);
    body += g_fHtmlSection("使用场合", "<p>" + scopeText(definition.nScope, definition.strMnemonic) + "</p>\n");

    std::string example = text ? exampleSection(name, entry, *text) : std::string();
    const int steps = ExampleSteps(name);
    body += g_fHtmlSection("程序步数",
                           steps > 0 ? "<p>下面的示例中，这条指令编译后占 " + std::to_string(steps) +
                                           " 步（每步 16 位）；操作数的种类（元件、常数、32 位数、变址）不同时步数也可能不同。</p>\n"
                                     : "<p>示例没有编译出这条指令本身，没有由编译得出的步数（见上面的功能说明）。</p>\n");
    body += g_fHtmlSection("标志位", g_fHtmlParagraphs(text && !text->strFlags.empty() ? text->strFlags : "不影响标志位。"));
    std::string errors;
    if (text && !text->vecErrors.empty()) {
        std::vector<std::vector<std::string>> rows;
        for (int code : text->vecErrors) {
            const structRunError* error = g_fFindRunError(code);
            if (!error) m_vecFaults.push_back(name + " names an unknown run error " + std::to_string(code));
            rows.push_back({std::to_string(code), error ? g_fHtmlEscape(error->strText) : "?",
                            error && error->bStops ? "是" : "否"});
        }
        errors = g_fHtmlTable({"代码", "原因", "停止运行"}, rows) + "<p>错误代码记入 SD20～SD24，见" +
                 g_fHtmlLink(k_strRunErrorsFile, "运行错误代码") + "。</p>\n";
    } else {
        errors = g_fHtmlParagraphs("执行时不产生运行错误。");
    }
    body += g_fHtmlSection("运行错误", errors);
    // An instruction that is never written as such (TRANS) has no run-time behaviour of its own.
    if (!text || text->bCompiled) body += g_fHtmlSection("仿真PLC", "<p>" + simulatorText(definition.nCode, definition.nScope) + "</p>\n");
    std::vector<std::string> names, missing;
    for (const CHelpModel* model : entry.vecModels) names.push_back(g_fHtmlEscape(model->Name()));
    for (const auto& model : m_vecModels)
        if (std::find(entry.vecModels.begin(), entry.vecModels.end(), model.get()) == entry.vecModels.end())
            missing.push_back(g_fHtmlEscape(model->Name()));
    body += g_fHtmlSection("适用机型", "<p>" + g_fJoinList(names) + "</p>\n" +
                                           (missing.empty() ? "" : "<p class=\"note\">以下机型没有该指令：" + g_fJoinList(missing) + "</p>\n"));
    if (!example.empty()) body += g_fHtmlSection("示例", example);
    g_fCheckPageMistakes(InstructionFile(name), body, pageMistakes(definition, text), entry.vecModels, m_vecFaults);
    return g_fHtmlPage(instructionTitle(name), body);
}

std::vector<structHelpMistake> CHelpBuilder::pageMistakes(const structHelpInstruction& definition,
                                                          const structInstructionText* text) const
{
    std::vector<structHelpMistake> mistakes;
    if (text) mistakes = text->vecMistakes;
    // What the generated sections name: the instruction written where only
    // the compiler writes it, and the example built for the simulated PLC.
    if (definition.nScope == k_nCompilerScope) {
        std::string line = definition.strMnemonic;
        for (size_t i = 0; i < definition.vecOperands.size(); ++i) line += " 1";
        mistakes.push_back(g_fMistake(msgcode::CompilerOnlyInstruction, {line}));
    }
    if (text && text->bCompiled && definition.nScope != k_nCompilerScope && definition.nCode >= 0xF000 &&
        !sim::g_fEngineAcceptsCode(static_cast<uint16_t>(definition.nCode))) {
        structHelpMistake simulated = g_fUnitsMistake(msgcode::NotSimulated, text->vecExample);
        simulated.program.bForSimulatedPLC = true;
        mistakes.push_back(std::move(simulated));
    }
    return mistakes;
}

std::string CHelpBuilder::messagePage(const structHelpMessage& message)
{
    // A code the system reports has its advice under its constant; one the
    // catalogue lists but nothing reports says so, and what comes instead.
    const bool reported = std::any_of(std::begin(msgcode::k_aAllCodes), std::end(msgcode::k_aAllCodes),
                                      [&](const msgcode::structMessageCode& c) { return message.strCode == c.szCode; });
    const auto& advice = reported ? g_fMessageAdvice() : g_fUnraisedMessageAdvice();
    auto found = advice.find(message.strCode);
    if (found == advice.end()) m_vecFaults.push_back("message without a written text: " + message.strCode);
    std::string texts;
    for (const std::string& text : message.vecTexts) texts += "<p><b>" + g_fHtmlEscape(text) + "</b></p>\n";
    std::string body = g_fHtmlSection("信息", texts + "<p class=\"note\">%s、%d 处显示出错的元件、指令、程序或数值。</p>\n");
    if (!reported) {
        body += g_fHtmlSection("类别", "<p>Tarvik 不报告这条信息，它在信息目录中只是为了完整。</p>\n");
    } else {
        // What the code says: a W code never counts as an error of the compile.
        const char* kind = message.strCode[0] == 'W' ? "警告" : "错误";
        const char* page = message.nPage == 1 ? "“通讯”页" : message.nPage == 3 ? "“编译”页（程序转换）" : "“编译”页";
        body += g_fHtmlSection("类别", std::string("<p>") + kind + "，显示在输出窗口的" + page + "。</p>\n");
    }
    body += g_fHtmlSection("原因和处理", found == advice.end() ? g_fHtmlParagraphs("（暂无说明）") : g_fHtmlParagraphs(found->second));
    if (reported && (message.nPage == 2 || message.nPage == 3))
        body += g_fHtmlParagraphs("在输出窗口中双击该信息（或右键选择“定位到错误”）可转到出错的位置。");
    return g_fHtmlPage(message.strCode, body);
}

bool CHelpBuilder::buildMessages(std::string& error)
{
    static const std::pair<int, const char*> groups[] = {{2, "编译信息"}, {3, "程序转换信息"}, {1, "通讯和仿真信息"}};
    std::string list = "<ul>\n";
    for (const auto& [page, caption] : groups) list += "<li>" + g_fHtmlLink(messageGroupFile(page), caption) + "</li>\n";
    list += "</ul>\n";
    const std::string body = g_fHtmlParagraphs(
        "输出窗口中的每条信息都以代码开头：E 表示错误，W 表示警告，后面四位数字。选中一条信息按 F1 即可打开它的说明。") + list;
    if (!addPage(k_strMessagesFile, "信息代码", 0, g_fHtmlPage("信息代码", body), error)) return false;
    addKeyword("信息代码", k_strMessagesFile);
    for (const auto& [page, caption] : groups) {
        std::string items = "<ul>\n";
        for (const structHelpMessage& message : m_vecMessages)
            if (message.nPage == page)
                items += "<li>" + g_fHtmlLink(MessageFile(message.strCode), message.strCode) + "　" +
                         g_fHtmlEscape(message.vecTexts.front()) + "</li>\n";
        items += "</ul>\n";
        if (!addPage(messageGroupFile(page), caption, 1, g_fHtmlPage(caption, items), error)) return false;
        for (const structHelpMessage& message : m_vecMessages) {
            if (message.nPage != page) continue;
            if (!addPage(MessageFile(message.strCode), message.strCode, 2, messagePage(message), error)) return false;
            if (!addKeyword(message.strCode, MessageFile(message.strCode)))
                m_vecFaults.push_back("message code taken twice: " + message.strCode);
        }
    }
    // Codes on a page of their own kind (none in the shipped catalogue).
    for (const structHelpMessage& message : m_vecMessages)
        if (message.nPage < 1 || message.nPage > 3) m_vecFaults.push_back("message on no known page: " + message.strCode);
    return true;
}

bool CHelpBuilder::Write(const std::string& folder, std::string& error) const
{
    if (!platform::g_fMakeDirectories(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    for (const auto& [file, html] : m_mapPages) {
        std::string why;
        if (!platform::g_fWriteFileAtomic(platform::g_fJoinPath(folder, file), html, &why)) {
            error = "cannot write " + file + ": " + why;
            return false;
        }
    }
    std::string why;
    if (!platform::g_fWriteFileAtomic(platform::g_fJoinPath(folder, CHelpCatalogue::k_strIndexFile),
                                      m_catalogue.Serialize(), &why)) {
        error = "cannot write the index: " + why;
        return false;
    }
    for (const std::string& name : platform::g_fFindFiles(folder, "*.html"))
        if (!m_mapPages.count(name)) std::remove(platform::g_fJoinPath(folder, name).c_str());
    return true;
}
