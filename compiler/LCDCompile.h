#pragma once
// CLCDCompile: turns the LCD configuration and the screens of the model with
// a display into the LCD image "PLCAPP.LCD". The image build fills it (the
// configuration, then every screen that opened) and calls Compile once; the
// compiler owns the screens.

#include "model/LCDData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLCDCompile {
public:
    virtual ~CLCDCompile() = default;

    CLCDCfgData& GetConfig() { return m_Config; }
    // The screen goes before the first screen with a greater number; screens
    // with equal numbers keep the order in which they came.
    void AddScreen(std::unique_ptr<CLCDGraphData> screen);
    const std::vector<std::unique_ptr<CLCDGraphData>>& GetScreens() const { return m_vecScreens; }

    // Writes the image to path; the error count (0: written and it fits).
    // size receives the image's length. A screen that cannot be written and
    // a picture beyond the picture library's limit are errors.
    virtual int Compile(const std::string& path, unsigned& size) = 0;

protected:
    CLCDCfgData m_Config;
    std::vector<std::unique_ptr<CLCDGraphData>> m_vecScreens;
};

// The pictures (16 by 16 dots, 32 bytes) of one LCD image. A picture's number
// is its index; the image counts and numbers pictures in single bytes, so the
// library holds at most 255.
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
