#include "compiler/LCDImageLayout.h"

#include "compiler/LCDCompile.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>

using platform::CByteWriter;

namespace {

bool isLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool isTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

bool putText(CByteWriter& w, const std::string& utf8, const structLCDImageTexts& texts)
{
    std::vector<uint16_t> numbers;
    if (!g_fLCDTextLattices(utf8, texts.chars, texts.words, numbers) || numbers.size() > 255)
        return false;
    w.PutU8(static_cast<uint8_t>(numbers.size()));
    for (uint16_t n : numbers)
        w.PutU16BE(n);
    return true;
}

uint8_t clampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

} // namespace

bool g_fLCDTextLattices(const std::string& utf8, const CLCDLatticeLib& chars, const CLCDLatticeLib& words,
                        std::vector<uint16_t>& numbers)
{
    numbers.clear();
    const std::optional<std::string> gbk = platform::g_fUtf8ToGbk(utf8);
    if (!gbk)
        return false;
    const std::string& bytes = *gbk;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        int number = -1;
        if (b <= 0x80) {
            number = chars.NumberOf(b);
        } else if (isLead(b) && i + 1 < bytes.size() && isTrail(static_cast<uint8_t>(bytes[i + 1]))) {
            number = words.NumberOf(static_cast<uint16_t>(b | static_cast<uint8_t>(bytes[i + 1]) << 8));
            ++i;
        }
        if (number < 0)
            return false;
        numbers.push_back(static_cast<uint16_t>(number));
    }
    return true;
}

std::string g_fLCDConfigBlock(const CLCDCfgData& config, size_t screens)
{
    CByteWriter w;
    for (uint8_t b : {static_cast<uint8_t>(screens), config.m_byDefaultScreen, config.m_byStartScreen,
                      config.m_byStayTime, config.m_byReturnTime, config.m_byPwdHoldTime, config.m_byEditWaitTime,
                      config.m_byAlarmDelay})
        w.PutU8(b);
    for (const auto& level : config.m_byPwd)
        w.PutBytes(std::string_view(reinterpret_cast<const char*>(level.data()), level.size()));
    w.PutU16BE(static_cast<uint16_t>(config.m_nAlarmLight));
    w.PutU16BE(static_cast<uint16_t>(config.m_nRunLight));
    w.PutU16BE(static_cast<uint16_t>(config.m_nAlarmStart));
    w.PutU8(clampByte(static_cast<int>(config.m_arrAlarm.size())));
    w.PutU16BE(config.m_wRecordD);
    w.PutU16BE(config.m_wControlD);
    w.PutU8(1);
    for (int scope : config.m_nFScope)
        w.PutU8(scope ? 1 : 0);
    std::string block = w.Take();
    block.resize(CLCDCompile::k_nConfigBlockSize, '\0');
    return block;
}

bool g_fLCDScreenBlock(const CLCDGraphData& screen, const std::array<uint16_t, 9>& keys,
                       const structLCDImageTexts& texts,
                       const std::vector<std::pair<const CtrlPic*, std::array<uint8_t, 2>>>& pictures,
                       std::string& block)
{
    CByteWriter w;
    w.PutU8(screen.m_byScreenID);
    w.PutU8(1);
    w.PutU8(clampByte(static_cast<int>(screen.m_arrCtrl.size())));
    w.PutU8(0);
    for (uint16_t key : keys)
        w.PutU16BE(key);
    bool written = true;
    for (const auto& box : screen.m_arrCtrl) {
        w.PutU8(static_cast<uint8_t>(box->m_nType));
        for (int edge : {box->m_rect.left, box->m_rect.top, box->m_rect.right, box->m_rect.bottom})
            w.PutU8(clampByte(edge));
        w.PutU8(box->m_bInverse);
        switch (box->m_nType) {
        case LCD_CTRL_DATA: {
            const auto& data = static_cast<const CtrlData&>(*box);
            w.PutU8(data.m_byFlags);
            w.PutU16BE(data.m_wAddr);
            w.PutU8(data.m_byFormat);
            w.PutU32BE(static_cast<uint32_t>(data.m_nMin));
            w.PutU32BE(static_cast<uint32_t>(data.m_nMax));
            break;
        }
        case LCD_CTRL_INFO: {
            const auto& info = static_cast<const CtrlInfo&>(*box);
            w.PutU8(info.m_byFlags);
            w.PutU16BE(info.m_wAddr);
            w.PutU8(clampByte(static_cast<int>(info.m_arrInfo.size())));
            for (const std::string& message : info.m_arrInfo)
                written = putText(w, message, texts) && written;
            break;
        }
        case LCD_CTRL_PIC: {
            const auto& picture = static_cast<const CtrlPic&>(*box);
            auto it = std::find_if(pictures.begin(), pictures.end(),
                                   [&picture](const auto& entry) { return entry.first == &picture; });
            written = written && it != pictures.end();
            w.PutU8(it != pictures.end() ? it->second[0] : 0);
            w.PutU8(it != pictures.end() ? it->second[1] : 0);
            w.PutU16BE(picture.m_wShowCtrl);
            break;
        }
        case LCD_CTRL_TEXT:
            w.PutU8(static_cast<const CtrlTxt&>(*box).m_bBorder);
            written = putText(w, box->m_strText, texts) && written;
            break;
        default:
            written = false;
        }
    }
    block = w.Take();
    return written;
}

bool g_fLCDAlarmSection(const CLCDCfgData& config, const structLCDImageTexts& texts, std::string& section)
{
    CByteWriter w;
    w.PutU8(clampByte(static_cast<int>(config.m_arrAlarm.size())));
    w.PutU16BE(static_cast<uint16_t>(config.m_nAlarmStart));
    bool written = true;
    for (const std::string& text : config.m_arrAlarm)
        written = putText(w, text, texts) && written;
    section = w.Take();
    return written;
}
