#pragma once
// The module-definition queryer of the simulator host backed by the model
// libraries of the configuration folder: the element ranges come from the
// hardware definition of the simulated model's library and the model code
// from the library's product code, so the simulated PLC is the model the
// programming tool knows by that code.

#include "sim/ModuleDefQueryer.h"

#include <cstdint>
#include <map>
#include <string>

namespace sim {

class CDefinitionQueryer final : public IModuleDefQueryer {
public:
    // Finds the model library of `model` in `folder`: the library whose file
    // is named after the model ("QX310KA" -> QX310KA.so) or, failing that,
    // the one whose module name is the model ("QX310KE"); ASCII case is
    // ignored. Reads its product code and the element areas of its hardware
    // definition; the library is not kept loaded. False with the reason when
    // there is no such library or its definition cannot be read; the object
    // then answers no query.
    bool Load(const std::string& folder, const std::string& model, std::string* why = nullptr);
    bool Loaded() const { return m_bLoaded; }
    const std::string& LibraryPath() const { return m_strLibrary; }

    void Release() override {}
    // The areas of the loaded model (for `series` naming it as Load was
    // given it, or by the library's module name). 0 when the series is
    // another one or no area could be read.
    int GetSoftElementRange(const std::string& series, std::map<std::string, uint32_t>& ranges) override;
    // The library's product code for the loaded model; false otherwise.
    bool GetModuleID(const std::string& series, int& id) override;
    // "SeriesCode" of the hardware definition, when it states one.
    bool GetSeriesCode(const std::string& series, int& code) override;
    // The capacity of the program area of the library's hardware definition
    // (the one the compiler checks a program against).
    bool GetProgramCapacity(const std::string& series, uint32_t& steps) override;
    // The records of the model's factory system block ("SysBlockDefault" of
    // the hardware definition); false when the definition has none.
    bool GetDefaultSysBlock(const std::string& series, std::string& records) override;
    // "TimedIntBase" of the hardware definition's interrupt table, when it
    // states one.
    bool GetTimedInterruptBase(const std::string& series, uint8_t& first) override;
    // The product code, and the series and image format the model's
    // definition states (the series 0 when it states none): what
    // sim::g_fImageRefusal (ModelLayout.h) decides on.
    int ProductCode() const { return m_nProductCode; }
    int SeriesCode() const { return m_nSeriesCode; }
    bool MostSignificantFirst() const { return m_bMostSignificantFirst; }
    bool BitmapDataBlock() const { return m_bBitmapDataBlock; }

private:
    bool Names(const std::string& series) const;

    bool m_bLoaded = false;
    std::string m_strModel;
    std::string m_strModuleName;
    std::string m_strLibrary;
    int m_nProductCode = 0;
    int m_nSeriesCode = 0;
    uint32_t m_nProgramCapacity = 0;
    std::map<std::string, uint32_t> m_ranges;
    std::string m_strSysRecords;
    int m_nTimedInterruptBase = -1;
    bool m_bMostSignificantFirst = true;
    bool m_bBitmapDataBlock = true;
};

} // namespace sim
