#include "help/PageMistakes.h"

#include <algorithm>
#include <cctype>

namespace {

bool isCode(const std::string& text)
{
    return text.size() == 5 && (text[0] == 'E' || text[0] == 'W') &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

std::vector<std::string> g_fLinkedMessageCodes(const std::string& html)
{
    static const std::string k_strOpen = "href=\"";
    static const std::string k_strPage = ".html\"";
    std::vector<std::string> codes;
    for (size_t at = html.find(k_strOpen); at != std::string::npos; at = html.find(k_strOpen, at + 1)) {
        const size_t start = at + k_strOpen.size();
        const std::string code = html.substr(start, 5);
        if (!isCode(code) || html.compare(start + 5, k_strPage.size(), k_strPage) != 0) continue;
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

void g_fCheckPageMistakes(const std::string& page, const std::string& html,
                          const std::vector<structHelpMistake>& mistakes, const std::vector<CHelpModel*>& models,
                          std::vector<std::string>& faults)
{
    const std::vector<std::string> named = g_fLinkedMessageCodes(html);
    for (const std::string& code : named) {
        const bool shown = std::any_of(mistakes.begin(), mistakes.end(),
                                       [&](const structHelpMistake& m) { return m.strCode == code; });
        if (!shown) faults.push_back(page + " names " + code + " without a mistake that gives it");
    }
    for (const structHelpMistake& mistake : mistakes) {
        if (std::find(named.begin(), named.end(), mistake.strCode) == named.end()) {
            faults.push_back(page + " has a mistake for " + mistake.strCode + ", which it does not name");
            continue;
        }
        for (CHelpModel* model : models) {
            if (mistake.bNotOnQXNW && model->IsQXNW()) continue;
            std::vector<std::string> codes;
            std::string messages;
            model->Compile(mistake.program, codes, messages);
            if (std::find(codes.begin(), codes.end(), mistake.strCode) != codes.end()) continue;
            faults.push_back(page + ": the mistake it names " + mistake.strCode + " for gives " +
                             (messages.empty() ? std::string("no message") : messages) + " on " + model->Name());
        }
    }
}
