#include "model/DCenter.h"

#include "model/StringTable.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"

CDCenter::CDCenter() { m_LcdCfg.SetPasswordPrompt(g_fLoadString(63437)); }

void CDCenter::SetProjectPath(const std::string& projectFile)
{
    m_strProjectPath = platform::g_fDirectoryOf(projectFile);
    while (m_strProjectPath.size() > 1 && (m_strProjectPath.back() == '/' || m_strProjectPath.back() == '\\'))
        m_strProjectPath.pop_back();
    std::string name = platform::g_fFileNameOf(projectFile);
    size_t dot = name.rfind('.');
    m_strProjectName = dot == std::string::npos ? name : name.substr(0, dot);
}

void CDCenter::SetHardwareFile(const std::string& modelLibrary, IHWLexer* hardware)
{
    m_strHardwareFile = modelLibrary;
    m_pHWLexer = hardware;
}

void CDCenter::SetLexer(IHWLexer* hardware, IInstLexer* instructions, ICommLinkedLexer* linked)
{
    m_pHWLexer = hardware;
    m_pInstLexer = instructions;
    m_pCommLinkedLexer = linked;
}

void CDCenter::SetModCharacter(const structModCharacter& record)
{
    m_modCharacter = record;
    m_nPrgEncrypt = record.CryptSupport != 0 ? 1 : 0;
    m_nPOUTableFlag = record.POUCompress != 0 ? 1 : 0;
    m_nDBFormat = record.DBCompress != 0 ? 1 : 0;
    m_nByteOrder = record.Reverse != 0 ? 1 : 0;
}

int CDCenter::LoadOne(CBaseData& data, const std::string& path)
{
    if (path.empty()) return 1;
    // Held before it is read: a change made meanwhile is found at the next save.
    platform::g_fHoldFile(path);
    if (data.OpenFile(path)) return 1;
    if (!m_strError.empty()) m_strError += "; ";
    m_strError += data.GetLastError();
    return 0;
}

int CDCenter::SaveOne(CBaseData& data, const std::string& path)
{
    if (path.empty()) return 1;
    if (data.SaveFile(path)) return 1;
    if (!m_strError.empty()) m_strError += "; ";
    m_strError += data.GetLastError();
    return 0;
}

int CDCenter::LoadAll(const std::string& gvtPath, const std::string& refPath, const std::string& sysPath,
                      const std::string& invPath)
{
    m_strError.clear();
    m_strGVTPath = gvtPath;
    m_strRefPath = refPath;
    m_strSysPath = sysPath;
    m_strInvPath = invPath;
    int ok = LoadOne(m_GVTTable, gvtPath);
    ok &= LoadOne(m_RefData, refPath);
    ok &= LoadOne(m_SysBlock, sysPath);
    ok &= LoadOne(m_LinkedData, invPath);
    m_bModified = false;
    return ok;
}

int CDCenter::SaveAll(const std::string& sysPath)
{
    m_strError.clear();
    if (!sysPath.empty()) m_strSysPath = sysPath;
    int ok = SaveOne(m_SysBlock, m_strSysPath);
    ok &= SaveOne(m_GVTTable, m_strGVTPath);
    ok &= SaveOne(m_RefData, m_strRefPath);
    ok &= SaveOne(m_LinkedData, m_strInvPath);
    if (ok) m_bModified = false;
    return ok;
}

int CDCenter::SaveGVTTable(const std::string& path)
{
    m_strError.clear();
    if (!path.empty()) m_strGVTPath = path;
    return SaveOne(m_GVTTable, m_strGVTPath);
}

int CDCenter::LoadLcdCfg(const std::string& path)
{
    m_strError.clear();
    m_strLcdPath = path;
    return LoadOne(m_LcdCfg, path);
}

int CDCenter::ReloadFile(const std::string& path)
{
    m_strError.clear();
    if (path.empty()) return 0;
    const std::pair<const std::string*, CBaseData*> tables[] = {
        {&m_strGVTPath, &m_GVTTable}, {&m_strRefPath, &m_RefData}, {&m_strSysPath, &m_SysBlock},
        {&m_strInvPath, &m_LinkedData}, {&m_strLcdPath, &m_LcdCfg},
    };
    for (const auto& [tablePath, data] : tables)
        if (*tablePath == path) return LoadOne(*data, path);
    return 0;
}

int CDCenter::SaveLcdCfg(const std::string& path)
{
    m_strError.clear();
    if (!path.empty()) m_strLcdPath = path;
    return SaveOne(m_LcdCfg, path);
}

void CDCenter::RenewSysBlock()
{
    m_SysBlock.Clear();
    m_bModified = true;
}
