// Program library files: exporting a project's subroutines and interrupt
// programs and importing them into another project, over real files.

#include "project/ProgramLibrary.h"

#include "ProjectTestSupport.h"
#include "model/BaseData.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/StringTable.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace {

struct CRecordingLibraryHost : ILibraryHost {
    bool IsFileWindowOpen(int fileId) override { return fileId == openWindow; }
    void CloseFileWindow(int fileId) override { closed.push_back(fileId); }
    void OpenFileByID(int fileId) override { opened.push_back(fileId); }
    bool SaveCurrentProject() override
    {
        ++projectSaves;
        return true;
    }
    void RefreshWorkspaceBars() override { ++refreshes; }
    void ShowRowCell(int row, int column) override { shown.push_back({row, column}); }

    int openWindow = 0;
    std::vector<int> closed, opened;
    int projectSaves = 0, refreshes = 0;
    std::vector<std::pair<int, int>> shown;
};

std::string text(unsigned id, std::initializer_list<std::string> values = {})
{
    return g_fLoadFilledString(id, values);
}

} // namespace

class CProgramLibraryTest : public CProjectTest {
protected:
    void SetUp() override
    {
        CProjectTest::SetUp();
        MakeNewProject(m_centre, "QX310KA", 1);  // IL main, subroutine and interrupt program
        for (const structFileProp& e : m_centre.GetFileList())
            if (e.ProgType != k_nProgNone) WriteProgram(e, "// " + e.Caption + "\nLD X0\nOUT Y0\n");
        m_library = m_project.File("lib");
        std::filesystem::create_directories(m_library);
    }

    void WriteProgram(const structFileProp& e, const std::string& body)
    {
        CILData il;
        il.SetText(body);
        ASSERT_TRUE(il.SaveFile(e.FileName)) << il.GetLastError();
    }
    structFileProp ByKind(int progType)
    {
        for (const structFileProp& e : m_centre.GetFileList())
            if (e.ProgType == progType) return e;
        ADD_FAILURE() << "no program of kind " << progType;
        return {};
    }
    // A library file made by exporting a program of a project of its own.
    void MakeLibraryFile(const std::string& title, int progType, int fileType, const std::string& description,
                         const std::string& tag = CBaseData::k_strLibraryTag)
    {
        std::unique_ptr<CBaseData> program;
        if (fileType == k_nFileLD) {
            program = std::make_unique<CLDData>();
        } else {
            auto il = std::make_unique<CILData>();
            il->SetText("// library " + title + "\nLD X1\nOUT Y1\n");
            program = std::move(il);
        }
        program->SetLibOprMod();
        program->SetLibPrgProp(static_cast<uint16_t>(progType), static_cast<uint16_t>(fileType), description);
        ASSERT_TRUE(program->SaveFile(m_library + "/" + title + ".EXP")) << program->GetLastError();
        if (tag != CBaseData::k_strLibraryTag) {
            // Same layout, another system's tag.
            std::string bytes = ReadBytes(m_library + "/" + title + ".EXP");
            const size_t at = bytes.find(CBaseData::k_strLibraryTag);
            ASSERT_NE(std::string::npos, at);
            bytes.replace(at, tag.size(), tag);
            ASSERT_TRUE(platform::g_fWriteFileAtomic(m_library + "/" + title + ".EXP", bytes));
        }
    }
    CProgramImport MakeImport()
    {
        CProgramImport import(m_centre, m_host);
        import.SetFolder(m_library);
        import.FillList();
        return import;
    }
    structLibraryRow* RowOf(std::vector<structLibraryRow>& rows, const std::string& program)
    {
        for (structLibraryRow& row : rows)
            if (row.strProgram == program) return &row;
        return nullptr;
    }

    CProjCenter m_centre;
    CRecordingLibraryHost m_host;
    std::string m_library;
};

TEST_F(CProgramLibraryTest, ExportListsSubroutinesAndInterruptsAndWritesLibraryFiles)
{
    CProgramExport exporter(m_centre, m_host);
    exporter.SetFolder(m_library);
    exporter.FillList();
    auto& rows = exporter.Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(text(62928), rows[0].strKind);
    EXPECT_EQ(text(62929), rows[1].strKind);
    EXPECT_EQ(rows[0].strProgram, rows[0].strTarget);

    rows[0].bChecked = rows[1].bChecked = true;
    rows[0].strTarget = "Pump ";  // a trailing space is as valid; the file keeps it
    rows[0].strDescription = "pump control";
    structLibraryPass pass = exporter.Export();
    EXPECT_EQ(2, pass.nDone);
    EXPECT_FALSE(rows[0].bChecked);
    EXPECT_EQ(std::vector<std::string>{text(62823, {"2", "0"})}, m_prompter.MessageTexts());

    std::string tag, description;
    uint16_t kind = 0, type = 0;
    ASSERT_TRUE(CBaseData::ReadLibPrgInfo(m_library + "/Pump .EXP", tag, description, kind, type));
    EXPECT_EQ("Tarvik", tag);
    EXPECT_EQ("pump control", description);
    EXPECT_EQ(k_nProgSubroutine, kind);
    EXPECT_EQ(k_nFileIL, type);
    CILData back;
    back.SetLibOprMod();
    ASSERT_TRUE(back.OpenFile(m_library + "/Pump .EXP")) << back.GetLastError();
    EXPECT_NE(std::string::npos, back.GetText().find("LD X0"));
}

TEST_F(CProgramLibraryTest, ExportRefusalsCountAsFailuresAndStayChecked)
{
    CProgramExport exporter(m_centre, m_host);
    exporter.SetFolder(m_library);
    exporter.FillList();
    auto& rows = exporter.Rows();

    // Nothing chosen.
    exporter.Export();
    EXPECT_EQ(std::vector<std::string>{text(62932)}, m_prompter.MessageTexts());
    m_prompter.Clear();

    // An invalid name and an existing file whose overwrite is declined.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(m_library + "/" + rows[1].strTarget + ".EXP", "old"));
    rows[0].bChecked = rows[1].bChecked = true;
    rows[0].strTarget = "9lives";
    m_prompter.Push(platform::EnumPromptAnswer::No);
    structLibraryPass pass = exporter.Export();
    EXPECT_EQ(0, pass.nDone);
    EXPECT_EQ(2, pass.nFailed);
    EXPECT_TRUE(rows[0].bChecked && rows[1].bChecked);
    const std::vector<std::string> expected{
        text(62930, {rows[0].strProgram}),
        text(62933, {m_library + "/" + rows[1].strTarget + ".EXP"}),
        text(62931, {rows[1].strProgram}),
        text(62823, {"0", "2"}),
    };
    EXPECT_EQ(expected, m_prompter.MessageTexts());
    EXPECT_EQ("old", ReadBytes(m_library + "/" + rows[1].strTarget + ".EXP"));
    ASSERT_EQ(2u, m_host.shown.size());
    EXPECT_EQ(std::make_pair(1, int(k_nColTarget)), m_host.shown[0]);
}

TEST_F(CProgramLibraryTest, ExportOfAProjectWithoutSubprogramsListsNothing)
{
    CProjCenter bare;
    MakeNewProject(bare, "QX310KA", 1, false);
    CProgramExport exporter(bare, m_host);
    exporter.FillList();
    EXPECT_TRUE(exporter.Rows().empty());
    exporter.Export();
    EXPECT_EQ(std::vector<std::string>{text(62932)}, m_prompter.MessageTexts());
}

TEST_F(CProgramLibraryTest, ImportListSkipsForeignFilesMainProgramsAndDamage)
{
    MakeLibraryFile("Valve", k_nProgSubroutine, k_nFileIL, "valve");
    MakeLibraryFile("Alarm", k_nProgInterrupt, k_nFileLD, "");
    MakeLibraryFile("Foreign", k_nProgSubroutine, k_nFileIL, "", "Xyzzyx");
    MakeLibraryFile("MainOne", k_nProgMain, k_nFileIL, "");
    MakeLibraryFile("Abcdefghijklmnopqrstu", k_nProgSubroutine, k_nFileIL, "");  // 21 characters
    ASSERT_TRUE(platform::g_fWriteFileAtomic(m_library + "/Broken.EXP", "TVKLIB\0\0\1", nullptr));

    CProgramImport import = MakeImport();
    auto& rows = import.Rows();
    std::vector<std::string> titles;
    for (const auto& row : rows) titles.push_back(row.strProgram);
    EXPECT_EQ((std::vector<std::string>{"Abcdefghijklmnopqrstu", "Alarm", "Valve"}), titles);
    EXPECT_TRUE(rows[0].bTargetMarked);
    EXPECT_FALSE(rows[2].bTargetMarked);
    EXPECT_EQ(text(62929), rows[1].strKind);
    EXPECT_EQ("valve", rows[2].strDescription);

    // The long name is refused until it is shortened.
    rows[0].bChecked = true;
    EXPECT_FALSE(import.ImportProgram(1));
    EXPECT_EQ(std::vector<std::string>{text(62984, {"Abcdefghijklmnopqrstu"})}, m_prompter.MessageTexts());
    m_prompter.Clear();
    rows[0].strTarget = "9x";
    EXPECT_FALSE(import.CheckEditedName(1));
    EXPECT_EQ(std::vector<std::string>{text(62990, {"9x"})}, m_prompter.MessageTexts());
    rows[0].strTarget = "Abcdefghijklmnopqrst";
    EXPECT_TRUE(import.CheckEditedName(1));
    EXPECT_FALSE(rows[0].bTargetMarked);
}

TEST_F(CProgramLibraryTest, ImportAddsProgramsWithUnitsAndSavesTheProject)
{
    MakeLibraryFile("Valve", k_nProgSubroutine, k_nFileIL, "valve");
    MakeLibraryFile("Alarm", k_nProgInterrupt, k_nFileLD, "alarm");
    CProgramImport import = MakeImport();
    for (auto& row : import.Rows()) row.bChecked = true;
    structLibraryPass pass = import.Import();
    EXPECT_EQ(2, pass.nDone);
    EXPECT_EQ(1, m_host.projectSaves);
    EXPECT_EQ(1, m_host.refreshes);
    EXPECT_EQ(std::vector<std::string>{text(62822, {"2", "0"})}, m_prompter.MessageTexts());

    structFileProp valve, alarm;
    ASSERT_TRUE(m_centre.GetFilePropByCaption("Valve", valve));
    ASSERT_TRUE(m_centre.GetFilePropByCaption("Alarm", alarm));
    EXPECT_EQ(k_nProgSubroutine, valve.ProgType);
    EXPECT_EQ(m_centre.GetFilePath(valve), valve.FileName);
    EXPECT_GE(valve.POUID, 0);
    EXPECT_NE(ByKind(k_nProgSubroutine).POUID, valve.POUID);
    EXPECT_EQ(-1, alarm.POUID);
    EXPECT_EQ(k_nFileLD, alarm.FileType);
    EXPECT_EQ("valve", valve.FileDesc);
    EXPECT_EQ("2024-05-06 07:08:09", valve.CreateTime);
    CILData back;
    ASSERT_TRUE(back.OpenFile(valve.FileName)) << back.GetLastError();
    EXPECT_NE(std::string::npos, back.GetText().find("LD X1"));

    // Nothing chosen on a second press.
    m_prompter.Clear();
    import.Import();
    EXPECT_EQ(std::vector<std::string>{text(62983)}, m_prompter.MessageTexts());
}

TEST_F(CProgramLibraryTest, ANameInOtherCaseReplacesKeepingIdAndUnitAndReopensItsWindow)
{
    const structFileProp sub = ByKind(k_nProgSubroutine);
    std::string other = sub.Caption;
    for (char& c : other) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    ASSERT_NE(other, sub.Caption);
    MakeLibraryFile(other, k_nProgSubroutine, k_nFileIL, "new text");
    m_host.openWindow = sub.nFileID;

    CProgramImport import = MakeImport();
    ASSERT_EQ(1u, import.Rows().size());
    // Declined: nothing changes.
    m_prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_FALSE(import.ImportProgram(1));
    EXPECT_EQ(std::vector<std::string>{text(62986, {other})}, m_prompter.MessageTexts());
    EXPECT_EQ(std::string::npos, ReadBytes(sub.FileName).find("LD X1"));

    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    EXPECT_TRUE(import.ImportProgram(1));
    structFileProp after;
    ASSERT_TRUE(m_centre.GetFileProp(sub.nFileID, after));
    EXPECT_EQ(sub.POUID, after.POUID);
    EXPECT_EQ(sub.Caption, after.Caption);
    EXPECT_EQ(sub.FileName, after.FileName);
    EXPECT_EQ("new text", after.FileDesc);
    EXPECT_EQ(std::vector<int>{sub.nFileID}, m_host.closed);
    EXPECT_EQ(std::vector<int>{sub.nFileID}, m_host.opened);
    CILData back;
    ASSERT_TRUE(back.OpenFile(after.FileName));
    EXPECT_NE(std::string::npos, back.GetText().find("LD X1"));
    // The project holds no second file of that name.
    EXPECT_EQ(1, std::count_if(m_centre.GetFileList().begin(), m_centre.GetFileList().end(), [&](const auto& e) {
                  return platform::g_fEqualsNoCase(e.Caption, other);
              }));
}

TEST_F(CProgramLibraryTest, ReplacingByAnotherFileTypeMovesTheProgramToItsNewFile)
{
    const structFileProp sub = ByKind(k_nProgSubroutine);
    MakeLibraryFile(sub.Caption, k_nProgSubroutine, k_nFileLD, "");
    CProgramImport import = MakeImport();
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    ASSERT_TRUE(import.ImportProgram(1));
    structFileProp after;
    ASSERT_TRUE(m_centre.GetFileProp(sub.nFileID, after));
    EXPECT_EQ(k_nFileLD, after.FileType);
    EXPECT_EQ(m_centre.GetFilePath(after), after.FileName);
    EXPECT_TRUE(std::filesystem::exists(after.FileName));
    EXPECT_FALSE(std::filesystem::exists(sub.FileName));
}

TEST_F(CProgramLibraryTest, AFullProjectRefusesSubroutinesButTakesInterruptsAndLeavesNoFile)
{
    while (m_centre.AllocPOUID(false) >= 0) m_centre.AddFile(k_nFileIL, k_nProgSubroutine);
    MakeLibraryFile("Valve", k_nProgSubroutine, k_nFileIL, "");
    MakeLibraryFile("Alarm", k_nProgInterrupt, k_nFileIL, "");
    CProgramImport import = MakeImport();
    for (auto& row : import.Rows()) row.bChecked = true;
    structLibraryPass pass = import.Import();
    EXPECT_EQ(1, pass.nDone);
    EXPECT_EQ(1, pass.nFailed);
    const std::vector<std::string> expected{text(62989, {"Valve"}), text(62822, {"1", "1"})};
    EXPECT_EQ(expected, m_prompter.MessageTexts());
    structFileProp valve;
    valve.Caption = "Valve";
    valve.FileType = k_nFileIL;
    valve.ProgType = k_nProgSubroutine;
    EXPECT_FALSE(std::filesystem::exists(m_centre.GetFilePath(valve)));
    EXPECT_TRUE(m_centre.IsCaptionUsed("Alarm"));
    // The failed row stays checked, the imported one not.
    EXPECT_TRUE(import.Rows()[1].bChecked);
    EXPECT_FALSE(import.Rows()[0].bChecked);
}

TEST_F(CProgramLibraryTest, ADamagedProgramInsideAValidHeaderIsReportedAndWritesNothing)
{
    MakeLibraryFile("Valve", k_nProgSubroutine, k_nFileIL, "");
    std::string bytes = ReadBytes(m_library + "/Valve.EXP");
    bytes.resize(bytes.size() - 7);
    ASSERT_TRUE(platform::g_fWriteFileAtomic(m_library + "/Valve.EXP", bytes));
    CProgramImport import = MakeImport();
    ASSERT_EQ(1u, import.Rows().size());  // the header still reads
    EXPECT_FALSE(import.ImportProgram(1));
    EXPECT_EQ(std::vector<std::string>{text(62987, {"Valve"})}, m_prompter.MessageTexts());
    EXPECT_FALSE(m_centre.IsCaptionUsed("Valve"));
}
