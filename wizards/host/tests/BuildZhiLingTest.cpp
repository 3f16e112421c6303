#include "HostFixture.h"

#include "model/FileProp.h"
#include "model/ILData.h"
#include "model/RefData.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

using names = std::vector<std::string>;

names Scan(CBuildZhiLing& guide)
{
    names out;
    EXPECT_TRUE(guide.ScanGuides(out));
    return out;
}

std::string ProgramText(const std::string& path)
{
    CILData data;
    EXPECT_TRUE(data.OpenFile(path)) << path;
    return data.GetText();
}

TEST_F(CWizardHostFixture, DiscoveryListsWizardsWhoseMaskSharesABitWithTheModel)
{
    Install("POS");
    Install("TWOSUB");
    EXPECT_EQ(Scan(m_guide), (names{"POS", "TWOSUB"}));
    SetMask(2);
    EXPECT_EQ(Scan(m_guide), (names{"TWOSUB"}));
    SetMask(0);
    EXPECT_TRUE(Scan(m_guide).empty());
    // Discovery loads a library only for its mask and unloads it again.
    EXPECT_NE(Loads().find("POS"), std::string::npos);
}

TEST_F(CWizardHostFixture, AVersionRecordDifferingInOneLetterIsNeitherListedNorLoaded)
{
    Install("TWOSUB", "CaseComment", "Comments=Instruction Guide", "Comments=Instruction guide");
    Install("TWOSUB", "CaseCompany", "CompanyName=Halvex", "CompanyName=HalveX");
    Install("TWOSUB", "NoTable", "040904B0\\Comments", "040904B1\\Comments");
    Install("TWOSUB", "OtherLayout", "InterfaceVersion=" + std::to_string(k_nGuideInterfaceVersion),
            "InterfaceVersion=" + std::to_string(k_nGuideOldestInterfaceVersion - 1));
    EXPECT_TRUE(Scan(m_guide).empty());
    EXPECT_EQ(Loads(), "");
}

// A wizard of an older layout than the host's own, whose context the host's
// only extends at its end, is still listed.
TEST_F(CWizardHostFixture, AWizardOfAnOlderLayoutTheContextExtendsIsListed)
{
    static_assert(k_nGuideOldestInterfaceVersion < k_nGuideInterfaceVersion);
    Install("TWOSUB", "TWOSUB", "InterfaceVersion=" + std::to_string(k_nGuideInterfaceVersion),
            "InterfaceVersion=" + std::to_string(k_nGuideOldestInterfaceVersion));
    EXPECT_EQ(Scan(m_guide), (names{"TWOSUB"}));
}

TEST_F(CWizardHostFixture, AnInternalNameThatIsNoPlainFileNameIsNeverListedNorRun)
{
    Install("TWOSUB", "Escaping", "InternalName=TWOSUB", "InternalName=../TWO");
    EXPECT_TRUE(Scan(m_guide).empty());
    EXPECT_EQ(Loads(), "");
    // A name handed in from elsewhere never leaves the wizard folder either.
    Install("TWOSUB");
    fs::copy_file(m_wizards + "/TWOSUB.so", m_root + "/Outside.so");
    for (const char* bad : {"../Outside", "/tmp/Outside", "..", "TW\\O"}) {
        m_host.prompter.Clear();
        EXPECT_FALSE(m_guide.RunInstruction(bad)) << bad;
        EXPECT_EQ(m_host.prompter.MessageTexts(), names{g_fLoadString(63219)});
    }
    EXPECT_EQ(Loads(), "");
}

TEST_F(CWizardHostFixture, AFileNamedOtherThanItsInternalNameIsListedButCannotRun)
{
    Install("TWOSUB", "Renamed");
    EXPECT_EQ(Scan(m_guide), (names{"TWOSUB"}));
    EXPECT_FALSE(m_guide.RunInstruction("TWOSUB"));
    EXPECT_EQ(m_host.prompter.MessageTexts(), names{g_fLoadString(63219)});
}

TEST_F(CWizardHostFixture, TwoSubroutinesAreInsertedWithTheLowestFreeUnitsAndTheInterruptBeside)
{
    Install("TWOSUB");
    size_t subsBefore = Entries(k_nProgSubroutine).size();
    std::vector<std::string> captions;
    m_pc.GetCaptions(captions);
    QWidget frame;
    m_guide.SetDialogParent(&frame);
    ASSERT_TRUE(m_guide.RunInstruction("TWOSUB"));
    EXPECT_FALSE(m_guide.IsPositioning());
    ASSERT_EQ(Entries(k_nProgSubroutine).size(), subsBefore + 2);
    const structFileProp* a = ByCaption("GuideA");
    const structFileProp* b = ByCaption("GuideB");
    const structFileProp* i = ByCaption("GuideInt");
    ASSERT_TRUE(a && b && i);
    EXPECT_EQ(a->FileType, k_nFileIL);
    EXPECT_EQ(i->ProgType, k_nProgInterrupt);
    // The default project's subroutine holds unit 0.
    EXPECT_LT(a->POUID, 64);
    EXPECT_LT(b->POUID, 64);
    EXPECT_NE(a->POUID, b->POUID);
    std::string pathA = m_pc.GetFilePath(*a);
    EXPECT_EQ(pathA, m_root + "/Demo/POUS/GuideA.IL");
    // The context told the wizard the model, the project's captions and the window its dialogs belong to.
    EXPECT_EQ(ProgramText(pathA), "// D0-0 M0-0 captions " + std::to_string(captions.size()) + " window "
                                      + std::to_string(reinterpret_cast<std::uintptr_t>(&frame))
                                      + "\nLD SM0\nMOV 0 D102\n");
    EXPECT_EQ(ProgramText(m_pc.GetFilePath(*b)), "LD X0\nOUT Y1\n");
}

TEST_F(CWizardHostFixture, ThePositioningWizardNumbersItsProgramsFrom257)
{
    Install("POS");
    ASSERT_TRUE(m_guide.RunInstruction("POS"));
    EXPECT_TRUE(m_guide.IsPositioning());
    EXPECT_EQ(ByCaption("GuideA")->POUID, 257);
    EXPECT_EQ(ByCaption("GuideB")->POUID, 258);
}

TEST_F(CWizardHostFixture, ACancelledOrBrokenResultAddsNothing)
{
    Install("TWOSUB");
    size_t before = m_pc.GetFileList().size();
    for (const char* mode : {"cancel", "null-line", "escape"}) {
        setenv("TARVIK_TEST_GUIDE_MODE", mode, 1);
        EXPECT_FALSE(m_guide.RunInstruction("TWOSUB")) << mode;
        EXPECT_EQ(m_pc.GetFileList().size(), before) << mode;
    }
    EXPECT_FALSE(fs::exists(m_root + "/Demo/Escape.IL"));
    EXPECT_FALSE(fs::exists(m_root + "/Demo/POUS/Broken.IL"));
}

TEST_F(CWizardHostFixture, AProgramThatCannotBeWrittenLeavesNoEntry)
{
    Install("TWOSUB");
    fs::remove_all(m_root + "/Demo/POUS");
    std::ofstream(m_root + "/Demo/POUS") << "not a folder";
    size_t before = m_pc.GetFileList().size();
    EXPECT_FALSE(m_guide.RunInstruction("TWOSUB"));
    EXPECT_EQ(m_pc.GetFileList().size(), before);
    EXPECT_EQ(ByCaption("GuideA"), nullptr);
}

TEST_F(CWizardHostFixture, TheBudgetRefusesTheTwoProgramWizardAtSixtyThreeOfSixtyFour)
{
    Install("POS");
    Install("TWOSUB");
    while (Entries(k_nProgSubroutine).size() < 63) m_pc.AddFile(k_nFileIL, k_nProgSubroutine);
    std::string choice = "TWOSUB";
    m_guide.SetChooser([&](const names& listed, std::string& chosen) {
        EXPECT_EQ(listed, (names{"POS", "TWOSUB"}));
        chosen = choice;
        return true;
    });
    int saves = 0;
    m_guide.SetSaveProject([&] { return ++saves, true; });
    EXPECT_FALSE(m_guide.RunGuide());
    char text[512];
    std::snprintf(text, sizeof text, g_fLoadString(63222).c_str(), 2, 64);
    EXPECT_EQ(m_host.prompter.MessageTexts(), names{text});
    EXPECT_EQ(saves, 0);

    m_host.prompter.Clear();
    m_host.prompter.Push(platform::EnumPromptAnswer::Yes);
    choice = "POS";
    EXPECT_TRUE(m_guide.RunGuide());
    EXPECT_EQ(m_host.prompter.MessageTexts(), names{g_fLoadString(62721)});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Entries(k_nProgSubroutine).size(), 65u);
    EXPECT_TRUE(m_pc.IsModified());
}

TEST_F(CWizardHostFixture, CancellingTheChooserOrTheQuestionChangesNothing)
{
    Install("TWOSUB");
    size_t before = m_pc.GetFileList().size();
    m_guide.SetChooser([](const names&, std::string&) { return false; });
    EXPECT_TRUE(m_guide.RunGuide());
    m_guide.SetChooser([](const names&, std::string& chosen) { return chosen = "TWOSUB", true; });
    m_host.prompter.Push(platform::EnumPromptAnswer::No);
    EXPECT_TRUE(m_guide.RunGuide());
    m_guide.SetChooser([](const names&, std::string& chosen) { return chosen.clear(), true; });
    EXPECT_FALSE(m_guide.RunGuide());
    EXPECT_EQ(m_pc.GetFileList().size(), before);
}

TEST_F(CWizardHostFixture, ModifyingAPositioningSubroutineRewritesItInPlace)
{
    Install("POS");
    ASSERT_TRUE(m_guide.RunInstruction("POS"));
    structFileProp before = *ByCaption("GuideA");
    std::string path = m_pc.GetFilePath(before);
    size_t count = m_pc.GetFileList().size();

    CBuildZhiLing modify(m_host);
    modify.SetConfigPath(m_wizards);
    ASSERT_TRUE(modify.ModifyGuide(before.Caption, path, before.nFileID));
    EXPECT_EQ(modify.IsModifyMode(), 1);
    EXPECT_EQ(m_pc.GetFileList().size(), count);
    const structFileProp* after = ByCaption("GuideA");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->nFileID, before.nFileID);
    EXPECT_EQ(after->POUID, before.POUID);
    // The record read back started at D100 and had no steps.
    EXPECT_EQ(ProgramText(path), "LD SM0\nMOV 0 D102\n//steps 0\n");
    // The cross reference follows the rewritten program and is written again.
    const structFileProp* xref = nullptr;
    for (const structFileProp& e : m_pc.GetFileList())
        if (e.FileType == k_nFileCrossRef) xref = &e;
    ASSERT_TRUE(xref);
    CRefData refs;
    ASSERT_TRUE(refs.OpenFile(m_pc.GetFilePath(*xref)));
    EXPECT_EQ(refs.SaveToBytes(), m_dc.GetCrossRefData()->SaveToBytes());
}

// A wizard learns which D words the project's programs use, from the cross
// reference its own subroutines enter as well; reopened on one of its
// subroutines it is not told of that subroutine's own words.
TEST_F(CWizardHostFixture, TheWizardIsToldTheDWordsTheProgramsUseButThoseOfTheOneItRewrites)
{
    Install("POS");
    ASSERT_TRUE(m_guide.RunInstruction("POS"));  // GuideA writes D102, GuideInt counts D0
    const std::vector<std::string> uses = {"LD SM0", "MOV 1 D3000", "MOV 2 D3001", "DMOV 3 D3005"};
    GuideLineList lines;
    for (const std::string& text : uses) {
        lines.push_back(std::make_unique<structBaseData>());
        lines.back()->Text = text;
    }
    ASSERT_TRUE(m_guide.InsertChildProgram("Motion", &lines));
    setenv("TARVIK_TEST_GUIDE_MODE", "dwords", 1);
    ASSERT_TRUE(m_guide.RunInstruction("POS"));
    const structFileProp* words = ByCaption("Words");
    ASSERT_TRUE(words);
    EXPECT_EQ(ProgramText(m_pc.GetFilePath(*words)),
              "LD SM0\n//dwords GuideA:102-102 GuideInt:0-0 Motion:3000-3001 Motion:3005-3005\n");

    const structFileProp guide = *ByCaption("GuideA");
    CBuildZhiLing modify(m_host);
    modify.SetConfigPath(m_wizards);
    ASSERT_TRUE(modify.ModifyGuide(guide.Caption, m_pc.GetFilePath(guide), guide.nFileID));
    EXPECT_EQ(ProgramText(m_pc.GetFilePath(guide)),
              "LD SM0\nMOV 0 D102\n//dwords GuideInt:0-0 Motion:3000-3001 Motion:3005-3005\n");
}

TEST_F(CWizardHostFixture, AProgramThatCannotBeReadBackIsNotModified)
{
    Install("POS");
    CBuildZhiLing modify(m_host);
    modify.SetConfigPath(m_wizards);
    EXPECT_FALSE(modify.ModifyGuide("Missing", m_root + "/Demo/POUS/Missing.IL", 99));
    char text[512];
    std::snprintf(text, sizeof text, g_fLoadString(63287).c_str(), "Missing");
    EXPECT_EQ(m_host.prompter.MessageTexts(), names{text});
}

TEST_F(CWizardHostFixture, TheEnvelopeWizardIsFoundInTheProgramsWizardFolder)
{
    CBuildZhiLing guide(m_host);
    guide.SetConfigPath(TARVIK_CONFIG_DIR);
    SetMask(2);
    names listed = Scan(guide);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "PTO"), listed.end());
}

} // namespace
