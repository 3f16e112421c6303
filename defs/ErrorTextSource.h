#pragma once
// CErrorTextSource: the message catalogue as the error centre's text table.
// It owns an error reader and releases it with itself. The error centre asks
// it from compile and conversion threads as well as the UI thread, so each
// lookup holds a lock (the reader itself serves one thread at a time).

#include "ErrorLexer.h"

#include "model/ErrorCenter.h"

#include <mutex>

class CErrorTextSource : public IErrorTextSource {
public:
    // Takes the reader over; null gives a table without entries.
    explicit CErrorTextSource(IErrorLexer* reader);
    ~CErrorTextSource() override;
    CErrorTextSource(const CErrorTextSource&) = delete;
    CErrorTextSource& operator=(const CErrorTextSource&) = delete;

    // True when the catalogue holds the code's variant: format is its Message,
    // kind its MsgType. Otherwise both stay as they were.
    bool FindErrorText(const std::string& code, int variant, std::string& format, int& kind) const override;
    // The DisplayPage of the code's variant; false when there is none.
    bool FindDisplayPage(const std::string& code, int variant, int& page) const;

private:
    IErrorLexer* m_pReader;
    mutable std::mutex m_mutex;
};
