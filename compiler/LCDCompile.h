#pragma once
// CLCDCompile: turns the LCD configuration and the screens of the model with
// a display into the LCD image "PLCAPP.LCD". The image build fills it (the
// configuration, then every screen that opened) and calls Compile once; the
// compiler owns the screens.
//
// The image, behind the 24-byte file head (kind 6, format word 0x200):
//   24   158 bytes  configuration block (LCDImageLayout.h)
//   182  2 each     offsets, most significant byte first, counted from byte
//                   24: alarm section, lattice section, picture section,
//                   then one per screen in list order
//   ...  n bytes    the screen numbers, then one zero byte when n is odd
//        lattice section: 00 02, W (16-bit), C (8-bit), 27 zero bytes, the
//                   W word lattices (32 bytes), the C character lattices (16)
//        picture section: 00 03, P, 29 zero bytes, the P pictures (32 bytes)
//        the screen blocks in list order, the alarm section
//   file tail (CRC and 55 55)
// A lattice's number is its position in the lattice section: the word
// lattices first, then the character lattices.

#include "model/LCDData.h"
#include "model/LCDLattice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pictures (16 by 16 dots, 32 bytes) of one LCD image. A picture's number
// is its index; equal pictures share one. The image counts and numbers
// pictures in single bytes, so the library holds at most 255.
class CLCDPicLib {
public:
    static constexpr size_t k_nMaxPictures = 255;
    using Picture = std::array<uint8_t, 32>;
    // The picture's number, or -1 when the library is full (nothing added).
    int AddToPicLib(const Picture& picture);
    size_t GetCount() const { return m_vecPictures.size(); }
    const std::vector<Picture>& Pictures() const { return m_vecPictures; }
    void RemoveAll() { m_vecPictures.clear(); }

private:
    std::vector<Picture> m_vecPictures;
};

class CLCDCompile {
public:
    static constexpr unsigned k_nMaxImageSize = 38912;
    static constexpr size_t k_nConfigBlockSize = 158;

    virtual ~CLCDCompile() = default;

    CLCDCfgData& GetConfig() { return m_Config; }
    // The screen goes before the first screen with a greater number; screens
    // with equal numbers keep the order in which they came.
    void AddScreen(std::unique_ptr<CLCDGraphData> screen);
    const std::vector<std::unique_ptr<CLCDGraphData>>& GetScreens() const { return m_vecScreens; }
    // The folder of the two lattice library files (CLCDLatticeLib::k_szCharFile
    // and k_szWordFile); the program's own folder unless set.
    void SetLibraryFolder(const std::string& folder) { m_strLibFolder = folder; }

    // Writes the image to path; the error count (0: written and it fits).
    // size receives the image's length. No file is written when a check
    // fails before the image is made; an image over k_nMaxImageSize is
    // written (and counted as an error) for the caller to remove.
    virtual int Compile(const std::string& path, unsigned& size);

    // The checks between screens, keys and passwords; true when no error.
    bool CheckPages();
    // Empties the libraries and opens the lattice library files; false
    // (one error, the file named) when either does not open.
    bool OpenLibraries();
    // Collects and numbers the lattices and pictures; true when no error.
    bool LoadLibraries();
    // The lattices of one text in GBK bytes (E0126 for a byte that starts no
    // character of the display).
    void AddLattices(const std::string& gbk);
    int ErrorCount() const { return m_nErrors; }
    const CLCDLatticeLib& CharLib() const { return m_CharLib; }
    const CLCDLatticeLib& WordLib() const { return m_WordLib; }
    const CLCDPicLib& PicLib() const { return m_PicLib; }

protected:
    CLCDCfgData m_Config;
    std::vector<std::unique_ptr<CLCDGraphData>> m_vecScreens;

private:
    bool HasScreen(int number);
    void AddText(const std::string& utf8);
    // The image body behind the head; false when a part could not be written.
    bool Serialize(std::string& file);
    void error(const char* code, const std::string& argument);

    std::string m_strLibFolder;
    CLCDLatticeLib m_CharLib{8};
    CLCDLatticeLib m_WordLib{16};
    CLCDPicLib m_PicLib;
    // Picture numbers of each picture box, by box.
    std::vector<std::pair<const CtrlPic*, std::array<uint8_t, 2>>> m_vecPicNumbers;
    int m_nErrors = 0;
};
