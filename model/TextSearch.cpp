/*
 * Counts, replaces and lists occurrences of a text, with one scan supplying the byte offsets for
 * all three, so they agree on what matches. An empty search text matches nothing.
 */
#include "model/TextSearch.h"

#include "platform/TextCodec.h"

#include <cctype>
#include <vector>

namespace {

// Bytes from 0x80 up count as word bytes, so a multi-byte UTF-8 character next to a match prevents
// a whole-word hit.
bool isWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

std::string upper(const std::string& text) { return platform::g_fAsciiUpper(text); }

// The offsets of the occurrences, left to right, none overlapping.
std::vector<size_t> occurrences(const std::string& text, const std::string& find, bool bCase, bool bWord)
{
    std::vector<size_t> at;
    if (find.empty()) return at;
    // Offsets found in the upper-cased copy are applied to the original text, so the case change
    // must keep every byte's position.
    const std::string hay = bCase ? text : upper(text);
    const std::string needle = bCase ? find : upper(find);
    for (size_t p = hay.find(needle); p != std::string::npos;) {
        const bool bounded = !bWord || ((p == 0 || !isWordByte(static_cast<unsigned char>(hay[p - 1]))) &&
                                        (p + needle.size() >= hay.size() ||
                                         !isWordByte(static_cast<unsigned char>(hay[p + needle.size()]))));
        if (bounded) {
            at.push_back(p);
            p = hay.find(needle, p + needle.size());
        } else {
            // After a refused match the scan moves one byte, as a good match may overlap it:
            // whole-word "a a" in "ba a a" is refused at 1 and found at 3.
            p = hay.find(needle, p + 1);
        }
    }
    return at;
}

} // namespace

int g_fCountInText(const std::string& text, const std::string& find, bool bCase, bool bWord)
{
    return static_cast<int>(occurrences(text, find, bCase, bWord).size());
}

int g_fReplaceInText(std::string& text, const std::string& find, const std::string& replace, bool bCase, bool bWord)
{
    const std::vector<size_t> at = occurrences(text, find, bCase, bWord);
    if (at.empty()) return 0;
    // Building a separate result keeps the offsets valid and never searches inserted text: "D1" to
    // "D10" in "D1+D1" gives "D10+D10".
    std::string out;
    size_t from = 0;
    for (size_t p : at) {
        out.append(text, from, p - from);
        out += replace;
        from = p + find.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
    return static_cast<int>(at.size());
}


void g_fFindPlacesInText(const std::string& text, const std::string& find, bool bCase, bool bWord,
                         std::vector<structFindPlace>& places)
{
    int line = 0;
    // Without a final line feed, end is the text size, so from becomes size + 1 and the loop
    // stops.
    for (size_t from = 0; from <= text.size(); ++line) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string shown = text.substr(from, end - from);
        if (!shown.empty() && shown.back() == '\r') shown.pop_back();
        if (const int count = g_fCountInText(shown, find, bCase, bWord); count > 0) {
            structFindPlace place;
            place.nLine = line;
            place.strText = shown;
            place.nCount = count;
            places.push_back(std::move(place));
        }
        from = end + 1;
    }
}
