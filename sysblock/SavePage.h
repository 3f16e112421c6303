#pragma once
// CSavePage: the retention ranges page "保存范围". For each of M, S, C, T and
// D up to two ranges (first element, count); what the model allows follows
// its retention kind (SaveAreaMode, 1 to 5). Fields are numbered as the
// record's values: 4 × class + 2 × group + (0 first element, 1 count), the
// classes in record order M, S, C, T, D.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <array>
#include <string>

class CSavePage : public CSysBlockPage {
public:
    enum EnumClass { CLASS_M = 0, CLASS_S = 1, CLASS_C = 2, CLASS_T = 3, CLASS_D = 4 };
    static constexpr int Field(int cls, int group, int count) { return cls * 4 + group * 2 + count; }

    explicit CSavePage(int kind) : m_nKind(kind) { m_texts.fill("0"); }

    unsigned CaptionId() const override { return k_nIdsPageSaveArea; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_SAVEAREA}; }
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override;
    // A row's clear button: first element and count "0" (C group 2 starts at "200").
    void Clear(int cls, int group);

    const std::string& Text(int field) const { return m_texts[field]; }
    void SetText(int field, const std::string& text) { m_texts[field] = text; }
    // Kinds 1, 3 and 4 keep group 2 and the T ranges as the record holds them.
    bool FieldEnabled(int field) const;
    int MaxLength(int field) const { return field / 4 == CLASS_M ? 5 : 4; }
    // The spin button's range of a field; false when the kind sets none.
    bool SpinRange(int field, int& low, int& high) const;
    int Kind() const { return m_nKind; }

private:
    bool AllRanges() const { return m_nKind == 2 || m_nKind == 5; }
    int m_nKind;
    std::array<std::string, 20> m_texts;
};
