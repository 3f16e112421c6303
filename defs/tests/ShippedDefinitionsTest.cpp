// The definitions the build writes from their sources (the instruction set
// and every model's hardware and special-module definitions, in both
// languages) against the shipped copies kept in data/shipped: byte for byte,
// so that no reader sees a change it was not meant to. After a deliberate
// change of a source, scripts/write-definitions writes the kept copies anew
// from the build (this test with TARVIK_WRITE_REFERENCES=all; =1 writes
// those that are missing).

#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string WriteMode()
{
    const char* mode = std::getenv("TARVIK_WRITE_REFERENCES");
    return mode ? mode : "";
}

std::string Bytes(const fs::path& file)
{
    std::string bytes;
    platform::g_fReadWholeFile(file.string(), bytes, nullptr);
    return bytes;
}

// Where two texts part: the line number and both lines.
std::string FirstDifference(const std::string& built, const std::string& kept)
{
    std::istringstream a(built);
    std::istringstream b(kept);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        bool moreA = static_cast<bool>(std::getline(a, lineA));
        bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "they differ in their last line break";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + ": built \"" + (moreA ? lineA : "(end)") + "\", kept \"" +
                   (moreB ? lineB : "(end)") + "\"";
    }
}

// The shipped definitions the build writes, relative to its definitions
// folder: common/INSTRUCTION_<lang>.xml, <model>/HARDWARE_<lang>.xml and
// <model>/MODULES_<lang>.xml.
std::set<fs::path> BuiltDefinitions(const fs::path& built)
{
    std::set<fs::path> files;
    for (const fs::directory_entry& folder : fs::directory_iterator(built)) {
        if (!folder.is_directory())
            continue;
        const std::vector<std::string> names = folder.path().filename() == "common"
                                                   ? std::vector<std::string>{"INSTRUCTION_"}
                                                   : std::vector<std::string>{"HARDWARE_", "MODULES_"};
        for (const std::string& name : names)
            for (const char* lang : {"en", "cn"}) {
                fs::path file = folder.path().filename() / (name + lang + ".xml");
                if (fs::exists(built / file))
                    files.insert(file);
            }
    }
    return files;
}

TEST(ShippedDefinitions, TheBuildWritesEveryKeptCopyByteForByte)
{
    const fs::path kept = TARVIK_SHIPPED_DEFINITIONS;
    const fs::path built = TARVIK_BUILT_DEFINITIONS;
    const std::string mode = WriteMode();
    std::set<fs::path> keptFiles;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kept)) {
        if (entry.is_regular_file())
            keptFiles.insert(fs::relative(entry.path(), kept));
    }
    ASSERT_TRUE(keptFiles.count("common/INSTRUCTION_en.xml") && keptFiles.count("common/INSTRUCTION_cn.xml"));
    const std::set<fs::path> builtFiles = BuiltDefinitions(built);
    ASSERT_FALSE(builtFiles.empty()) << built;

    for (const fs::path& file : builtFiles) {
        const std::string bytes = Bytes(built / file);
        ASSERT_FALSE(bytes.empty()) << file;
        if (!keptFiles.count(file)) {
            if (mode.empty()) {
                ADD_FAILURE() << "the build writes " << file << ", of which no copy is kept in " << kept
                              << " (TARVIK_WRITE_REFERENCES=1 keeps it)";
                continue;
            }
            fs::create_directories((kept / file).parent_path());
        } else if (mode != "all") {
            const std::string reference = Bytes(kept / file);
            EXPECT_TRUE(bytes == reference) << file << " as built differs from the kept copy: "
                                            << FirstDifference(bytes, reference);
            continue;
        }
        std::string why;
        ASSERT_TRUE(platform::g_fWriteFileAtomic((kept / file).string(), bytes, &why)) << why;
    }
    for (const fs::path& file : keptFiles)
        EXPECT_TRUE(builtFiles.count(file)) << "a copy of " << file << " is kept, but the build no longer writes it";
}

} // namespace
