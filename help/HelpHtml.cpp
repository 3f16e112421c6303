#include "help/HelpHtml.h"

#include "platform/TextCodec.h"

namespace {

constexpr std::string_view k_strStyle =
    "body { font-size: 10pt; }\n"
    "h1 { font-size: 15pt; color: #1f3f73; }\n"
    "h2 { font-size: 11pt; color: #1f3f73; margin-top: 14px; }\n"
    "table { border-collapse: collapse; }\n"
    "th { background-color: #e4eaf4; text-align: left; }\n"
    "pre { background-color: #f3f3f3; }\n"
    ".note { color: #555555; }\n";

} // namespace

std::string g_fHtmlEscape(std::string_view text) { return platform::g_fEscapeMarkup(text); }

std::string g_fHtmlPage(std::string_view title, std::string_view body)
{
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += g_fHtmlEscape(title);
    page += "</title>\n<style type=\"text/css\">\n";
    page += k_strStyle;
    page += "</style>\n</head>\n<body>\n<h1>";
    page += g_fHtmlEscape(title);
    page += "</h1>\n";
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

std::string g_fHtmlSection(std::string_view caption, std::string_view content)
{
    std::string out = "<h2>";
    out += g_fHtmlEscape(caption);
    out += "</h2>\n";
    out += content;
    return out;
}

std::string g_fHtmlParagraphs(std::string_view text)
{
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            out += "<p>";
            out += line;
            out += "</p>\n";
        }
        start = end + 1;
    }
    return out;
}

std::string g_fHtmlTable(const std::vector<std::string>& heading, const std::vector<std::vector<std::string>>& rows)
{
    std::string out = "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr>";
    for (const std::string& cell : heading) out += "<th>" + cell + "</th>";
    out += "</tr>\n";
    for (const auto& row : rows) {
        out += "<tr>";
        for (const std::string& cell : row) out += "<td>" + cell + "</td>";
        out += "</tr>\n";
    }
    out += "</table>\n";
    return out;
}

std::string g_fHtmlLink(std::string_view file, std::string_view text)
{
    std::string out = "<a href=\"";
    out += g_fHtmlEscape(file);
    out += "\">";
    out += g_fHtmlEscape(text);
    out += "</a>";
    return out;
}

std::string g_fHtmlCode(const std::vector<std::string>& lines)
{
    std::string out = "<pre>";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += g_fHtmlEscape(lines[i]);
    }
    out += "</pre>\n";
    return out;
}

std::string g_fJoinList(const std::vector<std::string>& items, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}
