#pragma once
// The boxes of an LCD screen (192 x 64 pixels): text, data, information and
// picture boxes. Each is stored as its kind code (32-bit) followed by its
// own fields, so a reader that has taken the code reads only what follows
// (the clipboard relies on it).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CByteWriter;
class CByteReader;
} // namespace platform

enum EnumLCDCtrlKind {
    LCD_CTRL_DATA = 1, // shows and optionally edits a D register
    LCD_CTRL_INFO = 2, // one of several messages chosen by an M bit or a D register
    LCD_CTRL_PIC = 3,  // one or two 16 x 16 pictures, optionally switched by an M bit
    LCD_CTRL_TEXT = 4, // fixed text
};

inline constexpr int k_nLCDWidth = 192;
inline constexpr int k_nLCDHeight = 64;
inline constexpr int k_nLCDMaxPerKind = 32;

// Position in LCD pixels, origin top left, right and bottom exclusive.
struct structLCDRect {
    int left = 0, top = 0, right = 16, bottom = 16;
    bool operator==(const structLCDRect&) const = default;
};

class CCtrlBase {
public:
    virtual ~CCtrlBase() = default;
    CCtrlBase(const CCtrlBase&) = delete;
    CCtrlBase& operator=(const CCtrlBase&) = delete;

    // A control of the kind with its construction values; null for another code.
    static std::unique_ptr<CCtrlBase> Create(int kind);
    std::unique_ptr<CCtrlBase> Clone() const;

    // Takes over every field of another control of the same kind (false for another kind).
    virtual bool Copy(const CCtrlBase& other);
    // The kind code first, then the fields.
    void Write(platform::CByteWriter& w) const;
    // The fields after the kind code; false with a reason for damaged bytes.
    virtual bool ReadFields(platform::CByteReader& r, std::string& error);
    // The kind code and the control; null (with a reason) when damaged.
    static std::unique_ptr<CCtrlBase> Read(platform::CByteReader& r, std::string& error);

    // Text, data and information boxes: width = 8 pixels per byte (GBK) of
    // the text that shows; height 16.
    void FitWidthToBytes(size_t bytes) { m_rect.right = m_rect.left + 8 * static_cast<int>(bytes); }
    bool LiesOnDisplay() const;

    int m_nType = 0;
    structLCDRect m_rect;
    std::string m_strText; // text box: the text; data box: the example; information box: the first message
    uint8_t m_bInverse = 0;

protected:
    explicit CCtrlBase(int kind) : m_nType(kind) {}
    virtual void WriteFields(platform::CByteWriter& w) const;
};

class CtrlTxt : public CCtrlBase {
public:
    CtrlTxt() : CCtrlBase(LCD_CTRL_TEXT) {}
    bool Copy(const CCtrlBase& other) override;
    bool ReadFields(platform::CByteReader& r, std::string& error) override;
    uint8_t m_bBorder = 0;

protected:
    void WriteFields(platform::CByteWriter& w) const override;
};

class CtrlData : public CCtrlBase {
public:
    CtrlData() : CCtrlBase(LCD_CTRL_DATA) {}
    bool Copy(const CCtrlBase& other) override;
    bool ReadFields(platform::CByteReader& r, std::string& error) override;
    // Bits 0-1 edit mode (0 fixed, 1 editable, 2 editable after a password),
    // bit 2 double word, bits 3-4 password level 1-3, bit 6 inverse, bit 7 signed.
    uint8_t m_byFlags = 8;
    uint16_t m_wAddr = 7800;   // D register
    uint8_t m_byFormat = 0x40; // digits shown << 4 | digits after the point
    int32_t m_nMin = 0;
    int32_t m_nMax = 0xFFFF;

protected:
    void WriteFields(platform::CByteWriter& w) const override;
};

class CtrlInfo : public CCtrlBase {
public:
    CtrlInfo() : CCtrlBase(LCD_CTRL_INFO) {}
    bool Copy(const CCtrlBase& other) override;
    bool ReadFields(platform::CByteReader& r, std::string& error) override;
    // Bits 0-1 edit mode, bit 2 element kind (0 M bit, 1 D register), bits
    // 3-4 password level, bit 6 inverse.
    uint8_t m_byFlags = 8;
    uint16_t m_wAddr = 1952;
    std::vector<std::string> m_arrInfo; // message i shows while the element's value is i

protected:
    void WriteFields(platform::CByteWriter& w) const override;
};

class CtrlPic : public CCtrlBase {
public:
    using Bitmap = std::array<uint8_t, 32>; // 16 rows of 2 bytes, top row first, leftmost pixel in the high bit
    CtrlPic();
    bool Copy(const CCtrlBase& other) override;
    bool ReadFields(platform::CByteReader& r, std::string& error) override;
    // Stores picture 1 or 2 from the bytes of a BMP file: only a 16 x 16
    // picture of one bit per pixel is taken (false, nothing changed, otherwise).
    bool SetBmp(int picture, const std::string& bmpFile);
    static Bitmap BlankBitmap();

    uint8_t m_bPic1 = 0, m_bPic2 = 0;
    Bitmap m_byBmp1, m_byBmp2;
    // Bits 12-15 = 1 when an M bit chooses the picture (bits 0-11 its number).
    uint16_t m_wShowCtrl = 0;

protected:
    void WriteFields(platform::CByteWriter& w) const override;
};

// Bytes of a text in the display's encoding (GBK); a text that GBK cannot
// hold counts its UTF-8 bytes.
size_t g_fLCDTextBytes(const std::string& text);
