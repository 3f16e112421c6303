#pragma once
// Base64 (RFC 4648, standard alphabet, padded), as the program-unit table
// carries program passwords.

#include <string>
#include <string_view>

class CBase64Coder {
public:
    void Encode(std::string_view bytes);
    const std::string& EncodedMessage() const { return m_encoded; }

    // False (and an empty result) when the text is not valid Base64.
    bool Decode(std::string_view text);
    const std::string& DecodedMessage() const { return m_decoded; }

private:
    std::string m_encoded;
    std::string m_decoded;
};
