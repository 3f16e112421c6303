#include "compiler/DBParser.h"

#include "compiler/CompileMessages.h"
#include "compiler/DBLineSyntax.h"
#include "compiler/UCodeStream.h"
#include "defs/HWLexer.h"
#include "model/ErrorCenter.h"
#include "model/StringTable.h"
#include "model/TextBaseData.h"
#include "platform/PathUtil.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned k_nTextDataBlockFile = 62182; // "DatBlock.DB"
constexpr unsigned k_nTextTempFolder = 62300;    // "\Temp"

// Digit strings compared as numbers: a longer string is larger.
bool NotAbove(const std::string& digits, const char* limit)
{
    const size_t n = std::strlen(limit);
    if (digits.size() != n)
        return digits.size() < n;
    return digits.compare(limit) <= 0;
}

bool AllOf(const std::string& text, const char* allowed)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::strchr(allowed, c))
            return false;
    return true;
}

} // namespace

CDBParser::CDBParser(std::uintptr_t ownerWindow, const unsigned* capability, unsigned lastD, unsigned lastR)
    : m_nOwner(ownerWindow), m_pCapability(capability), m_nLastD(lastD), m_nLastR(lastR),
      m_arrUsedD(static_cast<size_t>(lastD) + 1, 0), m_arrUsedR(static_cast<size_t>(lastR) + 1, 0)
{
    m_strFileName = g_fLoadString(k_nTextDataBlockFile);
    if (m_strFileName.empty())
        m_strFileName = "DatBlock.DB";
}

CDBParser::~CDBParser()
{
    for (structDBValue* value : m_lstValue)
        delete value;
}

void CDBParser::ReleaseVerifier()
{
    delete this;
}

void CDBParser::SetFileName(const std::string& name)
{
    if (!name.empty())
        m_strFileName = name;
}

std::vector<CDBParser::structToken> CDBParser::Tokenize(const std::string& text, std::string& comment)
{
    std::size_t commentAt = std::string::npos;
    const std::vector<structDBItem> items = g_fDBLineItems(text, commentAt);
    comment = commentAt == std::string::npos ? std::string() : text.substr(commentAt);
    std::vector<structToken> tokens;
    for (size_t k = 0; k < items.size(); ++k) {
        // A line feed between this item and the next (or the comment, or the end).
        const size_t gapEnd = k + 1 < items.size() ? items[k + 1].nBegin : std::min(commentAt, text.size());
        const bool feed = text.find('\n', items[k].nEnd) < gapEnd;
        tokens.push_back({text.substr(items[k].nBegin, items[k].nEnd - items[k].nBegin), feed});
    }
    return tokens;
}

bool CDBParser::CheckAddress(const std::string& token, std::string& code, unsigned& number, int& area)
{
    area = (token[0] == 'R' || token[0] == 'r') ? 1 : 0;
    size_t start = 1;
    if (g_fIsWideDBRegister(token)) {
        m_bWideLine = true;
        start = 2;
    }
    const std::string digits = token.substr(start);
    if ((area == 1 && m_nLastR == 0) || !AllOf(digits, "0123456789")) {
        code = "E0015";
        return false;
    }
    const unsigned last = area == 1 ? m_nLastR : m_nLastD;
    if (!NotAbove(digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1)),
                  std::to_string(last).c_str())) {
        code = "E0006";
        return false;
    }
    number = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
    return true;
}

bool CDBParser::CheckValue(const std::string& token, structDBValue& value, std::string& code) const
{
    value.strText = token;
    auto radix = [&](const char* prefix, int base, const char* allowed, const char* overflow) -> int {
        const size_t n = std::strlen(prefix);
        if (token.compare(0, n, prefix) != 0)
            return -1;
        const std::string digits = token.substr(n);
        if (!AllOf(digits, allowed)) {
            code = "E0015";
            return 0;
        }
        bool narrow = false;
        if (base == 16) {
            if (digits.size() > 8) {
                code = overflow;
                return 0;
            }
            narrow = digits.size() <= 4;
        } else if (base == 8) {
            if (digits.size() > 11 || !NotAbove(digits.size() == 11 ? digits : std::string(11 - digits.size(), '0') + digits,
                                                "37777777777")) {
                code = overflow;
                return 0;
            }
            narrow = digits.size() < 6 || (digits.size() == 6 && NotAbove(digits, "177777"));
        } else {
            if (digits.size() > 32) {
                code = overflow;
                return 0;
            }
            narrow = digits.size() <= 16;
        }
        const uint32_t v = static_cast<uint32_t>(std::strtoull(digits.c_str(), nullptr, base));
        if (narrow && !m_bWideLine) {
            value.nType = 2;
            value.nValue = v & 0xFFFF;
        } else {
            value.nType = 8;
            value.nValue = v;
        }
        return 1;
    };
    for (auto [prefix, base, allowed, overflow] :
         {std::tuple{"16#", 16, "0123456789abcdefABCDEF", "E0008"}, std::tuple{"8#", 8, "01234567", "E0010"},
          std::tuple{"2#", 2, "01", "E0011"}}) {
        const int r = radix(prefix, base, allowed, overflow);
        if (r >= 0)
            return r == 1;
    }
    // Decimal: an optional sign, then digits, or a REAL with one point.
    size_t i = 0;
    char sign = 0;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        sign = token[0];
        i = 1;
    }
    const std::string body = token.substr(i);
    if (body.empty()) {
        code = "E0015";
        return false;
    }
    if (body.find('.') == std::string::npos) {
        if (!AllOf(body, "0123456789")) {
            code = "E0015";
            return false;
        }
        const char* narrowLimit = sign == '+' ? "32767" : sign == '-' ? "32768" : "65535";
        const char* wideLimit = sign == '+' ? "2147483647" : sign == '-' ? "2147483648" : "4294967295";
        // Leading zeros make a number longer.
        const std::string& compared = body;
        if (!NotAbove(compared, wideLimit)) {
            code = "E0009";
            return false;
        }
        const unsigned long long magnitude = std::strtoull(body.c_str(), nullptr, 10);
        const uint32_t v = sign == '-' ? static_cast<uint32_t>(0 - magnitude) : static_cast<uint32_t>(magnitude);
        if (NotAbove(compared, narrowLimit) && !m_bWideLine) {
            value.nType = 2;
            value.nValue = v & 0xFFFF;
        } else {
            value.nType = 8;
            value.nValue = v;
        }
        return true;
    }
    // REAL: digits, one point, then an E with an optional sign right after it.
    bool point = false;
    bool exponent = false;
    for (size_t k = 0; k < body.size(); ++k) {
        const char c = body[k];
        if (std::isdigit(static_cast<unsigned char>(c)))
            continue;
        if (c == '.' && !point && !exponent) {
            point = true;
            continue;
        }
        if ((c == 'E' || c == 'e') && point && !exponent) {
            exponent = true;
            // Whatever stands right after the E is taken.
            ++k;
            continue;
        }
        code = "E0015";
        return false;
    }
    const double real = std::strtod(token.c_str(), nullptr);
    if (!std::isfinite(real) || std::fabs(real) > 3.402823466e38) {
        code = "E0009";
        return false;
    }
    const float single = static_cast<float>(real);
    uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    value.nType = 32;
    value.nValue = bits;
    return true;
}

void CDBParser::ReportError(const std::string& code, const std::string& argument)
{
    if (m_bCompile) {
        ++m_nReported;
        g_fReportCompileError(m_strFileName, -1, -1, m_nLineIndex + 1, -1, ERROR_POS_IL, code, argument,
                              ERROR_PAGE_COMPILE);
        return;
    }
    if (!m_pCheckResult)
        return;
    m_pCheckResult->arrErrorCode.push_back(code);
    m_pCheckResult->arrErrorText.push_back(argument);
    m_pCheckResult->arrErrorNumber.push_back(-1);
}

bool CDBParser::Claim(structDBValue& value)
{
    const unsigned count = value.nType == 2 ? 1 : 2;
    unsigned& current = m_nCurArea == 1 ? m_nCurR : m_nCurD;
    const unsigned last = m_nCurArea == 1 ? m_nLastR : m_nLastD;
    std::vector<uint8_t>& used = m_nCurArea == 1 ? m_arrUsedR : m_arrUsedD;
    const unsigned first = current;
    value.nAddress = first;
    value.nArea = m_nCurArea;
    current += count;
    if (static_cast<unsigned long long>(first) + count - 1 > last) {
        ReportError("E0074", value.strText);
        return false;
    }
    for (unsigned r = 0; r < count; ++r) {
        ++m_nClaimed;
        if (m_pCapability && m_nClaimed > m_pCapability[k_nDbkWordCount]) {
            ReportError("E0081", std::to_string(m_pCapability[k_nDbkWordCount]));
            m_bStopped = true;
            return false;
        }
        if (used[first + r]) {
            ReportError("E0037", value.strText);
            return false;
        }
    }
    for (unsigned r = 0; r < count; ++r)
        used[first + r] = 1;
    return true;
}

int CDBParser::ParseLine(const char* line)
{
    if (m_bStopped)
        return 0;
    m_bWideLine = false;
    m_bCompile = true;
    ++m_nLineIndex;
    std::string comment;
    const std::vector<structToken> tokens = Tokenize(line ? line : "", comment);
    for (size_t i = 0; i < tokens.size() && !m_bStopped; ++i) {
        const std::string& token = tokens[i].strText;
        std::string code;
        if (g_fIsDBRegisterLetter(token[0])) {
            unsigned number = 0;
            int area = 0;
            if (i == 0 && CheckAddress(token, code, number, area)) {
                (area == 1 ? m_nCurR : m_nCurD) = number;
                m_nCurArea = area;
                continue;
            }
            if (i != 0)
                code = "E0015";
            ReportError(code, token);
            ++m_nErrorCount;
            continue;
        }
        auto* value = new structDBValue;
        if (!CheckValue(token, *value, code)) {
            ReportError(code, token);
            ++m_nErrorCount;
            delete value;
            continue;
        }
        if (!Claim(*value)) {
            ++m_nErrorCount;
            delete value;
            continue;
        }
        m_lstValue.push_back(value);
    }
    return m_nErrorCount == 0 ? 1 : 0;
}

int CDBParser::ExecuteVerify(const char* text, structCheckResult* result, unsigned)
{
    if (!text || !result)
        return -1;
    m_pCheckResult = result;
    const int answer = VerifyText(text);
    m_pCheckResult = nullptr;
    return answer;
}

int CDBParser::VerifyText(const std::string& text)
{
    m_bWideLine = false;
    std::string comment;
    const std::vector<structToken> tokens = Tokenize(text, comment);
    if (m_pCheckResult)
        m_pCheckResult->strComment = comment;
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].bLineFeedAfter) {
            ReportError("E0001", "");
            ++m_nErrorCount;
            return 0;
        }
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i].strText;
        std::string code;
        bool accepted = false;
        if (g_fIsDBRegisterLetter(token[0])) {
            unsigned number = 0;
            int area = 0;
            accepted = i == 0 && CheckAddress(token, code, number, area);
            if (!accepted && i != 0)
                code = "E0015";
        } else {
            structDBValue value;
            accepted = CheckValue(token, value, code);
        }
        if (!accepted) {
            ReportError(code, token);
            ++m_nErrorCount;
            if (m_pCheckResult)
                m_pCheckResult->arrOperandIndex.push_back(static_cast<int>(i));
            return 0;
        }
        if (m_pCheckResult)
            m_pCheckResult->lstOperandText.push_back(token);
    }
    return 1;
}

int CDBParser::WriteBlock(CUCodeStream& stream, unsigned dCount, unsigned rCount, int layoutFlag)
{
    if (layoutFlag)
        stream.WriteBitmapBlock(m_lstValue, dCount, rCount);
    else
        stream.WriteRecordBlock(m_lstValue);
    for (structDBValue* value : m_lstValue)
        delete value;
    m_lstValue.clear();
    return 0;
}

bool CDBParser::DecodeText(CUCodeStream& stream, uint16_t formatWord, unsigned dCount, unsigned rCount,
                           std::string& text)
{
    std::list<structDBValue> values;
    const bool ok = formatWord == 0x200 ? stream.ReadBitmapBlock(values, dCount, rCount)
                                        : stream.ReadRecordBlock(values);
    if (!ok) {
        g_fReportCompileError("", -1, -1, -1, -1, ERROR_POS_NONE, "E0090", "", ERROR_PAGE_COMPILE);
        return false;
    }
    text.clear();
    for (const structDBValue& value : values) {
        text += (value.nArea == 1 ? "R" : "D") + std::to_string(value.nAddress) + "\t\t" +
                std::to_string(static_cast<int16_t>(value.nValue & 0xFFFF)) + "\n";
    }
    return true;
}

bool CDBParser::DecodeBlock(CUCodeStream& stream, uint16_t formatWord, const std::string& projectPath,
                            unsigned dCount, unsigned rCount)
{
    std::string text;
    if (!DecodeText(stream, formatWord, dCount, rCount, text))
        return false;
    CDBData data;
    data.SetText(text);
    const std::string folder = platform::g_fJoinPath(projectPath, g_fLoadString(k_nTextTempFolder));
    return data.SaveFile(platform::g_fJoinPath(folder, g_fLoadString(k_nTextDataBlockFile))) != 0;
}
