// Writing and reading the project file through real project folders.

#include "ProjectTestSupport.h"

#include "model/Crypter.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Saves and opens projects in real folders and checks the exact bytes, the error texts, the
// prompts and the lock on the project file. Most tests take the golden file as text, replace a few
// pieces, write the result as a project file and open it with a fresh CProjCenter. The bytes read
// before an operation are compared with those afterwards, which shows whether the centre touched
// the file. Answers to questions have to be queued in the shared prompter before the call that
// asks them. Tests of locking open the lock file a second time to see whether the centre still
// holds it.
std::string DataFile(const std::string& name)
{
    return std::string(TARVIK_TEST_DATA_DIR) + "/" + name;
}

} // namespace

TEST_F(CProjectTest, WrittenProjectFileMatchesTheGoldenFile)
{
    CProjCenter centre;
    // The description contains a tag, an ampersand and quotation marks, so the comparison also
    // covers how XML special characters are escaped.
    MakeNewProject(centre, "QX310KA", 0, true, "Demo <line> & \"more\"");
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    std::string written = ReadBytes(ProjectFile());
    // When the variable is set, the bytes just written are also stored at the path it names. This
    // happens before the comparison, so the new output is available even when it differs from the
    // golden file.
    if (const char* out = std::getenv("TARVIK_WRITE_GOLDEN"))
        platform::g_fWriteFileAtomic(out, written);
    EXPECT_EQ(ReadBytes(DataFile("golden_default.tvp")), written);
}

namespace {

// The golden file's text with replacements, written as a project file.
class CProjectFileRead : public CProjectTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns a string. If decoding fails, the test is marked as failed and goes on
    // with whatever text there is.
    std::string GoldenText()
    {
        std::string text;
        EXPECT_TRUE(platform::g_fUtf16LEToUtf8(ReadBytes(DataFile("golden_default.tvp")), text));
        return text;
    }
    // Replaces only the first occurrence, so a search text that occurs more than once needs enough
    // context to select the right place. A missing search text is a failure, since the variant
    // would otherwise equal the golden file and its test would check nothing.
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        std::size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        text.replace(at, from.size(), to);
    }
    // Replacements are applied in order to the same text, so a later one sees the result of the
    // earlier ones. The text is then encoded as UTF-16 with a byte order mark, as in a saved
    // project.
    std::string WriteVariant(const std::vector<std::pair<std::string, std::string>>& replacements,
                             const std::string& name = "Demo.tvp")
    {
        std::string text = GoldenText();
        for (const auto& [from, to] : replacements)
            Replace(text, from, to);
        std::string path = ProjectFile(name);
        EXPECT_TRUE(platform::g_fWriteFileAtomic(path, platform::g_fUtf8ToUtf16LEWithBom(text)));
        return path;
    }
    // The path is set before reading because the paths of the entries are built from the project's
    // folder. version starts at 252 and is replaced by the version found in the file: opening a
    // file of version 242 leaves 242.
    bool Open(CProjCenter& centre, const std::string& path, int& version)
    {
        centre.SetProjectFilePath(path);
        version = 252;
        return centre.Read(path, version);
    }
    // Whether another program could take the project's lock now.
    static bool CanLock(const std::string& path)
    {
        int fd = ::open(CProjectLock::LockPathOf(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        // An flock lock belongs to the opened file, not to the process, so this second open
        // conflicts with a lock held by a centre in the same test. LOCK_NB makes the call fail at
        // once instead of waiting, and closing the descriptor gives up a lock that was obtained.
        bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return locked;
    }
};

} // namespace

TEST_F(CProjectTest, AProjectWithoutFilesIsWrittenAsLaidOut)
{
    CProjCenter centre;
    centre.SetHardwareLexer(nullptr);
    centre.SetProjectInfo("QX310KA", "", m_config.File("QX310KA.so"), 1);
    centre.SetProjectFilePath(ProjectFile());
    // No hardware reader: the CPU version is missing, and a file that could
    // not be read back is not written.
    EXPECT_FALSE(centre.Save());
    EXPECT_FALSE(platform::g_fPathIsFile(ProjectFile()));
    EXPECT_TRUE(centre.IsModified());

    MakeNewProject(centre, "QX310KA", 1, false);
    // Each pass removes the first entry until none is left, because removing entries during an
    // ordinary walk over the list would invalidate the iterator.
    while (!centre.GetFileList().empty())
        centre.RemoveFile(centre.GetFileList().front().nFileID);
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    // Line ends are mixed in this format: CRLF follows the declaration and the closing tag, and a
    // bare LF separates the lines between. MaxFileID stores the next id, not the highest in use,
    // so eight files that have since been removed still give 9.
    const std::string expected = "<?xml version='1.0' encoding='UTF-16'?>\r\n"
                                 "<project>\n"
                                 "\t<Version>252</Version>\n"
                                 "\t<ProjectDesc/>\n"
                                 "\t<DefaultEditor>1</DefaultEditor>\n"
                                 "\t<VKRModal>QX310KA</VKRModal>\n"
                                 "\t<CPUVersion>RT2.0</CPUVersion>\n"
                                 "\t<Capbility>0</Capbility>\n"
                                 "\t<MaxFileID>9</MaxFileID>\n"
                                 "\t<MaxSubID>0</MaxSubID>\n"
                                 "\t<MaxIntID>0</MaxIntID>\n"
                                 "\t<HardwareFile>QX310KA.so</HardwareFile>\n"
                                 "</project>\r\n";
    // Checks the byte order mark separately, so a wrong mark shows up as its own failure. Adding
    // an empty string turns the literal into a std::string for the comparison.
    EXPECT_EQ("\xFF\xFE" + std::string(), ReadBytes(ProjectFile()).substr(0, 2));
    EXPECT_EQ(platform::g_fUtf8ToUtf16LEWithBom(expected), ReadBytes(ProjectFile()));

    CProjCenter reread;
    int version = 0;
    reread.SetProjectFilePath(ProjectFile());
    ASSERT_TRUE(reread.Read(ProjectFile(), version)) << reread.GetLastError();
    EXPECT_TRUE(reread.GetFileList().empty());
    EXPECT_EQ(9, reread.GetNextFileID());
}

TEST_F(CProjectFileRead, SavedProjectReadsBackWhole)
{
    CProjCenter centre;
    // Outer spaces, a CRLF pair and a tab are easily lost when XML is read, so the description
    // contains them all and has to come back unchanged.
    const std::string description = "  Pumps <A> & \"B\"\r\nline two\twith tab  ";
    MakeNewProject(centre, "QX310KA", 2, true, description);
    int wizard = centre.AddFile(k_nFileIL, k_nProgSubroutine, true);
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    EXPECT_FALSE(centre.IsModified());
    EXPECT_TRUE(centre.IsProjectFileHeld());

    CProjCenter reread;
    int version = 0;
    ASSERT_TRUE(Open(reread, ProjectFile(), version)) << reread.GetLastError();
    EXPECT_EQ(252, version);
    // Reading fills the whole centre but must not count as an edit, or closing a project that was
    // only looked at would ask for a save.
    EXPECT_FALSE(reread.IsModified());
    EXPECT_TRUE(m_prompter.Prompts().empty());
    EXPECT_EQ(description, reread.GetDescription());
    EXPECT_EQ(2, reread.GetDefaultEditor());
    EXPECT_EQ("QX310KA", reread.GetPLCModel());
    EXPECT_EQ("RT2.0", reread.GetCPUVersion());
    EXPECT_EQ(centre.GetNextFileID(), reread.GetNextFileID());
    // Counts SBR_1 from the default files and the wizard subroutine added above. That one is also
    // why the entry below is named SBR_2 and has unit number 257.
    EXPECT_EQ(2, reread.GetSubCounter());
    EXPECT_EQ(1, reread.GetIntCounter());
    // The project file stores only the library's file name, so the full path is found again in the
    // configuration folder when the project is read.
    EXPECT_EQ(m_config.File("QX310KA.so"), reread.GetModelLibraryPath());
    EXPECT_EQ(centre.GetFileList(), reread.GetFileList());
    structFileProp entry;
    ASSERT_TRUE(reread.GetFileProp(wizard, entry));
    EXPECT_EQ(257, entry.POUID);
    EXPECT_EQ(m_project.File("POUS/SBR_2.IL"), entry.FileName);
}

TEST_F(CProjectFileRead, SavingAnUnmodifiedProjectWritesNothing)
{
    std::string path = WriteVariant({});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    centre.Close();
    std::string marker = platform::g_fUtf8ToUtf16LEWithBom("not rewritten");
    // The marker is no valid project, so any write by the centre would be visible. Save reports
    // success because there is nothing to store.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, marker));
    EXPECT_TRUE(centre.Save());
    EXPECT_EQ(marker, ReadBytes(path));
}

TEST_F(CProjectFileRead, AProjectFileRemovedOrCutShortBehindAnOpenProjectIsNoticedAndWrittenAgain)
{
    const std::string path = WriteVariant({});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    // These bytes are the reference for the whole test: each later save has to reproduce them
    // exactly.
    const std::string held = ReadBytes(path);
    EXPECT_EQ(centre.GetProjectFileState(), EnumProjectFileState::Same);
    EXPECT_FALSE(centre.IsModified());

    // Deleted: the open project counts as modified, and a save writes the file again without a question.
    std::filesystem::remove(path);
    EXPECT_EQ(centre.GetProjectFileState(), EnumProjectFileState::Missing);
    EXPECT_TRUE(centre.IsModified());
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    EXPECT_EQ(ReadBytes(path), held);
    EXPECT_TRUE(m_prompter.Prompts().empty());
    EXPECT_FALSE(centre.IsModified());

    // Cut short to 100 bytes: the user is asked before the file is overwritten.
    std::filesystem::resize_file(path, 100);
    EXPECT_EQ(centre.GetProjectFileState(), EnumProjectFileState::Changed);
    // The answer is queued before Save asks. No makes the save fail and leaves the other program's
    // 100 bytes in place.
    m_prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_FALSE(centre.Save());
    EXPECT_EQ(std::filesystem::file_size(path), 100u); // kept, as the user chose
    // One prompt in total shows that writing the deleted file again raised no question. Only a
    // file with foreign contents needs the user's consent, because overwriting it would lose
    // something.
    ASSERT_EQ(m_prompter.Prompts().size(), 1u);
    EXPECT_NE(m_prompter.Prompts()[0].text.find("已被其他程序修改"), std::string::npos);
    // Why, in the user's words.
    EXPECT_NE(centre.GetLastError().find("保留了其他程序的修改"), std::string::npos) << centre.GetLastError();
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    EXPECT_EQ(ReadBytes(path), held);

    // A file touched but not changed is still the one held.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(centre.GetProjectFileState(), EnumProjectFileState::Same);
    centre.Close();
}

TEST_F(CProjectFileRead, TheProgramsReturnAsksOnceAboutAFileThatVanished)
{
    const std::string path = WriteVariant({});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    const std::string held = ReadBytes(path);
    // True means the file on disk is in order, either because it was unchanged or because it has
    // just been written again. False means the user declined.
    EXPECT_TRUE(centre.CheckProjectFile());
    EXPECT_TRUE(m_prompter.Prompts().empty());
    std::filesystem::remove(path);
    m_prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_FALSE(centre.CheckProjectFile());
    // The same state again is not asked about twice.
    EXPECT_FALSE(centre.CheckProjectFile());
    ASSERT_EQ(m_prompter.Prompts().size(), 1u);
    EXPECT_NE(m_prompter.Prompts()[0].text.find("已被删除或移走"), std::string::npos);
    // A save still writes it.
    ASSERT_TRUE(centre.Save());
    EXPECT_EQ(ReadBytes(path), held);
    // Damaged later by another program, and the user agrees: written again at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "damaged";
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    EXPECT_TRUE(centre.CheckProjectFile());
    EXPECT_EQ(ReadBytes(path), held);
    EXPECT_EQ(m_prompter.Prompts().size(), 2u);
    centre.Close();
}

// Newer files are refused with a message, clearly older ones open only after a Yes, and 251 and
// 252 open silently. "1000" and "10" show that versions are compared as numbers: as text, "1000"
// would sort before "252" and pass for an old file. A leading space, as in " 251", is accepted.
TEST_F(CProjectFileRead, VersionGate)
{
    struct {
        const char* version;
        bool asks;
        platform::EnumPromptAnswer answer;
        bool opens;
        const char* message;
    } cases[] = {
        {"253", false, platform::EnumPromptAnswer::Ok, false, "所选工程文件版本高于当前程序，请先升级程序"},
        {"1000", false, platform::EnumPromptAnswer::Ok, false, "所选工程文件版本高于当前程序，请先升级程序"},
        {"242", true, platform::EnumPromptAnswer::Yes, true, nullptr},
        {"242", true, platform::EnumPromptAnswer::No, false, nullptr},
        {"10", true, platform::EnumPromptAnswer::Yes, true, nullptr},
        {"236", true, platform::EnumPromptAnswer::No, false, nullptr},
        {"251", false, platform::EnumPromptAnswer::Ok, true, nullptr},
        {"252", false, platform::EnumPromptAnswer::Ok, true, nullptr},
        {" 251", false, platform::EnumPromptAnswer::Ok, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The prompter is shared by all the cases, so prompts of the previous case have to be
        // dropped before this one is counted.
        m_prompter.Clear();
        if (c.asks)
            m_prompter.Push(c.answer);
        std::string path = WriteVariant({{"<Version>252</Version>", std::string("<Version>") + c.version + "</Version>"}});
        std::string before = ReadBytes(path);
        CProjCenter centre;
        int version = 0;
        EXPECT_EQ(c.opens, Open(centre, path, version));
        if (c.opens) {
            // The caller receives the file's own version, even when the user agreed to the
            // upgrade, and can tell from it that an old project was opened.
            EXPECT_EQ(std::atoi(c.version), version);
        }
        const auto& prompts = m_prompter.Prompts();
        if (c.asks) {
            ASSERT_EQ(1u, prompts.size());
            EXPECT_EQ(path + "\n此工程文件是旧版本，必须先升级到当前版本才能进行后续操作，是否继续？", prompts[0].text);
            EXPECT_EQ(platform::EnumPromptButtons::YesNo, prompts[0].buttons);
            EXPECT_EQ(platform::EnumPromptIcon::Question, prompts[0].icon);
        } else if (c.message) {
            ASSERT_EQ(1u, prompts.size());
            EXPECT_EQ(c.message, prompts[0].text);
        } else {
            EXPECT_TRUE(prompts.empty());
        }
        // Holds for the accepted upgrades too: reading does not rewrite the file, whatever the
        // answer was.
        EXPECT_EQ(before, ReadBytes(path));
    }
}

TEST_F(CProjectFileRead, SecondFamilyModelsOpenAsTheirTwins)
{
    // Puts the twin's library into the configuration folder, so the first half of the test can
    // find a path for it. The second half needs a library that is not there.
    std::string twin = AddModelLibrary("QX310KA", "QX320.so");
    std::string path = WriteVariant({{"<VKRModal>QX310KA</VKRModal>", "<VKRModal>RV305</VKRModal>"},
                                     {"<HardwareFile>QX310KA.so</HardwareFile>", "<HardwareFile>RV305.dll</HardwareFile>"}});
    std::string before = ReadBytes(path);
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    // Model and library names are translated in memory while reading: RV305 becomes QX320, and
    // RV305.dll becomes QX320.so. The project still counts as unmodified, so opening alone does
    // not lead to a rewrite.
    EXPECT_EQ("QX320", centre.GetPLCModel());
    EXPECT_EQ(twin, centre.GetModelLibraryPath());
    EXPECT_EQ("QX320.so", centre.GetHardwareFileName());
    EXPECT_FALSE(centre.IsModified());
    EXPECT_EQ(before, ReadBytes(path)); // the old names stay until the file is next written

    // RV305_V2 too; a model library that the configuration folder lacks leaves no path.
    path = WriteVariant({{"<VKRModal>QX310KA</VKRModal>", "<VKRModal>RV305_V2</VKRModal>"},
                         {"<HardwareFile>QX310KA.so</HardwareFile>", "<HardwareFile>RV301.dll</HardwareFile>"}},
                        "Other.tvp");
    CProjCenter other;
    ASSERT_TRUE(Open(other, path, version)) << other.GetLastError();
    EXPECT_EQ("QX320", other.GetPLCModel());
    // A missing library does not stop the project from opening. The path stays empty, while the
    // translated file name, QX310.dll for RV301.dll, is kept.
    EXPECT_EQ("", other.GetModelLibraryPath());
    EXPECT_EQ("QX310.dll", other.GetHardwareFileName());
}

// Covers input that fails at different stages, from an empty file to well-formed XML of another
// kind. The 301-byte case cannot be whole UTF-16 text, as that uses two bytes per unit. The
// garbage is built with an explicit length of 13, because its first byte is zero and would
// otherwise end the string at once.
TEST_F(CProjectFileRead, BadAndForeignFilesGiveClearErrorsAndTouchNothing)
{
    std::string golden = GoldenText();
    std::string goldenBytes = platform::g_fUtf8ToUtf16LEWithBom(golden);
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", goldenBytes.substr(0, goldenBytes.size() / 2)},
        {"odd length", goldenBytes.substr(0, 301)},
        {"garbage", std::string("\x00\x01\x02\xFF\xFE\x00garbage", 13)},
        {"foreign XML", "<?xml version=\"1.0\"?>\n<HARDWAREDEF><CPUVersion>RT2.0</CPUVersion></HARDWAREDEF>"},
        // UTF-8 bytes under a declaration of UTF-16.
        {"UTF-8 copy", golden.substr(golden.find('<'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = ProjectFile("Bad.tvp");
        ASSERT_TRUE(platform::g_fWriteFileAtomic(path, c.bytes));
        CProjCenter centre;
        int version = 0;
        bool opened = Open(centre, path, version);
        EXPECT_FALSE(opened);
        // Each failure has to leave a reason, an empty list and no hold on the file, so another
        // program can still take it.
        EXPECT_FALSE(centre.GetLastError().empty());
        EXPECT_TRUE(centre.GetFileList().empty());
        EXPECT_FALSE(centre.IsProjectFileHeld());
        EXPECT_EQ(c.bytes, ReadBytes(path));
    }
    CProjCenter missing;
    int version = 0;
    EXPECT_FALSE(Open(missing, ProjectFile("Missing.tvp"), version));
    EXPECT_FALSE(missing.GetLastError().empty());
}

// Each case damages a single place in an otherwise valid file, so the reported reason can be tied
// to it. The POUID case includes the start of entry 4 in its search text, because the value -1
// occurs in several entries and the bare line would hit the first of them.
TEST_F(CProjectFileRead, DamagedEntriesAndHeadersAreRefused)
{
    struct {
        const char* what;
        std::string from;
        std::string to;
        const char* error; // a part of the reason, in the UI's language (the file is the caller's to name)
    } cases[] = {
        {"file without POUID", "\t\t<POUID>-1</POUID>\n\t</file>\n\t<file id=\"4\">", "\n\t</file>\n\t<file id=\"4\">", "文件列表已损坏"},
        {"file without id", "<file id=\"5\">", "<file>", "文件列表已损坏"},
        {"no VKRModal", "\t<VKRModal>QX310KA</VKRModal>\n", "", "VKRModal"},
        {"empty CPUVersion", "<CPUVersion>RT2.0</CPUVersion>", "<CPUVersion></CPUVersion>", "CPUVersion"},
        {"no MaxIntID", "\t<MaxIntID>1</MaxIntID>\n", "", "MaxIntID"},
        {"empty Version", "<Version>252</Version>", "<Version> </Version>", "Version"},
        {"file name with folder", "<FileName>SBR_1.LD</FileName>", "<FileName>..\\..\\SBR_1.LD</FileName>", "SBR_1.LD"},
        {"file name with slash", "<FileName>MAIN.LD</FileName>", "<FileName>/etc/passwd</FileName>", "passwd"},
        {"library with folder", "<HardwareFile>QX310KA.so</HardwareFile>", "<HardwareFile>..\\evil.dll</HardwareFile>", "evil"},
        {"absolute library", "<HardwareFile>QX310KA.so</HardwareFile>", "<HardwareFile>/tmp/evil.so</HardwareFile>", "evil"},
        {"duplicate id", "<file id=\"3\">", "<file id=\"2\">", "文件编号2"},
        {"damaged password", "<project>", "<project id=\"@@@$!!!\">", "工程密码已损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WriteVariant({{c.from, c.to}});
        std::string before = ReadBytes(path);
        CProjCenter centre;
        int version = 0;
        EXPECT_FALSE(Open(centre, path, version));
        // The reason has to contain the expected part but not the project's path, since the caller
        // adds the file's name and would otherwise show it twice.
        EXPECT_NE(std::string::npos, centre.GetLastError().find(c.error)) << centre.GetLastError();
        EXPECT_EQ(std::string::npos, centre.GetLastError().find(path)) << centre.GetLastError();
        EXPECT_TRUE(centre.GetFileList().empty());
        // With the file list, this shows that a failed read leaves nothing half loaded, even when
        // the damage comes after the model in the file.
        EXPECT_EQ("", centre.GetPLCModel());
        EXPECT_EQ(before, ReadBytes(path));
        EXPECT_TRUE(m_prompter.Prompts().empty());
    }
}

TEST_F(CProjectFileRead, OnlyLcdFileNamesMakeLcdEntries)
{
    // Sets up both directions: a subroutine whose name merely contains LcdWnd, and a monitor entry
    // whose stored file name fits the screen pattern exactly. The first stays a ladder program in
    // POUS, while the second becomes a screen in DATA.
    std::string path = WriteVariant({{"<Caption>SBR_1</Caption>", "<Caption>MyLcdWnd</Caption>"},
                                     {"<FileName>SBR_1.LD</FileName>", "<FileName>MyLcdWnd.LD</FileName>"},
                                     {"<FileName>EMT_1.CMT</FileName>", "<FileName>LcdWnd4.LSC</FileName>"}});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    structFileProp entry;
    ASSERT_TRUE(centre.GetFileProp(2, entry));
    EXPECT_EQ(k_nFileLD, entry.FileType);
    EXPECT_EQ(m_project.File("POUS/MyLcdWnd.LD"), entry.FileName);
    ASSERT_TRUE(centre.GetFileProp(5, entry));
    EXPECT_EQ(k_nFileLcdScreen, entry.FileType);
    EXPECT_EQ(m_project.File("DATA/LcdWnd4.LSC"), entry.FileName);
}

TEST_F(CProjectFileRead, EncryptedProgramsAreFlaggedAndIdsNeverReused)
{
    std::string program = m_project.File("POUS/SBR_1.LD");
    ASSERT_TRUE(platform::g_fMakeDirectories(m_project.File("POUS")));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(program, "program bytes"));
    // The file must be encrypted before the project is opened, because the bCrypted flag is set
    // from the program file on disk while reading. The plain MAIN.LD beside it is the
    // counter-example.
    ASSERT_EQ(1, CCrypter::EncryptFileA(program, "pw", g_fGetProgramCipherParameter(), 0));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(m_project.File("POUS/MAIN.LD"), "plain"));
    // A stored counter behind the list's ids.
    std::string path = WriteVariant({{"<MaxFileID>11</MaxFileID>", "<MaxFileID>3</MaxFileID>"}});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    structFileProp entry;
    ASSERT_TRUE(centre.GetFileProp(2, entry));
    EXPECT_EQ(1, entry.bCrypted);
    ASSERT_TRUE(centre.GetFileProp(1, entry));
    EXPECT_EQ(0, entry.bCrypted);
    // The list has ids up to 10 while the stored counter says 3. The larger claim wins, so the
    // next id is 11; trusting the counter would give a new file the id of an existing one.
    EXPECT_EQ(11, centre.GetNextFileID());
    EXPECT_EQ(11, centre.AddFile(k_nFileMonitor, k_nProgNone));
}

TEST_F(CProjectFileRead, FileIdsAtTheTopOfTheRangeLeaveNoneForANewFile)
{
    // A list whose highest id is the last one of the range has no next id: refused.
    for (const char* id : {"2147483647", "2147483646"}) {
        SCOPED_TRACE(id);
        // Entry 5 takes the large id and becomes the highest in the list, while the stored counter
        // stays at 11.
        std::string path = WriteVariant({{"<file id=\"5\">", std::string("<file id=\"") + id + "\">"}});
        CProjCenter centre;
        int version = 0;
        const bool opened = Open(centre, path, version);
        if (std::string(id) == "2147483647") {
            EXPECT_FALSE(opened);
            // 2147483647 is the largest 32-bit signed value, so adding one for the next id would
            // overflow. The file is refused on reading instead of being opened without a usable
            // id.
            EXPECT_NE(std::string::npos, centre.GetLastError().find("no file id")) << centre.GetLastError();
            EXPECT_TRUE(centre.GetFileList().empty());
            continue;
        }
        // One below the top opens, and the id after it is the last the range has: never handed out.
        ASSERT_TRUE(opened) << centre.GetLastError();
        EXPECT_EQ(2147483647, centre.GetNextFileID());
        const size_t files = centre.GetFileList().size();
        // Both ways of adding have to fail here, AddFile with 0 and InsertFileProp with false, and
        // neither may change the list.
        EXPECT_EQ(0, centre.AddFile(k_nFileMonitor, k_nProgNone));
        structFileProp entry;
        entry.FileType = k_nFileIL;
        entry.ProgType = k_nProgSubroutine;
        entry.Caption = "Imported";
        EXPECT_FALSE(centre.InsertFileProp(entry, false));
        EXPECT_EQ(files, centre.GetFileList().size());
        EXPECT_NE(std::string::npos, centre.GetLastError().find("file id")) << centre.GetLastError();
    }
    // A stored counter beyond the range leaves no id either.
    std::string path = WriteVariant({{"<MaxFileID>11</MaxFileID>", "<MaxFileID>4294967295</MaxFileID>"}});
    CProjCenter centre;
    int version = 0;
    EXPECT_FALSE(Open(centre, path, version));
    EXPECT_NE(std::string::npos, centre.GetLastError().find("no file id")) << centre.GetLastError();
}

TEST_F(CProjectFileRead, ProgramCountersAtTheTopOfTheRangeStayThere)
{
    // Both counters start at the largest 32-bit signed value, where one more addition would
    // overflow. They stay there, and adding files goes on working.
    std::string path = WriteVariant({{"<MaxSubID>1</MaxSubID>", "<MaxSubID>2147483647</MaxSubID>"},
                                     {"<MaxIntID>1</MaxIntID>", "<MaxIntID>2147483647</MaxIntID>"}});
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version)) << centre.GetLastError();
    const int sub = centre.AddFile(k_nFileLD, k_nProgSubroutine);
    const int interrupt = centre.AddFile(k_nFileLD, k_nProgInterrupt);
    EXPECT_NE(0, sub);
    EXPECT_NE(0, interrupt);
    EXPECT_EQ(2147483647, centre.GetSubCounter());
    EXPECT_EQ(2147483647, centre.GetIntCounter());
    structFileProp entry;
    ASSERT_TRUE(centre.GetFileProp(sub, entry));
    // The caption comes from the first free name in the list, not from the counter, so it is SBR_2
    // although the counter stands at 2147483647.
    EXPECT_EQ("SBR_2", entry.Caption);
}

TEST_F(CProjectFileRead, TheOpenProjectFileIsHeld)
{
    std::string path = WriteVariant({});
    CProjCenter centre;
    int version = 0;
    // Shows that the lock is free before the project is opened, so the later refusal can only come
    // from this centre.
    ASSERT_TRUE(CanLock(path));
    ASSERT_TRUE(Open(centre, path, version));
    EXPECT_TRUE(centre.IsProjectFileHeld());
    EXPECT_FALSE(CanLock(path));

    // A save replaces the file and holds the new one.
    centre.SetModified(true);
    ASSERT_TRUE(centre.Save()) << centre.GetLastError();
    EXPECT_FALSE(CanLock(path));

    // A second centre reads the project, is told who holds it, and writes nothing over it.
    CProjCenter second;
    // Reading works without the lock, so the second centre opens the project but does not hold it.
    // Both centres live in this test process, which is why the reported holder is the process's
    // own id.
    ASSERT_TRUE(Open(second, path, version));
    EXPECT_FALSE(second.IsProjectFileHeld());
    EXPECT_EQ(second.GetLockState(), EnumProjectLock::HeldElsewhere);
    EXPECT_EQ(second.GetLockHolder().nProcess, static_cast<long long>(::getpid()));
    const std::string before = ReadBytes(path);
    // Without this flag Save would return true with nothing to write, and the refusal for a
    // missing lock would not be reached.
    second.SetModified(true);
    EXPECT_FALSE(second.Save());
    EXPECT_NE(second.GetLastError().find("已在别处打开"), std::string::npos) << second.GetLastError();
    EXPECT_EQ(ReadBytes(path), before);
    second.Close();

    centre.Close();
    // Close gives the lock back and empties the list. A centre that was given no project path has
    // no file to lock and reports Unavailable.
    EXPECT_TRUE(CanLock(path));
    EXPECT_TRUE(centre.GetFileList().empty());
    CProjCenter none;
    EXPECT_EQ(none.LockProjectFile(), EnumProjectLock::Unavailable);
}

TEST_F(CProjectFileRead, AFailedSaveKeepsTheProjectAndItsFile)
{
    std::string path = WriteVariant({});
    std::string before = ReadBytes(path);
    CProjCenter centre;
    int version = 0;
    ASSERT_TRUE(Open(centre, path, version));
    // Leaves a real unsaved change in the project, so the test can see that the failed save does
    // not drop it.
    centre.AddFile(k_nFileMonitor, k_nProgNone);
    // A description that XML cannot carry makes the write fail before anything is written.
    centre.SetProjectInfo(centre.GetPLCModel(), std::string("bell\x07"), centre.GetModelLibraryPath(), 0);
    EXPECT_FALSE(centre.Save());
    EXPECT_FALSE(centre.GetLastError().empty());
    EXPECT_TRUE(centre.IsModified());
    // The old file survives byte for byte and is still held, so the user can correct the
    // description and save again.
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_TRUE(centre.IsProjectFileHeld());

    // A folder that does not exist.
    centre.SetProjectInfo(centre.GetPLCModel(), "fine", centre.GetModelLibraryPath(), 0);
    // The description is valid again, so only the missing folder can make this save fail. The
    // project stays modified, and its contents remain in memory for another attempt.
    centre.SetProjectFilePath(m_project.File("gone/Demo.tvp"));
    EXPECT_FALSE(centre.Save());
    EXPECT_TRUE(centre.IsModified());
}
