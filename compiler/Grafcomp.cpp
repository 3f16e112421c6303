/*
 * Holds the converter's shared base: its construction, the choice of the unit to convert, fault
 * reporting, and small helpers that make chart elements and test step addresses. SetFileProp sets
 * the current file that ReportError writes into each message, so it has to run before a unit is
 * converted. ReportError counts a fault, fills in the position its kind allows, then passes the
 * message on. The creators return elements that belong to no map yet.
 */
#include "compiler/Grafcomp.h"

#include "compiler/ConvertMessages.h"
#include "compiler/StepAddress.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"

CGrafcomp::CGrafcomp(const FilePropList* files, EnumConvertType target, platform::TargetId window,
                     CDCenter* dataCenter)
    : m_pDCenter(dataCenter), m_hWnd(window), m_nTarget(target)
{
    // With a null list the job holds no file, and GetProgramKind then answers main.
    if (files) m_lstFiles = *files;
}

CGrafcomp::CGrafcomp(platform::TargetId window, CDCenter* dataCenter) : m_pDCenter(dataCenter), m_hWnd(window) {}

void CGrafcomp::SetFileProp(structFileProp prop)
{
    // The name is copied before the entry is moved into the list below; afterwards prop may be
    // empty.
    m_strCurrentFile = prop.FileName;
    m_lstFiles.clear();
    m_lstFiles.push_back(std::move(prop));
}

void CGrafcomp::ReportError(const std::string& code, int kind, const CLDElement* ladderElem,
                            const CSFCElemBase* sfcElem, const std::string& text, int ilLine, int number,
                            const std::string& argument)
{
    ++m_nErrorCount;
    structErrorMessage m = g_fNewConvertMessage();
    m.nDisplayPage = m_bInJob ? ERROR_PAGE_CONVERT : ERROR_PAGE_COMPILE;
    m.strCode = code;
    m.strFile = m_strCurrentFile;
    // Only a message at an IL line names a line; the positions a kind does
    // not use are -1, as in the free reporters.
    m.nILLine = -1;
    m.nSFCRow = m.nSFCCol = m.nLDRow = m.nLDCol = -1;
    std::string shown;
    // Without a ladder element the cell stays -1 and shown stays empty.
    auto atLadder = [&]() {
        if (!ladderElem) return;
        m.nLDRow = ladderElem->GetRow();
        m.nLDCol = ladderElem->GetCol();
        shown = ladderElem->GetText();
    };
    switch (kind) {
    case CONVERT_SRC_IL:
        m.nILLine = ilLine;
        m.strArgument = shown = text;
        m.nPosKind = ERROR_POS_IL;
        break;
    case CONVERT_SRC_LD:
        atLadder();
        m.strArgument = shown;
        if (ladderElem) m.nPosKind = ERROR_POS_LD;
        break;
    case CONVERT_SRC_SFC:
        // Falls back to the ladder cell, so the message still gets a position if there is one.
        if (!sfcElem) {
            // A ladder of its own: located at the cell alone.
            atLadder();
            m.strArgument = shown;
            if (ladderElem) m.nPosKind = ERROR_POS_LD;
            break;
        }
        m.nSFCRow = sfcElem->GetRow();
        m.nSFCCol = sfcElem->GetCol();
        m.strArgument = sfcElem->GetSoftAddr(true, nullptr);
        if (ladderElem) {
            // Replaces shown with the inner element's text, while strArgument keeps the chart
            // element's address.
            atLadder();
            m.nPosKind = ERROR_POS_LD_IN_SFC;
        } else {
            shown = m.strArgument;
            m.nPosKind = ERROR_POS_SFC;
        }
        break;
    default: m.nILLine = ilLine; break;
    }
    // Changes only the shown text; strArgument keeps what the location gave.
    if (!argument.empty()) shown = argument;
    g_fAddConvertMessage(m, shown, number);
}

namespace {
SFCElemPtr NewElement(int type, const std::string& address)
{
    SFCElemPtr e(CSFCElemBase::CreateElem(type));
    // A type CreateElem makes nothing for comes back as null, so callers must test the result.
    if (e) e->SetSoftAddr(address);
    return e;
}
} // namespace

SFCElemPtr CGrafcomp::CreateStep(const std::string& address) { return NewElement(SFC_STEP, address); }

SFCElemPtr CGrafcomp::CreateInitialStep(const std::string& address) { return NewElement(SFC_INIT_STEP, address); }

SFCElemPtr CGrafcomp::CreateStepFor(const std::string& address)
{
    return IsInitialStepAddress(address) ? CreateInitialStep(address) : CreateStep(address);
}

SFCElemPtr CGrafcomp::CreateJumpOrReset(const CLDElement& elem)
{
    // An OUT coil jumps; a reset coil or box ("RST  S25") carries its mnemonic.
    if (elem.GetType() == LD_COIL && elem.GetInstructionName() == "OUT") return NewElement(SFC_JUMP, elem.GetText());
    const std::string& text = elem.GetText();
    // "RST  S25" leaves "  S25" here and "S25" once the blanks are skipped; a text of three
    // characters or fewer gives an empty target.
    std::string target = text.size() > 3 ? text.substr(3) : std::string();
    size_t blank = target.find_first_not_of(" \t");
    target = blank == std::string::npos ? std::string() : target.substr(blank);
    return NewElement(SFC_RESET, target);
}

bool CGrafcomp::IsInitialStepAddress(const std::string& address)
{
    long number = 0;
    // The first character is skipped unchecked and reading stops at the first non-digit, so "S25"
    // gives 2, then 25, and an address without digits counts as 0.
    for (size_t i = 1; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
        number = number * 10 + (address[i] - '0');
        // Leaving at the limit also keeps a long digit string from overflowing number.
        if (number > SFC_VAR::lMaxInitStep) return false;
    }
    return number <= SFC_VAR::lMaxInitStep;
}

int CGrafcomp::GetProgramKind() const { return m_lstFiles.empty() ? k_nProgMain : m_lstFiles.front().ProgType; }

bool CGrafcomp::IsStepOperand(const std::string& operand) const
{
    const CLVTList* locals = m_pDCenter ? m_pDCenter->GetLVTListForCompile() : nullptr;
    const CGVTList* globals = ProjectGlobals();
    // The index serves only if it was built from this very list; otherwise the list itself is
    // searched.
    if (globals && m_GlobalLookup.List() == globals) return g_fIsStepAddress(operand, m_GlobalLookup, locals);
    return g_fIsStepAddress(operand, globals, locals);
}
