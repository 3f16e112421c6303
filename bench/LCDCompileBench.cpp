// The LCD compile of a nearly full image: three screens of text boxes with
// about 1000 different Chinese characters, alarms and pictures, against
// lattice libraries of every GB2312 character. Goal: under 100 ms.
#include "compiler/LCDCompile.h"
#include "model/ErrorCenter.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

std::string Hanzi(int index)
{
    const char bytes[2] = {static_cast<char>(0xB0 + index / 94), static_cast<char>(0xA1 + index % 94)};
    return *platform::g_fGbkToUtf8(std::string_view(bytes, 2));
}

void BM_LCDCompileFullImage(benchmark::State& state)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "tarvik-bench-lcd").string();
    std::filesystem::create_directories(folder);
    std::map<uint16_t, CLCDLatticeLib::Dots> chars, words;
    for (int code = 0; code <= 0x80; ++code)
        chars[static_cast<uint16_t>(code)] = CLCDLatticeLib::Dots(16, static_cast<uint8_t>(code));
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            words[static_cast<uint16_t>(lead | trail << 8)] = CLCDLatticeLib::Dots(32, static_cast<uint8_t>(trail));
    platform::g_fWriteFileAtomic(folder + "/" + CLCDLatticeLib::k_szCharFile, CLCDLatticeLib::MakeLibFile(8, chars));
    platform::g_fWriteFileAtomic(folder + "/" + CLCDLatticeLib::k_szWordFile, CLCDLatticeLib::MakeLibFile(16, words));
    unsigned size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CErrorCenter::ClearAllMessage();
        CLCDCompile compiler;
        compiler.SetLibraryFolder(folder);
        compiler.GetConfig().m_arrAlarm.assign(40, "Alarm " + Hanzi(1));
        int next = 0;
        for (int number = 1; number <= 3; ++number) {
            auto screen = std::make_unique<CLCDGraphData>();
            screen->m_byScreenID = static_cast<uint8_t>(number);
            for (int box = 0; box < 28; ++box) {
                auto text = CCtrlBase::Create(LCD_CTRL_TEXT);
                for (int i = 0; i < 12; ++i)
                    text->m_strText += Hanzi(next++);
                screen->m_arrCtrl.push_back(std::move(text));
            }
            for (int box = 0; box < 4; ++box) {
                auto picture = std::make_unique<CtrlPic>();
                picture->m_byBmp1[0] = static_cast<uint8_t>(number * 8 + box);
                screen->m_arrCtrl.push_back(std::move(picture));
            }
            compiler.AddScreen(std::move(screen));
        }
        state.ResumeTiming();
        if (compiler.Compile(folder + "/PLCAPP.LCD", size) != 0)
            state.SkipWithError("the image did not compile");
    }
    state.counters["bytes"] = size;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LCDCompileFullImage)->Unit(benchmark::kMillisecond);

} // namespace
