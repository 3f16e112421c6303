#pragma once
// IModuleDefQueryer: what the simulator learns of the simulated controller
// from the module-definition catalogue (root Modules, one element per series:
// Pictures, Positions, Specials, FlashSize, SoftElement, MainModule and
// ExtendModule; modules named "PRE_" + their type code). Made by
// CQueryerCreater::CreateModuleDefQueryer over the catalogue of the
// module-picture library; ended with Release, never with delete. Int results
// are 1 for done (or true) and 0 for failed (or false). A series or module
// the catalogue lacks gives 0 with no output touched; a missing value stops a
// query with 0, the outputs before it already written. Lists and maps are
// emptied before they are filled. Module codes come without "PRE_"; series
// and module names are exact (case-sensitive).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IModuleDefQueryer {
public:
    IModuleDefQueryer() = default;
    IModuleDefQueryer(const IModuleDefQueryer&) = default;
    IModuleDefQueryer& operator=(const IModuleDefQueryer&) = default;

    // Releases the document and deletes the queryer.
    virtual void Release() = 0;
    virtual int GetSeriesList(std::vector<std::string>& series) = 0;
    virtual int GetMainModuleList(const std::string& series, std::vector<std::string>& modules) = 0;
    // Bitmap names of the left end, the system-state lamps, the I/O lamps and the right end.
    virtual int GetPictures(const std::string& series, std::string& left, std::string& states, std::string& lamps,
                            std::string& right) = 0;
    virtual int GetExtPicture(const std::string& series, std::string& extension) = 0;
    // Numbers of inputs and outputs of a main (main true) or extension module.
    virtual int GetModulePoints(const std::string& series, const std::string& module, bool main, int& in,
                                int& out) = 0;
    // Sizes of the stored areas: program, system block, data block, data-block
    // source, program-unit table, global variables, retained elements.
    virtual int GetFlashSize(const std::string& series, int& ucode, int& system, int& dataBlock, int& dataSource,
                             int& pouTable, int& globals, int& retained) = 0;
    // Where the controller's front is drawn: module name x, y, spacing of the
    // system texts, system text x, y, system lamps x, y, width, height.
    virtual int GetPositions(const std::string& series, int& nameX, int& nameY, int& textSpace, int& textX,
                             int& textY, int& ledX, int& ledY, int& ledW, int& ledH) = 0;
    virtual int GetSpecials(const std::string& series, bool& hasBattery, bool& oneLampRow) = 0;
    virtual int IsSpecModule(const std::string& series, const std::string& module, bool& special) = 0;
    // The extension modules, split into plain input/output modules and special modules.
    virtual int GetExtendModuleList(const std::string& series, std::vector<std::string>& plain,
                                    std::vector<std::string>& special) = 0;
    virtual int GetMaxExtNum(const std::string& series, int& count) = 0;
    // Area name -> (EndAddr << 16) | StartAddr of every soft-element area.
    virtual int GetSoftElementRange(const std::string& series, std::map<std::string, std::uint32_t>& ranges) = 0;
    // Whether the address lies in the area's range; X and Y addresses are
    // written in octal digits (17 is X15; an 8 or a 9 is never valid).
    virtual int IsElemAddrValid(const std::string& series, const std::string& element, std::uint16_t address) = 0;
    virtual int HasModule(const std::string& series, const std::string& module, bool main) = 0;
    // The series' number (ModuleID).
    virtual int GetModuleID(const std::string& series, int& id) = 0;

protected:
    ~IModuleDefQueryer() = default;
};
