#pragma once
// IGridClipboard: the system clipboard as the tables use it, so that the
// table logic runs without widgets. The Qt view installs the desktop's
// clipboard (tables/gridview/QtGridClipboard.h); tests use the in-memory one.
// Formats are registered by name and known by number, one per table kind
// ("GVT Clip Format", "LVT Clip Format", "ElemMon Clip Format").

#include <map>
#include <string>

class IGridClipboard {
public:
    virtual ~IGridClipboard() = default;
    // False when the clipboard cannot be opened now.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // While open: the data under a format (false when there is none) and the plain text.
    virtual bool GetData(unsigned format, std::string& bytes) = 0;
    virtual bool GetText(std::string& text) = 0;
    // While open: empties the clipboard and puts the data under the format; false on failure.
    virtual bool SetData(unsigned format, const std::string& bytes) = 0;
};

// The number of a named clipboard format (0xC000 upwards, the same number for the same name).
unsigned g_fRegisterClipboardFormat(const std::string& name);
// The name of a registered format ("" for an unknown number).
std::string g_fClipboardFormatName(unsigned format);

// A clipboard in memory: the tests' clipboard, and a stand-in where no desktop is.
class CGridMemoryClipboard : public IGridClipboard {
public:
    bool bCanOpen = true;     // false: Open fails
    bool bCanWrite = true;    // false: SetData fails
    std::map<unsigned, std::string> data;
    bool bHasText = false;
    std::string strText;
    int nOpen = 0;            // opened and not closed

    bool Open() override { return bCanOpen && (++nOpen, true); }
    void Close() override { --nOpen; }
    bool GetData(unsigned format, std::string& bytes) override
    {
        auto it = data.find(format);
        if (it == data.end()) return false;
        bytes = it->second;
        return true;
    }
    bool GetText(std::string& text) override { return bHasText && (text = strText, true); }
    bool SetData(unsigned format, const std::string& bytes) override
    {
        if (!bCanWrite) return false;
        data.clear();
        bHasText = false;
        data[format] = bytes;
        return true;
    }
    void SetText(const std::string& text)
    {
        data.clear();
        bHasText = true;
        strText = text;
    }
};
