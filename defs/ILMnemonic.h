#pragma once
// How an instruction of the instruction-set definition is written in
// instruction list: XML names cannot hold '=', '<' or '>', so the definition
// writes them as '0', '1' and '2' ("LD0" is "LD=", "ANDD12" is "ANDD<>").
// CRC16 and REFF2 are names of their own, whose digits stay.

#include "platform/TextCodec.h"

#include <string>
#include <string_view>

namespace defs {

inline std::string g_fILMnemonicOf(std::string_view definitionName)
{
    std::string name(definitionName);
    if (platform::g_fEqualsNoCase(name, "CRC16") || platform::g_fEqualsNoCase(name, "REFF2"))
        return name;
    for (char& c : name) {
        if (c == '0')
            c = '=';
        else if (c == '1')
            c = '<';
        else if (c == '2')
            c = '>';
    }
    return name;
}

// The definition's name of an instruction-list mnemonic ("LD<>" is "LD12").
inline std::string g_fDefinitionNameOf(std::string_view mnemonic)
{
    std::string name(mnemonic);
    for (char& c : name) {
        if (c == '=')
            c = '0';
        else if (c == '<')
            c = '1';
        else if (c == '>')
            c = '2';
    }
    return name;
}

} // namespace defs
