#pragma once
// The module-definition queryer the simulator receives from its host. The
// engine asks it for the soft-element ranges of a model, the model's code,
// its program capacity and, where the model's definition states them, the
// number of its series, its factory system block and the event numbers of
// its timed interrupts. The host owns the object; the engine never releases
// it.

#include <cstdint>
#include <map>
#include <string>

class IModuleDefQueryer {
public:
    virtual ~IModuleDefQueryer() = default;
    // Releases the object (called by its owner, never by the engine).
    virtual void Release() = 0;
    // Fills `ranges` with element name -> (EndAddr << 16) | StartAddr for the
    // soft elements of `series`. 1 when every entry had both limits, else 0.
    virtual int GetSoftElementRange(const std::string& series, std::map<std::string, uint32_t>& ranges) = 0;
    // The model code of `series` ("ModuleID"); false, `id` untouched, when missing.
    virtual bool GetModuleID(const std::string& series, int& id) = 0;
    // The number of the series the model belongs to (10, 110, 201 ...), by
    // which the engine chooses its tables when the model code is not one of
    // its own; false, `code` untouched, when the definition states none.
    virtual bool GetSeriesCode(const std::string& series, int& code)
    {
        (void)series;
        (void)code;
        return false;
    }
    // The program capacity of `series` in steps (what its programs are
    // compiled against); false, `steps` untouched, when unknown.
    virtual bool GetProgramCapacity(const std::string& /*series*/, uint32_t& /*steps*/) { return false; }
    // The records of the model's factory system block (its payload, every
    // word most significant byte first); false, `records` untouched, when the
    // definition states none (the engine keeps its built-in block).
    virtual bool GetDefaultSysBlock(const std::string& series, std::string& records)
    {
        (void)series;
        (void)records;
        return false;
    }
    // The interrupt event of the model's timed interrupt 0 (1 and 2 follow
    // it); false, `first` untouched, when the model numbers them as the
    // QX310 series does (26, 27, 28).
    virtual bool GetTimedInterruptBase(const std::string& series, uint8_t& first)
    {
        (void)series;
        (void)first;
        return false;
    }
};
