#pragma once
// The hardware reader of the model library whose product code is given, for
// the information dialogs: the first library of the configuration folder
// with that code. The instruction reader that comes with it is released at
// once; the hardware reader lives as long as this object.

#include <string>

class IHWLexer;

class CModelLexer {
public:
    // folder: the configuration folder; empty means g_fGetConfigPath().
    CModelLexer(int productCode, const std::string& folder = std::string());
    ~CModelLexer();
    CModelLexer(const CModelLexer&) = delete;
    CModelLexer& operator=(const CModelLexer&) = delete;

    // Null when no library has the code or its readers could not be made.
    IHWLexer* Get() const { return m_pHWLexer; }
    // The library's model name, "未知" without a match.
    const std::string& ModelName() const { return m_strModelName; }

private:
    IHWLexer* m_pHWLexer = nullptr;
    std::string m_strModelName = "未知";
};
