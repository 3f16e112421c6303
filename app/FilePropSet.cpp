/*
 * Holds a working copy of one program's properties for a dialog. The constructor sets only the
 * title, the flags and the entry, so OnInitDialog must run before the fields are shown; the dialog
 * then edits the public fields and OnOK checks them. The entry keeps its original values, so the
 * results are read from the fields.
 */
#include "FilePropSet.h"

#include "defs/HWLexer.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <map>

// The hardware and the file list are kept as pointers, not copied, so they must outlive this
// object; either may be null.
CFilePropSet::CFilePropSet(const structFileProp& program, bool editable, IHWLexer* hardware,
                           const std::list<structFileProp>* files)
    : m_strTitle(program.Caption), m_bInterrupt(program.ProgType == k_nProgInterrupt), m_bEditable(editable),
      m_entry(program), m_pHardware(hardware), m_pFiles(files)
{
}

size_t CFilePropSet::CharCount(const std::string& text)
{
    return platform::g_fCharacterCount(text);
}

void CFilePropSet::OnInitDialog()
{
    m_strAuthor = m_entry.Author;
    m_strName = m_entry.Caption;
    m_strDesc = m_entry.FileDesc;
    m_nIntNumber = m_entry.POUID;
    m_strEventText = EventText(m_nIntNumber);
}

std::string CFilePropSet::EventText(int number) const
{
    // -1 stands for no event and has its own text, which needs no hardware.
    if (number == -1) return g_fLoadString(62937);
    if (!m_pHardware) return {};
    std::map<unsigned, std::string> sources;
    m_pHardware->GetIntList(sources);
    std::string description;
    // A negative number is not looked up, since the cast would turn it into a huge key. An
    // unlisted number leaves the description empty.
    if (number >= 0)
        if (auto it = sources.find(static_cast<unsigned>(number)); it != sources.end()) description = it->second;
    std::string text = g_fLoadString(62938);
    // Only the first placeholder of each kind is filled: a text "%s: %d" with description "X" and
    // number 5 would give "X: 5".
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, description);
    if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::vector<std::pair<std::string, int>> CFilePropSet::InterruptPrograms() const
{
    std::vector<std::pair<std::string, int>> programs;
    if (m_pFiles)
        for (const structFileProp& file : *m_pFiles)
            if (file.ProgType == k_nProgInterrupt)
                programs.emplace_back(file.Caption, file.POUID);
    return programs;
}

void CFilePropSet::OnEventChosen(int number)
{
    m_nIntNumber = number;
    m_strEventText = EventText(number);
}

bool CFilePropSet::fail(unsigned textId)
{
    platform::g_fPrompter().Message(g_fLoadString(textId), platform::EnumPromptIcon::Warning);
    m_focus = EnumFocus::Name;
    return false;
}

bool CFilePropSet::OnOK()
{
    // Clears the focus request of an earlier refusal.
    m_focus = EnumFocus::None;
    if (!m_bEditable) return false;
    // The controls' own length limits come before the name checks.
    if (CharCount(m_strName) > k_nNameMax) {
        m_focus = EnumFocus::Name;
        return false;
    }
    if (CharCount(m_strAuthor) > k_nAuthorMax || CharCount(m_strDesc) > k_nDescMax) return false;
    // The limits above count the name as typed, spaces included; the checks below use the trimmed
    // copy, which replaces the field only when all of them pass.
    const std::string name = g_fTrim(m_strName);
    if (name.empty()) return fail(62934);
    if (!g_fIsValidSBRName(name)) return fail(62935);
    // The program's own entry is skipped by file ID, so keeping the present name, or changing only
    // its case, is no duplicate.
    if (m_pFiles)
        for (const structFileProp& other : *m_pFiles)
            if (other.ProgType >= k_nProgMain && other.ProgType <= k_nProgInterrupt
                && other.nFileID != m_entry.nFileID && platform::g_fEqualsNoCase(other.Caption, name))
                return fail(62936);
    m_strName = name;
    return true;
}
