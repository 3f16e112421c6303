#include "DBLineFormat.h"

#include "compiler/DBLineSyntax.h"
#include "platform/TextCodec.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t k_nHeadColumns = 8;
constexpr std::size_t k_nCommentColumn = 28;

// The length of the UTF-8 sequence starting with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::size_t widthOf(const std::string& text, std::size_t from, std::size_t to)
{
    std::size_t width = 0;
    for (std::size_t i = from; i < to;) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), to - i);
        width += n == 1 ? 1 : 2;
        i += n;
    }
    return width;
}

// The furthest offset from `from` (on a character boundary, at most `to`)
// whose bytes since `from` are at most `room` wide.
std::size_t fitBytes(const std::string& text, std::size_t from, std::size_t to, std::size_t room)
{
    std::size_t width = 0;
    std::size_t i = from;
    while (i < to) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), to - i);
        const std::size_t w = n == 1 ? 1 : 2;
        if (width + w > room) break;
        width += w;
        i += n;
    }
    return i;
}

void padTo(std::string& text, std::size_t width)
{
    const std::size_t now = g_fDBByteWidth(text);
    if (now < width) text.append(width - now, ' ');
}

// A register in its column: upper case, padded to 8, and never glued to the first value.
std::string registerHead(const std::string& item)
{
    std::string head = platform::g_fAsciiUpper(item);
    padTo(head, k_nHeadColumns);
    if (g_fDBByteWidth(head) <= g_fDBByteWidth(item)) head += ' ';
    return head;
}

// The head of the line that continues a line of `reg` (empty: no register)
// after `valuesBefore` of its values. Values carry on at the next register
// by themselves, except those of a doubled register (each takes two
// registers only on its own line): they get the register they go on at.
std::string continuationHead(const std::string& reg, std::size_t valuesBefore)
{
    if (g_fIsWideDBRegister(reg)) {
        const std::string digits = reg.substr(2);
        if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos) {
            const unsigned long first = std::strtoul(digits.c_str(), nullptr, 10);
            return registerHead(reg.substr(0, 2) + std::to_string(first + 2 * valuesBefore));
        }
    }
    return std::string(k_nHeadColumns, ' ');
}

std::string applyBreaks(const std::string& line, const std::vector<structDBLineBreak>& breaks)
{
    std::string out;
    std::size_t at = 0;
    for (const structDBLineBreak& b : breaks) {
        out.append(line, at, b.nFrom - at);
        out += b.strInsert;
        at = b.nTo;
    }
    out.append(line, at, std::string::npos);
    return out;
}

} // namespace

std::size_t g_fDBByteWidth(const std::string& utf8) { return widthOf(utf8, 0, utf8.size()); }

std::vector<structDBLineBreak> g_fDBLineBreaks(const std::string& line, std::size_t maxBytes)
{
    if (maxBytes < 4) maxBytes = 4; // room for "//" and one double-byte character
    std::vector<structDBLineBreak> breaks;
    std::size_t commentAt = std::string::npos;
    const std::vector<structDBItem> items = g_fDBLineItems(line, commentAt);
    const bool hasRegister = !items.empty() && g_fIsDBRegisterLetter(line[items[0].nBegin]);
    const std::string reg = hasRegister ? line.substr(items[0].nBegin, items[0].nEnd - items[0].nBegin) : std::string();
    const std::size_t firstValue = hasRegister ? 1 : 0;
    const std::size_t end = line.size();

    std::size_t pieceStart = 0;   // where the piece's own bytes start
    std::size_t headWidth = 0;    // the head written before them
    std::size_t pieceItem = 0;    // the first item of the piece (items.size(): none)
    bool firstPiece = true;
    // The end of the piece's bytes before a break at `at`, without the separators there.
    const auto trimmedEnd = [&](std::size_t at) {
        while (at > pieceStart && g_fIsDBSeparator(line[at - 1])) --at;
        return at;
    };
    // A piece is as wide as it stands or as its normal form, whichever is
    // wider: the normal form written when the piece is checked must fit too,
    // or it would break again and leave a value on a line of its own.
    const std::size_t firstHead = hasRegister ? g_fDBByteWidth(registerHead(reg)) : k_nHeadColumns;
    const auto normalWidth = [&](std::size_t to) {
        std::size_t width = firstPiece ? firstHead : headWidth;
        std::size_t values = 0;
        for (std::size_t k = pieceItem; k < items.size() && items[k].nEnd <= to; ++k) {
            if (k == 0 && hasRegister) continue;
            width += (values++ ? 2 : 0) + widthOf(line, items[k].nBegin, items[k].nEnd);
        }
        // Without values the head stands alone: a register in its column, else nothing of its own.
        if (!values) width = firstPiece && hasRegister ? firstHead : headWidth;
        if (commentAt == std::string::npos || to <= std::max(pieceStart, commentAt)) return width;
        const std::size_t comment = widthOf(line, std::max(pieceStart, commentAt), to);
        if (pieceStart > commentAt) return headWidth + comment; // a comment's continued line
        return values || (firstPiece && hasRegister) ? std::max(width, k_nCommentColumn) + comment : comment;
    };
    const auto widthTo = [&](std::size_t to) { return std::max(headWidth + widthOf(line, pieceStart, to), normalWidth(to)); };
    const auto fits = [&](std::size_t to) { return widthTo(to) <= maxBytes; };

    // A rest of more than twice the limit in bytes is too wide without measuring (a character counts one byte in two at least).
    while (end - pieceStart > 2 * maxBytes || widthTo(end) > maxBytes) {
        // Where this piece may end: before a value (the piece keeps one value
        // at least, and an item that would read as a register never starts a
        // line), before the comment, or after its last value when only
        // separators follow. The last place that fits is taken, else the first.
        struct structPlace {
            std::size_t at;
            std::size_t item;         // the item the continued line starts with (items.size(): none)
            std::size_t valuesBefore; // of the line, for the continued line's head
            bool comment;
        };
        // A piece only grows wider with a later end, so the search stops at
        // the first place too wide: a long line costs no more than its length.
        std::optional<structPlace> chosen;
        bool searched = false;
        const auto consider = [&](const structPlace& place) {
            if (searched) return;
            if (fits(trimmedEnd(place.at))) {
                chosen = place;
            } else {
                if (!chosen) chosen = place;
                searched = true;
            }
        };
        const std::size_t minItem = pieceItem + 1 + (firstPiece ? firstValue : 0);
        for (std::size_t k = minItem; k < items.size() && !searched; ++k)
            if (!g_fIsDBRegisterLetter(line[items[k].nBegin])) consider({items[k].nBegin, k, k - firstValue, false});
        const bool pieceHasItems = pieceItem < items.size();
        const bool pieceHasValue = pieceHasItems && items.size() > (firstPiece ? firstValue : pieceItem);
        if (commentAt != std::string::npos && pieceHasItems && commentAt > pieceStart)
            consider({commentAt, items.size(), 0, true});
        else if (commentAt == std::string::npos && pieceHasValue && items.back().nEnd < end)
            consider({items.back().nEnd, items.size(), items.size() - firstValue, false});

        if (!chosen) {
            // Only a comment is left to break: inside it, its rest a comment again.
            if (pieceHasItems || commentAt == std::string::npos) break;
            const std::size_t room = maxBytes > headWidth ? maxBytes - headWidth : 0;
            const std::size_t textStart = std::max(pieceStart, commentAt) + (pieceStart <= commentAt ? 2 : 0);
            const std::size_t cut = fitBytes(line, pieceStart, end, room);
            if (cut <= textStart) break;
            breaks.push_back({cut, cut, "\n//"});
            pieceStart = cut;
            headWidth = 2;
            firstPiece = false;
            continue;
        }
        // After the last value the separators stay with the continued line (the caret may stand among them).
        const bool atEnd = !chosen->comment && chosen->item == items.size();
        structDBLineBreak b;
        b.nFrom = atEnd ? chosen->at : trimmedEnd(chosen->at);
        b.nTo = chosen->at;
        const std::string head = chosen->comment ? std::string() : continuationHead(reg, chosen->valuesBefore);
        b.strInsert = "\n" + head;
        breaks.push_back(b);
        pieceStart = chosen->at;
        headWidth = g_fDBByteWidth(head);
        pieceItem = chosen->item;
        firstPiece = false;
    }
    return breaks;
}

std::string g_fBreakDBLines(const std::string& text, std::size_t maxBytes)
{
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        const std::string line = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        out += applyBreaks(line, g_fDBLineBreaks(line, maxBytes));
        if (feed == std::string::npos) break;
        out += '\n';
        start = feed + 1;
    }
    return out;
}

std::string g_fFormatDBLine(const std::vector<std::string>& items, const std::string& comment, std::size_t maxBytes)
{
    const std::size_t first = comment.find_first_not_of(" \t");
    const std::string ownComment = first == std::string::npos ? std::string() : comment.substr(first);
    if (items.empty()) return g_fBreakDBLines(ownComment, maxBytes);
    std::string line;
    std::size_t next = 0;
    const std::string& head = items.front();
    if (!head.empty() && g_fIsDBRegisterLetter(head[0])) {
        line = registerHead(head);
        next = 1;
    } else {
        line.assign(k_nHeadColumns, ' ');
    }
    for (std::size_t i = next; i < items.size(); ++i) {
        if (i > next) line += ", ";
        line += items[i];
    }
    std::string text = g_fBreakDBLines(line, maxBytes);
    if (ownComment.empty()) return text;
    // The comment at its column on the last line, or right after long items,
    // or on a line of its own when the last line has no room for it.
    const std::size_t lastStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    std::string last = text.substr(lastStart);
    padTo(last, k_nCommentColumn);
    last += ownComment;
    if (g_fDBByteWidth(last) <= maxBytes) return text.substr(0, lastStart) + last;
    return text + "\n" + g_fBreakDBLines(ownComment, maxBytes);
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
    return g_fBreakDBLines(lf, maxBytes);
}

bool g_fDBPasteHoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }
