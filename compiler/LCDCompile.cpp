/*
 * Builds the LCD image from a configuration and a list of screens, and writes it in one step.
 * Compile first checks references between pages, then collects every lattice and picture the texts
 * and boxes use, then lays out the bytes and frames them with head and tail. Numbering has to be
 * finished before the layout starts, because the screen blocks and the alarm section are written
 * with those numbers. All stages share one error counter; checking and loading each compare it
 * with its value at their start, so one run can report several faults before it stops.
 */
#include "compiler/LCDCompile.h"

#include "compiler/CompileMessages.h"
#include "compiler/LCDImageLayout.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"
#include "model/PLCFile.h"
#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>

namespace {

// Indexed like the result of keyWords, so the two orders must stay the same: slot 7 is F2 in both.
constexpr const char* k_aszKeyNames[9] = {"UP", "SHIFT", "DOWN", "ESC", "SET", "ENT", "F1", "F2", "F3"};
// Equals the 24 bytes of the head plus the 158 of the configuration block; a change to either size
// moves the offset table.
constexpr size_t k_nOffsetsAt = 182;
constexpr size_t k_nBodyStart = 24;

// GBK two-byte ranges. A trail byte may also be an ASCII letter (0x41 is valid here), so text can
// only be split by walking it from the start.
bool isLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool isTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

std::string hexBytes(const std::string& bytes, size_t at, size_t count)
{
    std::string text;
    for (size_t i = at; i < bytes.size() && i < at + count; ++i) {
        // Room for a space, two digits and the terminator. The cast to uint8_t below keeps bytes
        // from 0x80 up from being sign-extended into more digits.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", static_cast<uint8_t>(bytes[i]));
        text += hex;
    }
    return text;
}

std::array<uint16_t, 9> keyWords(const CLCDGraphData& screen, const CLCDCfgData& config)
{
    std::array<uint16_t, 9> keys{};
    std::copy(screen.m_wKey.begin(), screen.m_wKey.end(), keys.begin());
    // F1 to F3 come from the configuration's row for this screen number, not from the screen, and
    // fill slots 6 to 8.
    const auto& functionKeys = config.m_wFKey[screen.m_byScreenID];
    std::copy(functionKeys.begin(), functionKeys.end(), keys.begin() + 6);
    return keys;
}

// Edit mode "after a password" and the level (bits 3-4) of a data or
// information box; 0 when it needs none.
int passwordLevel(const CCtrlBase& box)
{
    // The casts rely on m_nType matching the box's real class. -1 stands for "no password", since
    // 0 is itself a level. Flags 0x12 have bit 1 set and give 0x12 >> 3 = 2, so level 2.
    uint8_t flags = 0;
    if (box.m_nType == LCD_CTRL_DATA)
        flags = static_cast<const CtrlData&>(box).m_byFlags;
    else if (box.m_nType == LCD_CTRL_INFO)
        flags = static_cast<const CtrlInfo&>(box).m_byFlags;
    else
        return -1;
    if ((flags & 0x02) == 0)
        return -1;
    return (flags >> 3) & 0x03;
}

} // namespace

void CLCDCompile::AddScreen(std::unique_ptr<CLCDGraphData> screen)
{
    if (!screen)
        return;
    const int number = screen->m_byScreenID;
    // Searching for a strictly greater number puts a new 3 into 1, 3, 3, 7 just before the 7; with
    // no greater number the search yields end() and the screen is appended.
    auto at = std::find_if(m_vecScreens.begin(), m_vecScreens.end(),
                           [number](const std::unique_ptr<CLCDGraphData>& s) { return s->m_byScreenID > number; });
    m_vecScreens.insert(at, std::move(screen));
}

int CLCDPicLib::AddToPicLib(const Picture& picture)
{
    // Looked up before the size test, so a picture already held still gets its number when the
    // library is full.
    auto same = std::find(m_vecPictures.begin(), m_vecPictures.end(), picture);
    if (same != m_vecPictures.end())
        return static_cast<int>(same - m_vecPictures.begin());
    if (m_vecPictures.size() >= k_nMaxPictures)
        return -1;
    m_vecPictures.push_back(picture);
    return static_cast<int>(m_vecPictures.size() - 1);
}

void CLCDCompile::error(const char* code, const std::string& argument)
{
    g_fReportCompileError(std::string(), -1, -1, -1, -1, ERROR_POS_NONE, code, argument, ERROR_PAGE_COMPILE);
    ++m_nErrors;
}

bool CLCDCompile::HasScreen(int number)
{
    return std::any_of(m_vecScreens.begin(), m_vecScreens.end(),
                       [number](const auto& screen) { return screen->m_byScreenID == number; });
}

bool CLCDCompile::CheckPages()
{
    const int before = m_nErrors;
    if (!HasScreen(m_Config.m_byStartScreen))
        error(msgcode::LcdStartScreenMissing, std::to_string(m_Config.m_byStartScreen));
    if (!HasScreen(m_Config.m_byDefaultScreen))
        error(msgcode::LcdDefaultScreenMissing, std::to_string(m_Config.m_byDefaultScreen));
    // One slot for each level; passwordLevel masks with 0x03, so the index stays within 0 to 3.
    std::array<bool, 4> reported{};
    for (const auto& screen : m_vecScreens) {
        // The low byte of a jump key is the target screen: a key word ending in 0x05 needs a
        // screen 5 in the list.
        const std::array<uint16_t, 9> keys = keyWords(*screen, m_Config);
        for (size_t k = 0; k < keys.size(); ++k)
            if (g_fLCDKeyFunction(keys[k]) == LCD_KEY_JUMP && !HasScreen(keys[k] & 0xFF))
                error(msgcode::LcdJumpScreenMissing, std::to_string(screen->m_byScreenID) + " " + k_aszKeyNames[k]);
        for (const auto& box : screen->m_arrCtrl) {
            const int level = passwordLevel(*box);
            if (level < 0 || reported[static_cast<size_t>(level)] || m_Config.IsPasswordSet(level))
                continue;
            // Each missing level once per run.
            reported[static_cast<size_t>(level)] = true;
            error(msgcode::LcdPasswordNotSet, std::to_string(level));
        }
    }
    return m_nErrors == before;
}

// Bytes up to 0x80 are single characters looked up in the character library; anything above is
// taken as the start of a pair. Errors don't end the walk, so one text can report several bad
// characters.
void CLCDCompile::AddLattices(const std::string& gbk)
{
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<uint8_t>(gbk[i]);
        bool found = false;
        if (b <= 0x80) {
            found = m_CharLib.AddLattice(b);
            if (!found) {
                error(msgcode::LcdInvalidCharacter, hexBytes(gbk, i, 1));
                continue;
            }
        } else if (isLead(b) && i + 1 < gbk.size() && isTrail(static_cast<uint8_t>(gbk[i + 1]))) {
            // The lead byte is the low half of the code: the bytes B0 A1 are looked up as 0xA1B0.
            found = m_WordLib.AddLattice(static_cast<uint16_t>(b | static_cast<uint8_t>(gbk[i + 1]) << 8));
        }
        if (!found) {
            // The two bytes from here, and the walk goes on behind them.
            error(msgcode::LcdInvalidCharacter, hexBytes(gbk, i, 2));
        }
        // Skips the second byte of a pair, found or not. If a lead byte ends the text, this steps
        // past the end and the loop stops.
        if (b > 0x80)
            ++i;
    }
}

void CLCDCompile::AddText(const std::string& utf8)
{
    const std::optional<std::string> gbk = platform::g_fUtf8ToGbk(utf8);
    if (!gbk) {
        error(msgcode::LcdInvalidCharacter, utf8);
        return;
    }
    AddLattices(*gbk);
}

bool CLCDCompile::OpenLibraries()
{
    // Leftovers of an earlier run would take up numbers and space in the image, and
    // m_vecPicNumbers would still hold its box pointers.
    m_CharLib.RemoveAll();
    m_WordLib.RemoveAll();
    m_PicLib.RemoveAll();
    m_vecPicNumbers.clear();
    const std::string folder = m_strLibFolder.empty() ? platform::g_fExecutableDirectory() : m_strLibFolder;
    std::string why;
    // The second file isn't tried when the first fails, so why describes the file that stopped the
    // run.
    if (!m_CharLib.OpenLibFile(platform::g_fJoinPath(folder, CLCDLatticeLib::k_szCharFile), &why)
        || !m_WordLib.OpenLibFile(platform::g_fJoinPath(folder, CLCDLatticeLib::k_szWordFile), &why)) {
        m_CharLib.CloseLibFile();
        m_WordLib.CloseLibFile();
        // Said, so that the failed build names its cause.
        g_fReportCompileInfo(why, ERROR_PAGE_COMPILE);
        ++m_nErrors;
        return false;
    }
    return true;
}

bool CLCDCompile::LoadLibraries()
{
    if (!OpenLibraries())
        return false;
    const int before = m_nErrors;
    for (const std::string& text : m_Config.m_arrAlarm)
        AddText(text);
    for (const auto& screen : m_vecScreens) {
        for (const auto& box : screen->m_arrCtrl) {
            if (box->m_nType == LCD_CTRL_TEXT) {
                AddText(box->m_strText);
            } else if (box->m_nType == LCD_CTRL_INFO) {
                for (const std::string& message : static_cast<const CtrlInfo&>(*box).m_arrInfo)
                    AddText(message);
            } else if (box->m_nType == LCD_CTRL_PIC) {
                const auto& picture = static_cast<const CtrlPic&>(*box);
                std::array<uint8_t, 2> numbers{};
                for (size_t p = 0; p < 2; ++p) {
                    const int number = m_PicLib.AddToPicLib(p == 0 ? picture.m_byBmp1 : picture.m_byBmp2);
                    if (number < 0) {
                        // A 256th picture would not fit the image's one-byte count.
                        error(msgcode::LcdScreenFailed, std::to_string(screen->m_byScreenID));
                        break;
                    }
                    numbers[p] = static_cast<uint8_t>(number);
                }
                // Keeps a bare pointer to the box, so the screens must stay in m_vecScreens until
                // Serialize is done. After a failed add the entry holds zeros, but the error makes
                // this function return false and Serialize isn't reached.
                m_vecPicNumbers.emplace_back(&picture, numbers);
            }
        }
    }
    m_CharLib.CloseLibFile();
    m_WordLib.CloseLibFile();
    if (m_nErrors != before)
        return false;
    // Words are numbered from 0 and characters go on behind them: with 40 word lattices the first
    // character is number 40. Serialize must write them in the same order.
    m_CharLib.Number(m_WordLib.Number(0));
    return true;
}

// Expects file to hold exactly the 24-byte head, because positions in it are used as file
// positions. With three screens the table fills 182 to 193, the numbers 194 to 196 and the pad
// byte 197; the lattices start at 198 and their offset is 198 - 24 = 174, stored as 00 AE.
bool CLCDCompile::Serialize(std::string& file)
{
    const size_t n = m_vecScreens.size();
    const structLCDImageTexts texts{m_CharLib, m_WordLib};
    file += g_fLCDConfigBlock(m_Config, n);
    // Offsets are filled in once the parts are placed.
    file.append(2 * (3 + n), '\0');
    for (const auto& screen : m_vecScreens)
        file += static_cast<char>(screen->m_byScreenID);
    if (n % 2 != 0)
        file += '\0';
    std::vector<size_t> starts;

    platform::CByteWriter lattices;
    lattices.PutU16BE(2);
    lattices.PutU16BE(static_cast<uint16_t>(m_WordLib.GetCount()));
    lattices.PutU8(static_cast<uint8_t>(m_CharLib.GetCount()));
    lattices.PutBytes(std::string(27, '\0'));
    for (const CLCDLatticeLib* library : {&m_WordLib, &m_CharLib})
        for (const auto& [code, lattice] : library->Used())
            lattices.PutBytes(std::string_view(reinterpret_cast<const char*>(lattice.second.data()),
                                               lattice.second.size()));
    const size_t latticeAt = file.size();
    file += lattices.Take();

    platform::CByteWriter pictures;
    pictures.PutU16BE(3);
    pictures.PutU8(static_cast<uint8_t>(m_PicLib.GetCount()));
    pictures.PutBytes(std::string(29, '\0'));
    for (const CLCDPicLib::Picture& picture : m_PicLib.Pictures())
        pictures.PutBytes(std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()));
    const size_t pictureAt = file.size();
    file += pictures.Take();

    bool written = true;
    for (const auto& screen : m_vecScreens) {
        std::string block;
        // Noted before the block is built, so a failed screen still has an entry and the table
        // keeps its reserved length.
        starts.push_back(file.size());
        if (!g_fLCDScreenBlock(*screen, keyWords(*screen, m_Config), texts, m_vecPicNumbers, block)) {
            // A screen that could not be written is not in the image: the build fails.
            error(msgcode::LcdScreenFailed, std::to_string(screen->m_byScreenID));
            written = false;
        }
        file += block;
    }
    std::string alarms;
    const size_t alarmAt = file.size();
    // The call stands left of && so that the alarm section is still built, and its faults
    // reported, after a screen has failed.
    written = g_fLCDAlarmSection(m_Config, texts, alarms) && written;
    file += alarms;

    size_t at = k_nOffsetsAt;
    auto putOffset = [&](size_t start) {
        // Only the low 16 bits are kept. Larger offsets would wrap, but Compile turns such an
        // image away by its size before writing it.
        const size_t offset = start - k_nBodyStart;
        file[at++] = static_cast<char>(offset >> 8 & 0xFF);
        file[at++] = static_cast<char>(offset & 0xFF);
    };
    putOffset(alarmAt);
    putOffset(latticeAt);
    putOffset(pictureAt);
    for (size_t start : starts)
        putOffset(start);
    return written;
}

int CLCDCompile::Compile(const std::string& path, unsigned& size)
{
    m_nErrors = 0;
    size = 0;
    if (!CheckPages())
        return m_nErrors;
    if (!LoadLibraries())
        return m_nErrors;
    CPLCFile head;
    // Set before the head is written, since the head carries the format word.
    head.m_wFormat = CPLCFile::k_wFormatSecond;
    std::string file;
    head.WriteVKRFileHead(file, PLCFILE_LCD, 2);
    const bool written = Serialize(file);
    // Offsets and the length field are 16 bits: an image that large is
    // refused before it is framed.
    if (file.size() + CPLCFile::k_nTailSize > k_nMaxImageSize) {
        // size still tells the caller how long the image would have been with its tail, while
        // nothing is written to path.
        size = static_cast<unsigned>(file.size() + CPLCFile::k_nTailSize);
        error(msgcode::LcdTooLarge, std::string());
        return m_nErrors;
    }
    // The tail can fail without an error having been counted; the maximum keeps the result from
    // being 0, which means success.
    if (!written || !CPLCFile::WriteVKRFileTail(file, 2))
        return std::max(m_nErrors, 1);
    std::string why;
    if (!platform::g_fWriteFileAtomic(path, file, &why)) {
        g_fReportCompileInfo(path + ": " + why, ERROR_PAGE_COMPILE);
        return ++m_nErrors;
    }
    size = static_cast<unsigned>(file.size());
    return m_nErrors;
}
