#pragma once
// CInFiPage: the input filter page "输入过滤器": the filter constants (ms) of
// the digital inputs, one or two groups, chosen from a list or typed, by the
// model's filter kind (FilterMode):
//   1  two lists   "0" ... "64"          group 1 and group 2
//   2  one edit    0 to 60               group 1; group 2 = 0
//   3  one list    "0" ... "128"         group 1; group 2 = 0
//   4  two edits   0 to 60 each          group 1 and group 2
// Any other kind shows empty controls and stores nothing.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <string>
#include <vector>

class CInFiPage : public CSysBlockPage {
public:
    enum EnumField { FIELD_GROUP1 = 0, FIELD_GROUP2 = 1 };

    explicit CInFiPage(int kind) : m_nKind(kind) {}

    unsigned CaptionId() const override { return k_nIdsPageInputFilter; }
    std::set<EnumSysBlockPart> Parts() const override;
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override;

    int Kind() const { return m_nKind; }
    // Whether a group's control is a list (else an edit), and whether it is used.
    bool IsList() const { return m_nKind == 1 || m_nKind == 3; }
    bool GroupUsed(int field) const;
    // The entries of a group's list (empty for an edit).
    std::vector<std::string> Entries() const;
    // A list shows its chosen entry's text ("" for none); an edit its text.
    const std::string& Text(int field) const { return m_texts[field]; }
    void SetText(int field, const std::string& text) { m_texts[field] = text; }

private:
    int m_nKind;
    std::string m_texts[2];
};
