#include "DBLineFormat.h"

#include "platform/TextCodec.h"

namespace {

// The length of the UTF-8 sequence starting with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

void padTo(std::string& text, std::size_t width)
{
    const std::size_t now = g_fDBByteWidth(text);
    if (now < width) text.append(width - now, ' ');
}

} // namespace

std::size_t g_fDBByteWidth(const std::string& utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        width += n == 1 ? 1 : 2;
        i += n;
    }
    return width;
}

std::string g_fFormatDBLine(const std::vector<std::string>& items, const std::string& comment)
{
    if (items.empty()) {
        const std::size_t first = comment.find_first_not_of(" \t");
        return first == std::string::npos ? std::string() : comment.substr(first);
    }
    std::string line;
    std::size_t next = 0;
    const std::string& head = items.front();
    if (!head.empty() && (head[0] == 'D' || head[0] == 'R' || head[0] == 'd' || head[0] == 'r')) {
        line = platform::g_fAsciiUpper(head);
        padTo(line, 8);
        next = 1;
    } else {
        line.assign(8, ' ');
    }
    std::string values;
    for (std::size_t i = next; i < items.size(); ++i) {
        if (!values.empty()) values += ", ";
        values += items[i];
    }
    line += values;
    if (!comment.empty()) {
        padTo(line, 28);
        line += comment;
    }
    return g_fSafeBreakLine(line);
}

std::string g_fSafeBreakLine(const std::string& text, std::size_t maxBytes)
{
    if (maxBytes < 2) maxBytes = 2; // room for one double-byte character
    std::string out;
    out.reserve(text.size());
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            out += '\n';
            width = 0;
            ++i;
            continue;
        }
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::size_t w = n == 1 ? 1 : 2;
        if (width + w > maxBytes) {
            out += '\n';
            width = 0;
        }
        out.append(text, i, n);
        width += w;
        i += n;
    }
    return out;
}

std::string g_fNormalizeDBPaste(const std::string& text, std::size_t maxBytes)
{
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lf += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lf += text[i];
        }
    }
    return g_fSafeBreakLine(lf, maxBytes);
}
