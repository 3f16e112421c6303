// The converter object: its messages, located at an IL line, a ladder cell or
// an SFC element; the free reporting functions; the element creators.

#include "ConvertTestSupport.h"

#include "compiler/ConvertMessages.h"
#include "defs/MessageCodes.h"
#include "model/SFCElem.h"

namespace {

// Tests a converter that reports errors and builds SFC elements. The reporting tests pass a code
// and a position to CGrafcomp::ReportError or to the free functions, then read back the stored or
// returned record field by field. Stored messages live in the static CErrorCenter, so they outlast
// the converter that reported them, and lookups by index depend on what was reported before. The
// remaining tests check which files a converter holds and how an address or an element's text
// selects the type of SFC element created.
class GrafcompTest : public ConvertTest {};

// Three ints in a row mean that a swapped id, file type and program type still compile, so keep
// the argument order in mind when adding calls.
structFileProp File(int id, int fileType, int progType, const std::string& path)
{
    structFileProp p;
    p.nFileID = id;
    p.FileType = fileType;
    p.ProgType = progType;
    p.FileName = path;
    return p;
}

TEST_F(GrafcompTest, ReportErrorLocatesByKindAndPage)
{
    // Both elements are built once and lent to the table rows as raw pointers. Their positions
    // differ in every number, 3 and 5 against 6 and 1, so a mixed-up row, column or element shows
    // in the result.
    LDElemPtr contact(CLDElement::CreateElem(LD_CONTACT_NO));
    contact->SetText("X7");
    contact->SetPosition(3, 5);
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetSoftAddr("S21");
    step->SetCoordinate(6, 1);

    struct Case {
        const char* name;
        bool inJob;
        // 0 reports an IL line, 1 a ladder cell and 2 an SFC element. With kind 2, a ladder
        // element passed along with the step changes the position to ERROR_POS_LD_IN_SFC.
        int kind;
        bool withLadder, withStep;
        std::string code;
        // -1 means no number to show; the row with 16 expects it in the message text.
        int number;
        std::string argument;
        // expected
        int page, posKind;
        // elementText is compared with strArgument, shown is searched for in the message. They can
        // differ: for a ladder cell in a step the record names the step S21 while the message says
        // X7, and an argument of M5 replaces X7 in the message only.
        std::string elementText, shown;
        int ilLine, ldRow, ldCol, sfcRow, sfcCol;
    } cases[] = {
        // Positions a kind does not use are -1; only an IL-line message names a line.
        {"IL line in compiling", false, 0, false, false, "E1048", -1, "", 2, ERROR_POS_IL, "LD X0", "", 9, -1, -1,
         -1, -1},
        {"IL line in a job", true, 0, false, false, "E1048", -1, "", 3, ERROR_POS_IL, "LD X0", "", 9, -1, -1, -1, -1},
        {"ladder cell", false, 1, true, false, "E1003", -1, "", 2, ERROR_POS_LD, "X7", "X7:", -1, 3, 5, -1, -1},
        {"ladder cell, number given", true, 1, true, false, "E1073", 16, "", 3, ERROR_POS_LD, "X7", "16", -1, 3, 5,
         -1, -1},
        {"ladder cell in a step", false, 2, true, true, "E1003", -1, "", 2, ERROR_POS_LD_IN_SFC, "S21", "X7:", -1, 3,
         5, 6, 1},
        {"step alone", true, 2, false, true, "E1010", -1, "", 3, ERROR_POS_SFC, "S21", "S21:", -1, -1, -1, 6, 1},
        {"argument replaces", false, 1, true, false, "E1003", -1, "M5", 2, ERROR_POS_LD, "X7", "M5:", -1, 3, 5, -1,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, index 0 of a page would still hold the message of an earlier row that used
        // the same page.
        CErrorCenter::ClearAllMessage();
        CGrafcomp converter(0, nullptr);
        converter.SetFileProp(File(1, 1, 0, "/p/POUS/MAIN.LD"));
        // The job flag alone selects the page here: 2 when compiling, 3 in a job.
        converter.SetInJob(c.inJob);
        converter.ReportError(c.code, c.kind, c.withLadder ? contact.Get() : nullptr,
                              c.withStep ? step.Get() : nullptr, "LD X0", 9, c.number, c.argument);
        EXPECT_EQ(converter.GetErrorCount(), 1);
        structErrorMessage m;
        // An assert, since the checks below would otherwise read a record that was never filled.
        ASSERT_TRUE(CErrorCenter::GetMessage(0, c.page, m));
        EXPECT_EQ(m.nDisplayPage, c.page);
        EXPECT_EQ(m.strCode, c.code);
        EXPECT_EQ(m.strFile, "/p/POUS/MAIN.LD");
        EXPECT_EQ(m.nPosKind, c.posKind);
        EXPECT_EQ(m.strArgument, c.elementText);
        EXPECT_EQ(m.nILLine, c.ilLine);
        EXPECT_EQ(m.nLDRow, c.ldRow);
        EXPECT_EQ(m.nLDCol, c.ldCol);
        EXPECT_EQ(m.nSFCRow, c.sfcRow);
        EXPECT_EQ(m.nSFCCol, c.sfcCol);
        EXPECT_EQ(m.nKind, 1);
        EXPECT_EQ(m.nThird, 1);
        EXPECT_NE(m.strMessage.find(c.shown), std::string::npos) << m.strMessage;
    }
}

TEST_F(GrafcompTest, TheCountRestartsOnlyWhenReset)
{
    CGrafcomp converter(0, nullptr);
    converter.ReportError(msgcode::NetworkWithoutOutput, 1, nullptr, nullptr);
    converter.ReportError(msgcode::NetworkWithoutOutput, 7, nullptr, nullptr); // an unknown kind still counts, unlocated
    EXPECT_EQ(converter.GetErrorCount(), 2);
    structErrorMessage m;
    // Indexes start at 0, so 1 is the report with kind 7, provided the page was empty when the
    // test began.
    ASSERT_TRUE(CErrorCenter::GetMessage(1, ERROR_PAGE_COMPILE, m));
    EXPECT_EQ(m.nPosKind, ERROR_POS_NONE);
    converter.ResetErrorCount();
    EXPECT_EQ(converter.GetErrorCount(), 0);
}

TEST_F(GrafcompTest, TheJobKeepsItsOwnCopyOfTheFiles)
{
    FilePropList files{File(4, 1, 0, "/p/POUS/MAIN.LD"), File(5, 0, 1, "/p/POUS/SUB.IL")};
    CGrafcomp job(&files, CONVERT_TO_SFC, 77, nullptr);
    // Emptying the caller's list shows that the job does not depend on it after construction.
    files.clear();
    ASSERT_EQ(job.GetFileList().size(), 2u);
    EXPECT_EQ(job.GetFileList().front().nFileID, 4);
    EXPECT_EQ(job.GetTarget(), CONVERT_TO_SFC);
    EXPECT_EQ(job.GetWindow(), 77u);
    // Setting one file replaces the whole list, here two entries by one, and also makes it the
    // current file, whose ProgType of 2 becomes the program kind.
    job.SetFileProp(File(9, 1, 2, "/p/POUS/INT.LD"));
    ASSERT_EQ(job.GetFileList().size(), 1u);
    EXPECT_EQ(job.GetCurrentFile(), "/p/POUS/INT.LD");
    EXPECT_EQ(job.GetProgramKind(), 2);
}

TEST_F(GrafcompTest, FreeReportersFillTheRecordAsTheirCallersNeed)
{
    structCoordinate sfc{7, 3}, cell{2, 4};
    // Positions that do not apply come back as -1, here the ladder row and the IL line.
    structErrorMessage a = g_fReportSFCError(msgcode::NetworkOffLeftRail, 3, "a.sfc", sfc, "S30", -1);
    EXPECT_EQ(a.nPosKind, ERROR_POS_SFC);
    EXPECT_EQ(a.strExtra, "S30");
    EXPECT_EQ(a.nSFCRow, 7);
    EXPECT_EQ(a.nLDRow, -1);
    EXPECT_EQ(a.nILLine, -1);

    // Passing an SFC coordinate turns the ladder position into one inside a step: strArgument then
    // takes the step's S30, while the cell's own row and column are kept.
    structErrorMessage b = g_fReportLadderError(msgcode::OpenCircuit, 2, "b.sfc", cell, "X3", 2, &sfc, "S30", nullptr, -1);
    EXPECT_EQ(b.nPosKind, ERROR_POS_LD_IN_SFC);
    EXPECT_EQ(b.strArgument, "S30");
    EXPECT_EQ(b.nLDRow, 2);
    EXPECT_EQ(b.nLDCol, 4);
    EXPECT_EQ(b.nSFCCol, 3);

    // With a null SFC coordinate the error stays a plain ladder one, strArgument falls back to the
    // cell's X3 and the SFC row is -1.
    structErrorMessage c = g_fReportLadderError(msgcode::NetworkTooManyColumns, 2, "c.ld", cell, "X3", 0, nullptr, nullptr, nullptr, 16);
    EXPECT_EQ(c.nPosKind, ERROR_POS_LD);
    EXPECT_EQ(c.strArgument, "X3");
    EXPECT_EQ(c.nSFCRow, -1);

    // A null text is accepted and ends up as an empty strArgument.
    structErrorMessage d = g_fReportILError(msgcode::EdgeInParallel, 2, "d.il", 12, nullptr, -1);
    EXPECT_EQ(d.nPosKind, ERROR_POS_IL);
    EXPECT_EQ(d.nILLine, 12);
    EXPECT_EQ(d.strArgument, "");

    // The free functions store each record as well as returning it, so the four calls appear here
    // in the order they were made.
    auto all = Messages();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].nPage, 3);
    EXPECT_NE(all[1].strMessage.find("X3:"), std::string::npos) << all[1].strMessage; // the cell's text fills %s
    EXPECT_NE(all[2].strMessage.find("X3:"), std::string::npos);
    EXPECT_NE(all[2].strMessage.find("16"), std::string::npos);
}

TEST_F(GrafcompTest, CreatorsMakeStepsJumpsAndResets)
{
    // The limit is a global shared with other code, so it is saved here and put back after the
    // loop.
    long saved = SFC_VAR::lMaxInitStep;
    SFC_VAR::lMaxInitStep = 19;
    struct {
        const char* address;
        // With the limit at 19 the bound is inclusive: S19 is an initial step, S20 an ordinary
        // one. An address without digits counts as initial, and one too large for a 64-bit integer
        // must still come out as an ordinary step, not wrap round to a small number.
        int type;
    } steps[] = {{"S0", SFC_INIT_STEP}, {"S19", SFC_INIT_STEP}, {"S20", SFC_STEP}, {"S", SFC_INIT_STEP},
                 {"S100000000000000000000", SFC_STEP}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.address);
        SFCElemPtr e = CGrafcomp::CreateStepFor(s.address);
        EXPECT_EQ(e->GetType(), s.type);
        EXPECT_EQ(e->GetText(), s.address);
    }
    SFC_VAR::lMaxInitStep = saved;

    CLDElement reset(LD_BOX);
    // Two spaces on purpose: the operand must come out as S25 with no leading blank.
    reset.SetText("RST  S25");
    SFCElemPtr r = CGrafcomp::CreateJumpOrReset(reset);
    EXPECT_EQ(r->GetType(), SFC_RESET);
    EXPECT_EQ(r->GetText(), "S25");
    CLDElement coil(LD_COIL);
    // No mnemonic in the text, so the whole of it is the jump target. The next coil has the same
    // type but yields a reset, which shows that the text decides, not the element type.
    coil.SetText("S30");
    SFCElemPtr j = CGrafcomp::CreateJumpOrReset(coil);
    EXPECT_EQ(j->GetType(), SFC_JUMP);
    EXPECT_EQ(j->GetText(), "S30");
    CLDElement resetCoil(LD_COIL); // the ladder editor keeps RST as a coil with its mnemonic
    resetCoil.SetText("RST S26");
    SFCElemPtr rc = CGrafcomp::CreateJumpOrReset(resetCoil);
    EXPECT_EQ(rc->GetType(), SFC_RESET);
    EXPECT_EQ(rc->GetText(), "S26");
}

} // namespace
