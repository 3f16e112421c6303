#pragma once
// ISpecModalLexer: the special-module definition of a PLC model (root
// Modules, one element per module under ModuleDefine, named by the module:
// its identifier, type, BFM areas, channel layout and mode lists). Made by
// ILexerCreater::CreateSpecModalLexer from the model library's GetSpecXML
// text; the holder ends it with ReleaseLexer, never with delete. Every int
// result is 1 for success and 0 for failure; outputs are written as they are
// read, so a failure may leave some of them set. Module names are exact
// (case-sensitive) element names. Texts are UTF-8.

#include "model/ExpansionModuleDef.h"

#include <cstdint>
#include <string>
#include <vector>

class ISpecModalLexer {
public:
    ISpecModalLexer() = default;
    ISpecModalLexer(const ISpecModalLexer&) = default;
    ISpecModalLexer& operator=(const ISpecModalLexer&) = default;

    // The names of the modules a user may add (every module but the built-in
    // ones, whose names contain "Inner"), in document order, joined by "|".
    virtual int GetExtModuleList(std::string& names) = 0;
    // Type, identifier and number of channels of a module, written in that order.
    virtual int GetModuleIdent(const char* module, int& moduleType, int& identifier, int& channelCount) = 0;
    // The first module of that identifier: its name, type and channel count.
    // 1 with nothing written when no module has the identifier.
    virtual int GetModuleByIdent(int identifier, std::string& module, int& moduleType, int& channelCount) = 0;
    // Fills a record constructed with the module's name and channel count:
    // identification, BFM areas, channels, and the defaults of a fresh record
    // (confirmation words 0x1111 in use, each channel's mode switched off).
    virtual int GetModuleDefine(SpecModal* record) = 0;
    // The values that switch a channel off and the mode lists (id and caption).
    virtual int GetChannelModals(const char* module, int& closeValueIn, int& closeValueOut,
                                 std::vector<std::uint16_t>& inputIds, std::vector<std::string>& inputTexts,
                                 std::vector<std::uint16_t>& outputIds, std::vector<std::string>& outputTexts) = 0;
    // Default lower and upper digital values and number of samples averaged.
    virtual int GetSampleLimit(const char* module, int& lowPoint, int& highPoint, int& sampleCount) = 0;
    // The module's error text; 0 with text unchanged when it has none.
    virtual int GetErrorText(const char* module, std::string& text) = 0;
    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;

protected:
    ~ISpecModalLexer() = default;
};
