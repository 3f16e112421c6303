// The simulator's outside inputs, one harness each (TARVIK_SIM_FUZZ names
// it): its stored flash image (1), a downloaded program run for a few scans
// with changing inputs (2), and frames of the frame protocol sent to its
// server (3).
#include "FuzzInput.h"

#include "SimHarness.h"
#include "sim/Communication.h"
#include "sim/host/FlashImageFile.h"

namespace {

[[maybe_unused]] void FlashImage(const std::string& bytes)
{
    sim::CFlashBuffers buffers;
    std::string error;
    if (!sim::CFlashImageFile::Deserialize(bytes, buffers, &error))
        return;
    const std::string saved = sim::CFlashImageFile::Serialize(buffers);
    sim::CFlashBuffers again;
    g_fFuzzCheck(sim::CFlashImageFile::Deserialize(saved, again, &error), "a saved flash image loads again");
    g_fFuzzCheck(sim::CFlashImageFile::Serialize(again) == saved, "the flash image keeps its bytes");
}

void RunBlock(const std::string& block)
{
    static simtest::CSimHarness plc;
    plc.Command(sim::HOSTCMD_STOP);
    plc.Pass();
    plc.BeginWithProgram(block);
    plc.Run();
    for (int scan = 0; scan < 8; ++scan) {
        for (size_t i = 0; i < 16; ++i)
            plc.in.inputs[i] = static_cast<uint8_t>((scan >> (i % 4)) & 1);
        plc.Pass();
    }
}

// The input as a whole block, and as the instructions of an intact block:
// a mutated block seldom keeps its check sum, so the second form is the one
// that takes mutated instructions past the block check into the program
// check and the scans.
[[maybe_unused]] void Program(const std::string& bytes)
{
    RunBlock(bytes);
    if (bytes.size() <= 0xF000)
        RunBlock(simtest::ProgramBlock(bytes));
}

[[maybe_unused]] void Frames(const std::string& bytes)
{
    static simtest::CSimHarness plc;
    plc.Begin();
    plc.Pass();
    // Each frame: command, sequence, length, then that many data bytes.
    size_t at = 0;
    for (int n = 0; n < 64 && at + 3 <= bytes.size(); ++n) {
        const uint8_t cmd = static_cast<uint8_t>(bytes[at]);
        const uint8_t seq = static_cast<uint8_t>(bytes[at + 1]);
        size_t len = static_cast<uint8_t>(bytes[at + 2]) % (sim::k_nFrameMaxData + 1);
        at += 3;
        len = std::min(len, bytes.size() - at);
        sim::S_FRAME_SHEET frame;
        sim::CCommunication::package(static_cast<uint8_t>(len), cmd, seq,
                                     reinterpret_cast<const uint8_t*>(bytes.data() + at), &frame);
        at += len;
        plc.engine->Slave().HandleFrame(&frame);
        plc.Pass();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
#if TARVIK_SIM_FUZZ == 1
    FlashImage(bytes);
#elif TARVIK_SIM_FUZZ == 2
    Program(bytes);
#else
    Frames(bytes);
#endif
    return 0;
}
