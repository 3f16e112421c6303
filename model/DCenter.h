#pragma once
// The data centre of the open project: its paths, the model's readers and
// feature record, the global and local variables, the program-unit table,
// the system block, the inverter table, the LCD configuration and the cross
// reference. The readers belong to the application; the centre only holds
// them for the compile and conversion jobs.

#include "model/LCDData.h"
#include "model/LinkedData.h"
#include "model/ModCharacter.h"
#include "model/POUTable.h"
#include "model/RefData.h"
#include "model/SysBlockData.h"
#include "model/VarTable.h"

#include <string>

class IHWLexer;
class IInstLexer;
class ICommLinkedLexer;

class CDCenter {
public:
    CDCenter();
    CDCenter(const CDCenter&) = delete;
    CDCenter& operator=(const CDCenter&) = delete;

    // The project file's path; the project folder is its folder.
    void SetProjectPath(const std::string& projectFile);
    // The project folder without a closing separator.
    const std::string& GetProjectPath() const { return m_strProjectPath; }
    // The project file's name without folder and extension.
    const std::string& GetProjectName() const { return m_strProjectName; }

    void SetHardwareFile(const std::string& modelLibrary, IHWLexer* hardware);
    const std::string& GetHardwareFile() const { return m_strHardwareFile; }
    // The readers of the next compile, conversion or verifier.
    void SetLexer(IHWLexer* hardware, IInstLexer* instructions, ICommLinkedLexer* linked);
    IHWLexer* GetHardwareLexer() const { return m_pHWLexer; }
    IInstLexer* GetInstructionLexer() const { return m_pInstLexer; }
    ICommLinkedLexer* GetCommLinkedLexer() const { return m_pCommLinkedLexer; }

    // The model's feature record (a copy). The compile's flags below follow
    // it: they are the model's, never set on their own.
    void SetModCharacter(const structModCharacter& record);
    const structModCharacter& GetModCharacter() const { return m_modCharacter; }

    // Reads the global variables, cross reference, system block and inverter
    // table (an empty path is skipped). Every file is tried; non-zero when all
    // given files were read. The paths are kept for SaveAll.
    int LoadAll(const std::string& gvtPath, const std::string& refPath, const std::string& sysPath,
                const std::string& invPath);
    // The same paths for SaveAll without reading anything: a new project's
    // tables are the ones the centre holds.
    void SetDataPaths(const std::string& gvtPath, const std::string& refPath, const std::string& sysPath,
                      const std::string& invPath)
    {
        m_strGVTPath = gvtPath;
        m_strRefPath = refPath;
        m_strSysPath = sysPath;
        m_strInvPath = invPath;
    }
    // Writes the system block to sysPath (or its load path when empty), and
    // the global variables, cross reference and inverter table to their load
    // paths; non-zero when every write succeeded.
    int SaveAll(const std::string& sysPath);
    int SaveGVTTable(const std::string& path);
    int LoadLcdCfg(const std::string& path);
    int SaveLcdCfg(const std::string& path);
    // Reads again the table whose file is path (another program changed it
    // and the user keeps that version). 0 for a path that is none of the
    // tables' or a file that cannot be read (the table then keeps what it held).
    int ReloadFile(const std::string& path);
    // What went wrong in the last load or save.
    const std::string& GetLastError() const { return m_strError; }

    int IsModified() const { return m_bModified ? 1 : 0; }
    void SetModifyFlag(bool modified = true) { m_bModified = modified; }

    CGVTList* GetGVTList() { return &m_GVTTable.GetList(); }
    CGVTTable* GetGVTTable() { return &m_GVTTable; }
    CRefData* GetCrossRefData() { return &m_RefData; }
    CPOUTable* GetPOUTable() { return &m_POUTable; }
    CSysBlockData* GetSysBlockInfoPtr() { return &m_SysBlock; }
    // A fresh, empty system block (after a change of the PLC model).
    void RenewSysBlock();
    CLinkedData* GetLinkedData() { return &m_LinkedData; }
    CLCDCfgData* GetLcdCfg() { return &m_LcdCfg; }

    // Local variables of the program in the active editor, and of the unit being compiled.
    void SetLVTList(CLVTList* list) { m_pLVTList = list; }
    CLVTList* GetLVTList() const { return m_pLVTList; }
    void SetLVTListForCompile(CLVTList* list) { m_pLVTListForCompile = list; }
    CLVTList* GetLVTListForCompile() const { return m_pLVTListForCompile; }

    // The foreign program that the import job converts.
    void SetMitsFile(const std::string& path) { m_strMitsFile = path; }
    const std::string& GetMitsFile() const { return m_strMitsFile; }

    // Flags of the project's compile (16-bit), taken from the feature record
    // by SetModCharacter: program encryption (CryptSupport: the model keeps
    // encrypted programs, and its program image starts with a zero word),
    // program-unit table (POUCompress: the table's packed form with the
    // units' parameters), data-block format (DBCompress: the bitmap layout
    // 0x200 instead of address/value pairs), byte order (Reverse: most
    // significant byte first).
    uint16_t m_nPrgEncrypt = 0;
    uint16_t m_nPOUTableFlag = 0;
    uint16_t m_nDBFormat = 0;
    uint16_t m_nByteOrder = 0;
    // The build goes to the simulated PLC: an instruction it cannot run is
    // an error at its line. Set for each compile by the one who starts it.
    bool m_bForSimulatedPLC = false;

private:
    int LoadOne(CBaseData& data, const std::string& path);
    int SaveOne(CBaseData& data, const std::string& path);

    std::string m_strProjectPath;
    std::string m_strProjectName;
    std::string m_strHardwareFile;
    IHWLexer* m_pHWLexer = nullptr;
    IInstLexer* m_pInstLexer = nullptr;
    ICommLinkedLexer* m_pCommLinkedLexer = nullptr;
    structModCharacter m_modCharacter{};
    CGVTTable m_GVTTable;
    CRefData m_RefData;
    CPOUTable m_POUTable;
    CSysBlockData m_SysBlock;
    CLinkedData m_LinkedData;
    CLCDCfgData m_LcdCfg;
    CLVTList* m_pLVTList = nullptr;
    CLVTList* m_pLVTListForCompile = nullptr;
    std::string m_strGVTPath, m_strRefPath, m_strSysPath, m_strInvPath, m_strLcdPath;
    std::string m_strMitsFile;
    std::string m_strError;
    bool m_bModified = false;
};
