#include "TipText.h"

#include <vector>

namespace {

// Byte offsets where the UTF-8 characters of line begin, and its end.
std::vector<size_t> characterStarts(std::string_view line)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(line.size());
    return starts;
}

void wrapLine(std::string_view line, int width, const std::function<int(std::string_view)>& measure, std::string& out)
{
    while (!line.empty() && measure(line) > width) {
        const std::vector<size_t> starts = characterStarts(line);
        // The most characters that fit (at least one).
        size_t fit = 1;
        while (fit + 1 < starts.size() && measure(line.substr(0, starts[fit + 1])) <= width) ++fit;
        size_t cut = starts[fit];
        // A blank in the last third of the piece is the nicer place to break.
        const size_t blank = line.substr(0, cut).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0 && blank * 3 >= cut * 2) cut = blank + 1;
        std::string_view piece = line.substr(0, cut);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        out.append(piece);
        out.push_back('\n');
        line.remove_prefix(cut);
    }
    out.append(line);
}

} // namespace

std::string g_fWrapTipText(const std::string& text, int width, const std::function<int(std::string_view)>& measure)
{
    std::string out;
    std::string_view rest = text;
    while (true) {
        const size_t feed = rest.find('\n');
        wrapLine(rest.substr(0, feed), width, measure, out);
        if (feed == std::string_view::npos) break;
        out.push_back('\n');
        rest.remove_prefix(feed + 1);
    }
    return out;
}

std::string g_fShortenTipArgument(const std::string& text, size_t maxChars)
{
    const std::vector<size_t> starts = characterStarts(text);
    const size_t count = starts.size() - 1;
    if (count <= maxChars || maxChars < 3) return text;
    const size_t tail = (maxChars - 1) / 2;
    const size_t head = maxChars - 1 - tail;
    return text.substr(0, starts[head]) + "…" + text.substr(starts[count - tail]);
}
