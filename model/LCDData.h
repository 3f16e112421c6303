#pragma once
// LCD screens (FileType 11) and the LCD configuration (FileType 12).

#include "model/BaseData.h"
#include "model/Crypter.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct structLCDControl {
    int nType = 0; // 0 text, 1 data, 2 information, 3 picture
    int nRow = 0;
    int nCol = 0;
    int nWidth = 0;
    int nHeight = 0;
    std::string strText; // text, element address or picture bytes
};

class CLCDGraphData : public CBaseData {
public:
    int GetFileType() const override { return 11; }
    void Clear() override;
    int m_nScreenNo = 1;
    std::vector<structLCDControl> m_vecControls;

protected:
    const char* FormatTag() const override { return "LCDG"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;
};

// Only a salted verifier of the LCD password is stored, never the password.
class CLCDCfgData : public CBaseData {
public:
    int GetFileType() const override { return 12; }
    void Clear() override;
    void SetPasswordPrompt(const std::string& text) { m_strPrompt = text; }
    const std::string& GetPasswordPrompt() const { return m_strPrompt; }
    void SetLCDPassword(const std::string& password);
    bool HasLCDPassword() const { return m_lock.has_value(); }
    bool CheckLCDPassword(const std::string& password) const;
    std::map<std::string, int> m_mapParams; // "nBackLight", "nStartScreen" ...

protected:
    const char* FormatTag() const override { return "LCDC"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::string m_strPrompt;
    std::optional<structProgramLock> m_lock;
};
