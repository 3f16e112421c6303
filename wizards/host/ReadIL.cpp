#include "wizards/host/ReadIL.h"

#include "model/ILData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimStart(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.substr(i);
}

std::string trimEnd(std::string s)
{
    while (!s.empty() && isBlank(s.back())) s.pop_back();
    return s;
}

std::string cutComment(const std::string& s)
{
    std::size_t at = s.find("//");
    return at == std::string::npos ? s : s.substr(0, at);
}

// The line after its comment is cut, trimmed and the first n characters dropped.
std::string operandsOf(const std::string& line, std::size_t n)
{
    std::string s = trimEnd(trimStart(cutComment(line)));
    s = n < s.size() ? s.substr(n) : std::string();
    return trimStart(s);
}

// A decimal number as the generated lines write it (leading blanks and a sign
// allowed, the rest ignored), held to the range of the record's 32-bit fields:
// a line edited by hand may hold any number of digits.
long decimal(const std::string& s)
{
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return static_cast<long>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

int clampedInt(long v) { return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); }

} // namespace

bool CReadIL::ReadProgram(const std::string& path, const std::string& caption)
{
    m_strCaption = caption;
    m_pData.reset();
    CILData data;
    if (!data.OpenFile(path)) return false;
    std::vector<std::string> lines = data.GetLines();
    if (!data.GetText().empty()) ParseSteps(lines);
    return true;
}

void CReadIL::ParseSteps(const std::vector<std::string>& lines)
{
    m_pData = std::make_unique<structPOSGuideData>();
    structPOSGuideData& d = *m_pData;
    d.SubName = m_strCaption;
    d.nActionMode = 0; // configuration code: tens
    d.nPulseMode = 1;  // configuration code: units

    bool firstMov = true, findM = true, pair = false;
    int index = 0;
    int nextStep = 1;
    std::string pending, first, second;
    std::unique_ptr<structPOSStepData> open;

    for (const std::string& line : lines) {
        if (line.find("MOV") != std::string::npos) {
            std::string rest = operandsOf(line, 3);
            std::size_t blank = rest.find_first_of(" \t");
            if (blank != std::string::npos) {
                first = rest.substr(0, blank);
                std::string tail = trimStart(rest.substr(blank));
                second = tail.empty() ? std::string() : tail.substr(1);
            }
            if (firstMov) {
                d.nStartD = clampedInt(decimal(second) - 2);
                firstMov = false;
            }
            if (!open) open = std::make_unique<structPOSStepData>();
            if (!pair) {
                pending = first;
                pair = true;
            } else {
                long value = 0;
                if (index == 0)
                    value = decimal(first);
                else
                    value = static_cast<long>(static_cast<int32_t>(
                        (static_cast<uint32_t>(decimal(pending)) & 0xFFFFu) << 16
                        | (static_cast<uint32_t>(decimal(first)) & 0xFFFFu)));
                int v = static_cast<int>(value);
                switch (index) {
                case 0:
                    d.nActionMode = static_cast<int16_t>(v / 10);
                    d.nPulseMode = static_cast<int16_t>(v % 10);
                    open->nCenterMode = static_cast<int>(decimal(pending));
                    break;
                case 1: open->nStartSpeed = v; break;
                case 2: open->nMaxSpeed = v; break;
                case 3: open->nAccTime = v; break;
                case 4: open->nEndX = v; break;
                case 5: open->nEndY = v; break;
                case 6: open->nCenterX = v; break;
                case 7: open->nCenterY = v; break;
                default: break;
                }
                pair = false;
                ++index;
            }
        } else if (line.find("LD") != std::string::npos) {
            if (!findM) continue;
            std::string rest = operandsOf(line, 2);
            if (!rest.empty() && rest[0] == 'M') {
                d.nMElement = static_cast<int>(decimal(rest.substr(1)));
                findM = false;
            }
        } else if (line.find("LIN") != std::string::npos || line.find("CCW") != std::string::npos
                   || line.find("CW") != std::string::npos) {
            if (!open) continue;
            int kind = line.find("LIN") != std::string::npos ? 1 : line.find("CCW") != std::string::npos ? 3 : 2;
            ParseOutputs(line, d);
            open->nType = kind;
            d.mapSteps[nextStep++] = std::move(open);
            index = 0;
        }
    }
}

void CReadIL::ParseOutputs(const std::string& line, structPOSGuideData& data)
{
    std::string s = line;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s = trimEnd(cutComment(s));
    std::size_t y = s.find('Y');
    if (y != std::string::npos) s = s.substr(y);
    s = trimStart(s);
    std::string plain;
    for (char c : s)
        if (c != 'Y') plain += c;
    int* outputs[4] = {&data.nXPulsePort, &data.nXDirPort, &data.nYPulsePort, &data.nYDirPort};
    std::string rest = plain;
    for (int i = 0; i < 4; ++i) {
        rest = trimStart(rest);
        if (rest.empty()) break;
        std::size_t blank = rest.find_first_of(" \t");
        std::string piece = rest.substr(0, blank);
        *outputs[i] = static_cast<int>(decimal(piece));
        rest = blank == std::string::npos ? std::string() : rest.substr(blank);
    }
}
