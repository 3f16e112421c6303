/*
 * Turns the reader's int results into found-or-not answers: a lookup is a hit only when the reader
 * reports success and the number preset to 0 has changed.
 */
#include "ErrorTextSource.h"

CErrorTextSource::CErrorTextSource(IErrorLexer* reader) : m_pReader(reader) {}

CErrorTextSource::~CErrorTextSource()
{
    if (m_pReader)
        m_pReader->ReleaseLexer();
}

bool CErrorTextSource::FindErrorText(const std::string& code, int variant, std::string& format, int& kind) const
{
    // Cast to unsigned, a variant of -1 would ask for id 4294967295, so negatives stop here.
    if (!m_pReader || variant < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every entry has a MsgType of 1 or 2, so 0 left in place means no entry.
    unsigned type = 0;
    if (!m_pReader->GetMsgType(code.c_str(), type, static_cast<unsigned>(variant)) || type == 0)
        return false;
    // Read into a local, so a failed second query leaves format as well as kind untouched.
    std::string text;
    if (!m_pReader->GetMessageString(code.c_str(), text, static_cast<unsigned>(variant)))
        return false;
    format = text;
    kind = static_cast<int>(type);
    return true;
}

bool CErrorTextSource::FindDisplayPage(const std::string& code, int variant, int& page) const
{
    if (!m_pReader || variant < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned value = 0;
    if (!m_pReader->GetDisplayPage(code.c_str(), value, static_cast<unsigned>(variant)) || value == 0)
        return false;
    page = static_cast<int>(value);
    return true;
}
