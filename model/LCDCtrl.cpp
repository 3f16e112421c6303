#include "model/LCDCtrl.h"

#include "model/BaseData.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

namespace {

constexpr uint32_t k_nMaxCtrlText = 4096;
constexpr uint32_t k_nMaxMessages = 40;

template <class T>
const T* SameKind(const CCtrlBase& other, int kind)
{
    return other.m_nType == kind ? dynamic_cast<const T*>(&other) : nullptr;
}

} // namespace

size_t g_fLCDTextBytes(const std::string& text)
{
    if (auto gbk = platform::g_fUtf8ToGbk(text))
        return gbk->size();
    return text.size();
}

std::unique_ptr<CCtrlBase> CCtrlBase::Create(int kind)
{
    switch (kind) {
    case LCD_CTRL_DATA: return std::make_unique<CtrlData>();
    case LCD_CTRL_INFO: return std::make_unique<CtrlInfo>();
    case LCD_CTRL_PIC: return std::make_unique<CtrlPic>();
    case LCD_CTRL_TEXT: return std::make_unique<CtrlTxt>();
    default: return nullptr;
    }
}

std::unique_ptr<CCtrlBase> CCtrlBase::Clone() const
{
    auto copy = Create(m_nType);
    if (copy)
        copy->Copy(*this);
    return copy;
}

bool CCtrlBase::Copy(const CCtrlBase& other)
{
    if (other.m_nType != m_nType)
        return false;
    m_rect = other.m_rect;
    m_strText = other.m_strText;
    m_bInverse = other.m_bInverse;
    return true;
}

bool CCtrlBase::LiesOnDisplay() const
{
    return m_rect.left >= 0 && m_rect.top >= 0 && m_rect.left < m_rect.right && m_rect.top < m_rect.bottom &&
           m_rect.right <= k_nLCDWidth && m_rect.bottom <= k_nLCDHeight;
}

void CCtrlBase::Write(platform::CByteWriter& w) const
{
    w.PutI32(m_nType);
    WriteFields(w);
}

void CCtrlBase::WriteFields(platform::CByteWriter& w) const
{
    w.PutI32(m_rect.left);
    w.PutI32(m_rect.top);
    w.PutI32(m_rect.right);
    w.PutI32(m_rect.bottom);
    CBaseData::PutText(w, m_strText);
    w.PutU8(m_bInverse);
}

bool CCtrlBase::ReadFields(platform::CByteReader& r, std::string& error)
{
    m_rect.left = r.GetI32();
    m_rect.top = r.GetI32();
    m_rect.right = r.GetI32();
    m_rect.bottom = r.GetI32();
    const bool text = CBaseData::ReadSizedText(r, m_strText, k_nMaxCtrlText);
    m_bInverse = r.GetU8();
    // The extent is compared field by field: no sum of values from the file.
    if (!r.ok() || !text || m_bInverse > 1 || !LiesOnDisplay()) {
        error = "an LCD box is damaged or lies off the display";
        return false;
    }
    return true;
}

std::unique_ptr<CCtrlBase> CCtrlBase::Read(platform::CByteReader& r, std::string& error)
{
    const int kind = r.GetI32();
    auto control = r.ok() ? Create(kind) : nullptr;
    if (!control) {
        error = "an LCD box of an unknown kind";
        return nullptr;
    }
    if (!control->ReadFields(r, error))
        return nullptr;
    return control;
}

// --- text box
bool CtrlTxt::Copy(const CCtrlBase& other)
{
    const auto* text = SameKind<CtrlTxt>(other, LCD_CTRL_TEXT);
    if (!text || !CCtrlBase::Copy(other))
        return false;
    m_bBorder = text->m_bBorder;
    return true;
}

void CtrlTxt::WriteFields(platform::CByteWriter& w) const
{
    CCtrlBase::WriteFields(w);
    w.PutU8(m_bBorder);
}

bool CtrlTxt::ReadFields(platform::CByteReader& r, std::string& error)
{
    if (!CCtrlBase::ReadFields(r, error))
        return false;
    m_bBorder = r.GetU8();
    if (!r.ok() || m_bBorder > 1) {
        error = "an LCD text box is damaged";
        return false;
    }
    return true;
}

// --- data box
bool CtrlData::Copy(const CCtrlBase& other)
{
    const auto* data = SameKind<CtrlData>(other, LCD_CTRL_DATA);
    if (!data || !CCtrlBase::Copy(other))
        return false;
    m_byFlags = data->m_byFlags;
    m_wAddr = data->m_wAddr;
    m_byFormat = data->m_byFormat;
    m_nMin = data->m_nMin;
    m_nMax = data->m_nMax;
    return true;
}

void CtrlData::WriteFields(platform::CByteWriter& w) const
{
    CCtrlBase::WriteFields(w);
    w.PutU8(m_byFlags);
    w.PutU16(m_wAddr);
    w.PutU8(m_byFormat);
    w.PutI32(m_nMin);
    w.PutI32(m_nMax);
}

bool CtrlData::ReadFields(platform::CByteReader& r, std::string& error)
{
    if (!CCtrlBase::ReadFields(r, error))
        return false;
    m_byFlags = r.GetU8();
    m_wAddr = r.GetU16();
    m_byFormat = r.GetU8();
    m_nMin = r.GetI32();
    m_nMax = r.GetI32();
    if (!r.ok() || m_wAddr > 7999) {
        error = "an LCD data box is damaged";
        return false;
    }
    return true;
}

// --- information box
bool CtrlInfo::Copy(const CCtrlBase& other)
{
    const auto* info = SameKind<CtrlInfo>(other, LCD_CTRL_INFO);
    if (!info || !CCtrlBase::Copy(other))
        return false;
    m_byFlags = info->m_byFlags;
    m_wAddr = info->m_wAddr;
    m_arrInfo = info->m_arrInfo;
    return true;
}

void CtrlInfo::WriteFields(platform::CByteWriter& w) const
{
    CCtrlBase::WriteFields(w);
    w.PutU8(m_byFlags);
    w.PutU16(m_wAddr);
    w.PutU32(static_cast<uint32_t>(m_arrInfo.size()));
    for (const std::string& message : m_arrInfo)
        CBaseData::PutText(w, message);
}

bool CtrlInfo::ReadFields(platform::CByteReader& r, std::string& error)
{
    if (!CCtrlBase::ReadFields(r, error))
        return false;
    m_byFlags = r.GetU8();
    m_wAddr = r.GetU16();
    const uint32_t count = r.GetU32();
    if (!r.ok() || count > k_nMaxMessages || m_wAddr > 7999) {
        error = "an LCD information box is damaged";
        return false;
    }
    std::vector<std::string> messages(count);
    for (std::string& message : messages)
        if (!CBaseData::ReadSizedText(r, message, k_nMaxCtrlText)) {
            error = "an LCD information box is damaged";
            return false;
        }
    m_arrInfo = std::move(messages);
    return true;
}

// --- picture box
CtrlPic::CtrlPic() : CCtrlBase(LCD_CTRL_PIC), m_byBmp1(BlankBitmap()), m_byBmp2(BlankBitmap()) {}

CtrlPic::Bitmap CtrlPic::BlankBitmap()
{
    Bitmap blank;
    blank.fill(0xFF);
    return blank;
}

bool CtrlPic::Copy(const CCtrlBase& other)
{
    const auto* pic = SameKind<CtrlPic>(other, LCD_CTRL_PIC);
    if (!pic || !CCtrlBase::Copy(other))
        return false;
    m_bPic1 = pic->m_bPic1;
    m_bPic2 = pic->m_bPic2;
    m_byBmp1 = pic->m_byBmp1;
    m_byBmp2 = pic->m_byBmp2;
    m_wShowCtrl = pic->m_wShowCtrl;
    return true;
}

void CtrlPic::WriteFields(platform::CByteWriter& w) const
{
    CCtrlBase::WriteFields(w);
    w.PutU8(m_bPic1);
    w.PutU8(m_bPic2);
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(m_byBmp1.data()), m_byBmp1.size()));
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(m_byBmp2.data()), m_byBmp2.size()));
    w.PutU16(m_wShowCtrl);
}

bool CtrlPic::ReadFields(platform::CByteReader& r, std::string& error)
{
    if (!CCtrlBase::ReadFields(r, error))
        return false;
    m_bPic1 = r.GetU8();
    m_bPic2 = r.GetU8();
    const std::string_view one = r.GetBytes(32);
    const std::string_view two = r.GetBytes(32);
    m_wShowCtrl = r.GetU16();
    if (!r.ok() || m_bPic1 > 1 || m_bPic2 > 1 || (m_wShowCtrl > 4095 && (m_wShowCtrl >> 12) != 1) ||
        (m_wShowCtrl & 0x0FFF) > 2047 || m_rect.right - m_rect.left != 16 || m_rect.bottom - m_rect.top != 16) {
        error = "an LCD picture box is damaged";
        return false;
    }
    std::copy(one.begin(), one.end(), m_byBmp1.begin());
    std::copy(two.begin(), two.end(), m_byBmp2.begin());
    return true;
}

bool CtrlPic::SetBmp(int picture, const std::string& bmp)
{
    // BITMAPFILEHEADER (14 bytes) + BITMAPINFOHEADER (40 bytes at least).
    platform::CByteReader r(bmp);
    if (r.GetBytes(2) != "BM")
        return false;
    r.GetU32();
    r.GetU32();
    const uint32_t dataOffset = r.GetU32();
    const uint32_t headerSize = r.GetU32();
    const int32_t width = r.GetI32();
    const int32_t height = r.GetI32();
    const uint16_t planes = r.GetU16();
    const uint16_t bits = r.GetU16();
    const uint32_t compression = r.GetU32();
    if (!r.ok() || headerSize < 40 || width != 16 || (height != 16 && height != -16) || planes != 1 || bits != 1 ||
        compression != 0)
        return false;
    // Rows of 16 pixels padded to 4 bytes; bottom row first unless the height is negative.
    constexpr size_t k_nRowBytes = 4;
    if (dataOffset > bmp.size() || bmp.size() - dataOffset < 16 * k_nRowBytes)
        return false;
    // The palette says which index is dark: a set bit is a lit (background) pixel
    // when palette entry 1 is the brighter colour, as it is for an ordinary
    // black-on-white picture.
    const size_t paletteAt = 14 + headerSize;
    bool oneIsBright = true;
    if (paletteAt + 8 <= dataOffset) {
        auto luminance = [&](size_t at) {
            return static_cast<uint8_t>(bmp[at]) + static_cast<uint8_t>(bmp[at + 1]) + static_cast<uint8_t>(bmp[at + 2]);
        };
        oneIsBright = luminance(paletteAt + 4) >= luminance(paletteAt);
    }
    Bitmap out{};
    for (int row = 0; row < 16; ++row) {
        const int source = height > 0 ? 15 - row : row;
        for (int b = 0; b < 2; ++b) {
            uint8_t byte = static_cast<uint8_t>(bmp[dataOffset + static_cast<size_t>(source) * k_nRowBytes + b]);
            out[static_cast<size_t>(row * 2 + b)] = oneIsBright ? byte : static_cast<uint8_t>(~byte);
        }
    }
    if (picture == 1) {
        m_byBmp1 = out;
        m_bPic1 = 1;
    } else if (picture == 2) {
        m_byBmp2 = out;
        m_bPic2 = 1;
    } else {
        return false;
    }
    return true;
}
