// The build tool that writes the instruction list's keyword table from the
// instruction set: run for real on definitions in a temporary folder.

#include "platform/AtomicFile.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

TEST(KeyWordTableGen, WritesEveryInstructionAsWrittenInILAndRefusesADefinitionWithoutInstructions)
{
    CTestTempDir dir;
    const std::string out = dir.File("KeyWords.xml");
    // Replaces the definition and runs the tool on it. The temporary stream is destroyed at the
    // end of its statement, so the file is written out and closed before the tool starts.
    auto run = [&](const std::string& definition) {
        std::ofstream(dir.File("INSTRUCTION.xml"), std::ios::binary) << definition;
        const std::string command = std::string("'") + TARVIK_KEYWORD_TABLE_GEN + "' '" + dir.File("INSTRUCTION.xml") +
                                    "' '" + out + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto written = [&] {
        std::string bytes;
        platform::g_fReadWholeFile(out, bytes);
        return bytes;
    };

    // The names are deliberately out of order, and NOTANINSTRUCTION stands outside the INSTRUCTION
    // element, so it must not become a key.
    ASSERT_EQ(run("<INSTRUCTION_DESC><INSTRUCTION><LD><code>16</code></LD><LD12/><CRC16/><MOV/></INSTRUCTION>"
                  "<INSTRUCTTYPE><instruct><NOTANINSTRUCTION/></instruct></INSTRUCTTYPE></INSTRUCTION_DESC>"),
              0);
    const std::string table = written();
    // Expects sorted keys: CRC16 comes first although it is third in the input. LD12 turns into
    // LD<>, escaped for XML, while CRC16 keeps its digits.
    EXPECT_NE(table.find("<Key>CRC16</Key>\n\t<Key>LD</Key>\n\t<Key>LD&lt;&gt;</Key>\n\t<Key>MOV</Key>\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("NOTANINSTRUCTION"), std::string::npos);

    // Three refusals: text that is cut off, a definition without an INSTRUCTION element, and one
    // whose INSTRUCTION element is empty.
    for (const char* bad : {"<INSTRUCTION_DESC><INSTRUCTION>", "<INSTRUCTION_DESC><INSTRUCTTYPE/></INSTRUCTION_DESC>",
                            "<INSTRUCTION_DESC><INSTRUCTION></INSTRUCTION></INSTRUCTION_DESC>"}) {
        EXPECT_EQ(run(bad), 1) << bad;
        EXPECT_EQ(written(), table) << bad; // left untouched
    }
}
