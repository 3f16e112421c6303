#pragma once
// CQueryerCreater: makes the module-definition queryer over the catalogue of
// the module-picture library (its ReadModuleDefine export). The library is
// loaded for the call only; its text is copied before it is freed. Null when
// the library cannot be loaded, lacks the export, gives no text or a text
// that is not a well-formed catalogue; LastError() then tells why.

#include "defs/rackprobe/ModuleDefQueryer.h"

#include <string>

class CQueryerCreater {
public:
    CQueryerCreater() = default;
    CQueryerCreater(const CQueryerCreater&) = default;
    CQueryerCreater& operator=(const CQueryerCreater&) = default;
    virtual ~CQueryerCreater() = default;

    IModuleDefQueryer* CreateModuleDefQueryer(const char* libraryPath);

    const std::string& LastError() const { return m_strLastError; }

private:
    std::string m_strLastError;
};
