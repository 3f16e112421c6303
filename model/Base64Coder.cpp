#include "Base64Coder.h"

namespace {
const char k_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

void CBase64Coder::Encode(std::string_view bytes)
{
    m_encoded.clear();
    m_encoded.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
            | static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            m_encoded.push_back(k_alphabet[(v >> s) & 0x3F]);
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        m_encoded.push_back(k_alphabet[(v >> 18) & 0x3F]);
        m_encoded.push_back(k_alphabet[(v >> 12) & 0x3F]);
        m_encoded.push_back(rest == 2 ? k_alphabet[(v >> 6) & 0x3F] : '=');
        m_encoded.push_back('=');
    }
}

bool CBase64Coder::Decode(std::string_view text)
{
    m_decoded.clear();
    // Line breaks are allowed between groups; nothing else outside the alphabet.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0)
        return false;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        if (last && clean[i + 3] == '=') pad = (clean[i + 2] == '=') ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            int d;
            if (k >= 4 - pad) {
                if (c != '=') return false;
                d = 0;
            } else {
                d = valueOf(c);
                if (d < 0) return false;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // The bits that padding drops must be zero (canonical encoding).
        if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF)))
            return false;
        out.push_back(static_cast<char>(v >> 16));
        if (pad < 2) out.push_back(static_cast<char>(v >> 8));
        if (pad < 1) out.push_back(static_cast<char>(v));
    }
    m_decoded = std::move(out);
    return true;
}
