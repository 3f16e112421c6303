#include "TextCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace platform {

const char* g_fEncodingName(EnumTextEncoding encoding)
{
    switch (encoding) {
    case EnumTextEncoding::Utf8: return "UTF-8";
    case EnumTextEncoding::Gbk: return "GBK";
    case EnumTextEncoding::Gb2312: return "GB2312";
    case EnumTextEncoding::Latin1: return "ISO-8859-1";
    case EnumTextEncoding::Utf16LE: return "UTF-16LE";
    }
    return "UTF-8";
}

namespace {

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() { if (valid()) iconv_close(m_cd); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }
private:
    iconv_t m_cd;
};

bool convert(std::string_view in, const char* to, const char* from, std::string& out, std::string* error)
{
    IconvHandle cd(to, from);
    if (!cd.valid()) {
        if (error) *error = std::string("no conversion from ") + from + " to " + to;
        return false;
    }
    std::string result;
    result.resize(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t produced = 0;
    while (true) {
        char* outPtr = result.data() + produced;
        size_t outLeft = result.size() - produced;
        size_t rc = iconv(cd.get(), inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        produced = result.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        if (error) {
            size_t offset = in.size() - inLeft;
            *error = std::string(errno == EINVAL ? "incomplete character" : "invalid character")
                + " at byte " + std::to_string(offset) + " converting " + from + " to " + to;
        }
        return false;
    }
    // iconv does not count irreversible conversions as errors; GBK and the
    // Unicode forms have none, so a positive count cannot occur for them.
    result.resize(produced);
    out = std::move(result);
    return true;
}

} // namespace

bool g_fDecodeText(std::string_view bytes, EnumTextEncoding from, std::string& out, std::string* error)
{
    if (from == EnumTextEncoding::Utf8) {
        if (!g_fIsValidUtf8(bytes)) {
            if (error) *error = "invalid UTF-8";
            return false;
        }
        out.assign(bytes);
        return true;
    }
    if (from == EnumTextEncoding::Utf16LE)
        return g_fUtf16LEToUtf8(bytes, out, error);
    return convert(bytes, "UTF-8", g_fEncodingName(from), out, error);
}

bool g_fEncodeText(std::string_view utf8, EnumTextEncoding to, std::string& out, std::string* error)
{
    if (!g_fIsValidUtf8(utf8)) {
        if (error) *error = "invalid UTF-8";
        return false;
    }
    if (to == EnumTextEncoding::Utf8) {
        out.assign(utf8);
        return true;
    }
    return convert(utf8, g_fEncodingName(to), "UTF-8", out, error);
}

std::optional<std::string> g_fGbkToUtf8(std::string_view gbk)
{
    std::string out;
    if (!g_fDecodeText(gbk, EnumTextEncoding::Gbk, out))
        return std::nullopt;
    return out;
}

std::optional<std::string> g_fUtf8ToGbk(std::string_view utf8)
{
    std::string out;
    if (!g_fEncodeText(utf8, EnumTextEncoding::Gbk, out))
        return std::nullopt;
    return out;
}

std::optional<std::size_t> g_fGbkByteLength(std::string_view utf8)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) { ascii = false; break; }
    if (ascii)
        return utf8.size();
    auto gbk = g_fUtf8ToGbk(utf8);
    if (!gbk)
        return std::nullopt;
    return gbk->size();
}

std::string g_fUtf8ToUtf16LEWithBom(std::string_view utf8)
{
    std::string out;
    std::string error;
    std::string body;
    if (!convert(utf8, "UTF-16LE", "UTF-8", body, &error))
        body.clear();
    out.reserve(body.size() + 2);
    out.push_back(static_cast<char>(0xFF));
    out.push_back(static_cast<char>(0xFE));
    out += body;
    return out;
}

bool g_fUtf16LEToUtf8(std::string_view bytes, std::string& out, std::string* error)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE)
        bytes.remove_prefix(2);
    if (bytes.size() % 2 != 0) {
        if (error) *error = "UTF-16 text of odd length";
        return false;
    }
    return convert(bytes, "UTF-8", "UTF-16LE", out, error);
}

bool g_fIsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)
            || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

void g_fMakeAsciiUpper(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string g_fAsciiUpper(std::string_view text)
{
    std::string out(text);
    g_fMakeAsciiUpper(out);
    return out;
}

std::string g_fEscapeMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

bool g_fNextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

std::string g_fAsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool g_fEqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::size_t g_fCharacterCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace platform
