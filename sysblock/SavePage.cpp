#include "sysblock/SavePage.h"

namespace {

constexpr unsigned k_nMsgRange = 62828;      // 请输入一个在%d和%d之间的整数
constexpr unsigned k_nMsgCount = 62737;      // 元件数目超出范围，请输入一个在0～%d之间的整数
constexpr unsigned k_nMsgBitTotal = 62829;   // 位元件保存数量总共不能超过%d个
constexpr unsigned k_nMsgWordTotal = 62830;  // 字元件保存数量总共不能超过%d个
constexpr unsigned k_nMsgNumber = 62884;     // 请输入一个%d~%d之间的整数
constexpr int k_nBitTotal = 320;
constexpr int k_nWordTotal = 180;

// Lowest and highest element of a range by kind; false when the check is skipped.
bool Bounds(int kind, int cls, int group, int& low, int& high)
{
    low = 0;
    const bool all = kind == 2 || kind == 5;
    const bool known = kind >= 1 && kind <= 5;
    // Kinds 1, 3 and 4 check only group 1 of M, S, C and D.
    if (known && !all && (group == 1 || cls == CSavePage::CLASS_T))
        return false;
    switch (cls) {
    case CSavePage::CLASS_M: {
        static const int h[2][6] = {{1023, 2047, 1999, 1023, 1023, 10239}, {1999, 0, 1999, 0, 0, 10239}};
        high = h[group][known ? kind : 0];
        return true;
    }
    case CSavePage::CLASS_S: {
        static const int h[2][6] = {{511, 1023, 991, 511, 1023, 4095}, {991, 0, 991, 0, 0, 4095}};
        high = h[group][known ? kind : 0];
        return true;
    }
    case CSavePage::CLASS_D: {
        static const int h[6] = {7999, 7999, 7999, 7999, 4095, 7999};
        high = h[known ? kind : 0];
        return true;
    }
    case CSavePage::CLASS_C:
        if (group == 0) {
            static const int h[6] = {199, 255, 199, 255, 255, 199};
            high = h[known ? kind : 0];
        } else {
            low = 200;
            high = kind == 5 ? 306 : 255;
        }
        return true;
    default: // T
        high = kind == 5 ? 511 : 255;
        return true;
    }
}

} // namespace

bool CSavePage::FieldEnabled(int field) const
{
    if (m_nKind != 1 && m_nKind != 3 && m_nKind != 4)
        return true;
    const int group = (field / 2) % 2;
    return group == 0 && field / 4 != CLASS_T;
}

bool CSavePage::SpinRange(int field, int& low, int& high) const
{
    if (m_nKind < 1 || m_nKind > 5)
        return false;
    const int cls = field / 4;
    const int group = (field / 2) % 2;
    const bool count = field % 2 == 1;
    const int k = m_nKind - 1;
    int top = 0; // highest first element
    low = 0;
    switch (cls) {
    case CLASS_M: top = std::array{2047, 1999, 1023, 1023, 10239}[k]; break;
    case CLASS_S: top = std::array{1023, 991, 511, 1023, 4095}[k]; break;
    case CLASS_D: top = std::array{7999, 7999, 3999, 4095, 7999}[k]; break;
    case CLASS_T: top = m_nKind == 5 ? 511 : 255; break;
    default:
        if (group == 1 && (m_nKind == 2 || m_nKind == 5)) {
            // C group 2 of kinds 2 and 5 counts from 200.
            const int last = m_nKind == 2 ? 255 : 306;
            if (count) {
                high = last - 199;
            } else {
                low = 200;
                high = last;
            }
            return true;
        }
        top = group == 0 && (m_nKind == 2 || m_nKind == 5) ? 199 : 255;
        break;
    }
    high = count ? top + 1 : top;
    return true;
}

void CSavePage::Load(const structSysBlockInfo& info)
{
    for (int field = 0; field < 20; ++field) {
        const int cls = field / 4;
        const int group = (field / 2) % 2;
        if (AllRanges() || (group == 0 && cls != CLASS_T))
            m_texts[field] = std::to_string(info.SaveArea.nValues[field]);
    }
}

void CSavePage::Defaults()
{
    // first / count of M1, M2, S1, S2, C1, C2, T1, T2, D1, D2.
    static const int kind1[20] = {1280, 200, 0, 0, 256, 100, 0, 0, 236, 20, 0, 0, 0, 0, 0, 0, 5120, 140, 0, 0};
    static const int kind34[20] = {800, 200, 0, 0, 256, 100, 0, 0, 236, 20, 0, 0, 0, 0, 0, 0, 3000, 140, 0, 0};
    static const int kind2[20] = {500, 1500, 500, 1500, 500, 492, 500, 492, 100, 100,
                                  220, 36,  246, 10,   246, 10,  500, 1500, 500, 1500};
    static const int kind5[20] = {0, 10240, 0, 10240, 0, 4096, 0, 4096, 0, 200, 200, 107, 0, 512, 0, 512, 0, 8000, 0, 8000};
    const int* values = nullptr;
    switch (m_nKind) {
    case 1: values = kind1; break;
    case 2: values = kind2; break;
    case 3:
    case 4: values = kind34; break;
    case 5: values = kind5; break;
    default: return;
    }
    for (int field = 0; field < 20; ++field)
        m_texts[field] = std::to_string(values[field]);
}

void CSavePage::Clear(int cls, int group)
{
    m_texts[Field(cls, group, 0)] = cls == CLASS_C && group == 1 ? "200" : "0";
    m_texts[Field(cls, group, 1)] = "0";
}

std::optional<structPageError> CSavePage::Validate() const
{
    // Every field must read as a 16-bit integer.
    int values[20] = {};
    for (int field = 0; field < 20; ++field) {
        const std::optional<long> v = g_fPageNumber(m_texts[field]);
        if (!v || *v < -32768 || *v > 32767)
            return structPageError{k_nMsgNumber, {-32768, 32767}, field};
        values[field] = static_cast<int>(*v);
    }
    static const int order[10][2] = {{CLASS_M, 0}, {CLASS_M, 1}, {CLASS_S, 0}, {CLASS_S, 1}, {CLASS_D, 0},
                                     {CLASS_D, 1}, {CLASS_C, 0}, {CLASS_C, 1}, {CLASS_T, 0}, {CLASS_T, 1}};
    for (const auto& [cls, group] : order) {
        int low = 0, high = 0;
        if (!Bounds(m_nKind, cls, group, low, high))
            continue;
        const int firstField = Field(cls, group, 0);
        const int first = values[firstField];
        const int count = values[firstField + 1];
        if (first < low || first > high)
            return structPageError{k_nMsgRange, {low, high}, firstField};
        if (count < 0 || count > high - low + 1)
            return structPageError{k_nMsgRange, {0, high - low + 1}, firstField + 1};
        if (first + count - 1 > high)
            return structPageError{k_nMsgCount, {high - first + 1}, firstField + 1};
    }
    if (m_nKind == 1 || m_nKind == 3 || m_nKind == 4) {
        const int bits = values[Field(CLASS_M, 0, 1)] + values[Field(CLASS_S, 0, 1)] + values[Field(CLASS_C, 0, 1)];
        if (bits > k_nBitTotal)
            return structPageError{k_nMsgBitTotal, {k_nBitTotal}, -1};
        int words = values[Field(CLASS_D, 0, 1)];
        const int c = values[Field(CLASS_C, 0, 0)];
        for (int n = c; n < c + values[Field(CLASS_C, 0, 1)]; ++n)
            words += n > 199 ? 2 : 1;
        if (words > k_nWordTotal)
            return structPageError{k_nMsgWordTotal, {k_nWordTotal}, -1};
    }
    return std::nullopt;
}

void CSavePage::Store(structSysBlockInfo& info) const
{
    for (int field = 0; field < 20; ++field) {
        const int cls = field / 4;
        const int group = (field / 2) % 2;
        if (!AllRanges() && (group == 1 || cls == CLASS_T))
            continue;
        if (const std::optional<long> v = g_fPageNumber(m_texts[field]))
            info.SaveArea.nValues[field] = static_cast<int16_t>(*v);
    }
}
