// Makes the two lattice libraries of the LCD image (CLCDLatticeLib) from the
// display's font: every single-byte character 0x00 to 0x80 and every
// double-byte GBK character, drawn as the designer draws them.
//     LCDLatticeMaker <folder>
#include "editors/lcd/LCDFont.h"
#include "model/LCDLattice.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>

namespace {

// Packs the drawn cell row by row from the top, with the leftmost pixel of each byte in its
// highest bit. A cell 8 wide gives 16 bytes and one 16 wide gives 32.
CLCDLatticeLib::Dots draw(const QString& text, int width)
{
    QImage image(width, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter sits in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        g_fDrawLCDChar(painter, 0, 0, width, text);
    }
    // At width 16 the pixel x = 10, y = 3 goes to byte 3 * 2 + 1 = 7 as bit 0x80 >> 2 = 0x20.
    CLCDLatticeLib::Dots dots(static_cast<size_t>(width / 8 * 16), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                dots[static_cast<size_t>(y * (width / 8) + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return dots;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: LCDLatticeMaker <folder>\n");
        return 2;
    }
    // Qt needs the application object before fonts can be used, so it comes ahead of the first
    // draw.
    QGuiApplication app(argc, argv);
    std::map<uint16_t, CLCDLatticeLib::Dots> chars, words;
    for (int code = 0; code <= 0x80; ++code) {
        const std::optional<std::string> utf8 = platform::g_fGbkToUtf8(std::string(1, static_cast<char>(code)));
        // Control codes, 0x7F and 0x80 get 16 zero bytes instead of a drawing, so chars has an
        // entry for every code of the loop.
        const bool printable = code >= 0x20 && code < 0x7F && utf8;
        chars[static_cast<uint16_t>(code)] =
            printable ? draw(QString::fromStdString(*utf8), 8) : CLCDLatticeLib::Dots(16, 0);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::string> utf8 = platform::g_fGbkToUtf8(std::string_view(bytes, 2));
            // The lead byte is the low half of the key: lead 0xB0 with trail 0xA1 gives 0xA1B0.
            // Pairs that do not convert get no entry.
            if (utf8)
                words[static_cast<uint16_t>(lead | trail << 8)] = draw(QString::fromStdString(*utf8), 16);
        }
    const std::string folder = argv[1];
    std::string why;
    // The first failed write ends the run, so the character file may already be there when the
    // word file fails.
    for (const auto& [name, width, lattices] :
         {std::tuple{CLCDLatticeLib::k_szCharFile, 8, &chars}, std::tuple{CLCDLatticeLib::k_szWordFile, 16, &words}})
        if (!platform::g_fWriteFileAtomic(platform::g_fJoinPath(folder, name),
                                          CLCDLatticeLib::MakeLibFile(width, *lattices), &why)) {
            std::fprintf(stderr, "LCDLatticeMaker: %s\n", why.c_str());
            return 1;
        }
    return 0;
}
