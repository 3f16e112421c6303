#pragma once
// IAmpcapLexer: the power table of the power-budget tool (root Modules; one
// element per PLC series, named by the series as it is shown; under each a
// MainModule and an ExtendModule element; under those one element per module
// named "PRE_" + the module's type code, with the leaves GND_5V, GND_24V,
// COM_24V in mA and, for main modules, Power in mW). A main module's values
// are its capacities (0: not limited); an extension module's are its draw,
// and a negative GND_5V marks a module with its own supply. Module codes are
// handed out without their "PRE_". Made by ILexerCreater::CreateAmpcapLexer;
// the holder ends it with ReleaseLexer. Int results: 1 done, 0 failed.

#include <string>
#include <vector>

class IAmpcapLexer {
public:
    IAmpcapLexer() = default;
    IAmpcapLexer(const IAmpcapLexer&) = default;
    IAmpcapLexer& operator=(const IAmpcapLexer&) = default;

    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;
    // The series, in document order (the list is emptied first).
    virtual int GetSeriesList(std::vector<std::string>& series) = 0;
    // The main-module codes of a series (the list is emptied once the series is found).
    virtual int GetMainModuleList(const std::string& series, std::vector<std::string>& modules) = 0;
    // The extension-module codes of a series joined by "|".
    virtual int GetExtendModuleList(const std::string& series, std::string& modules) = 0;
    // The values of one module, looked up among the main modules when main is
    // true, else among the extension modules. Written in the order Power
    // (main modules only), GND_5V, GND_24V, COM_24V; the first missing one
    // ends the lookup with 0, those before it already written.
    virtual int GetModulePower(bool main, const std::string& series, const std::string& module, int& gnd5V,
                               int& gnd24V, int& com24V, int& power) = 0;

protected:
    ~IAmpcapLexer() = default;
};
