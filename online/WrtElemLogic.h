#pragma once
// CWrtElemLogic: the restore of a ".dval" backup into the PLC's D
// registers. The registers go out as asynchronous writes of at most 255
// elements each (an element list carries its count in one byte), which also
// break at the register numbers 999, 1998, ...; the results come back
// (WM_USER+203) to the dialog, which re-enables its buttons once the last
// one arrived. A file whose length does not match its range, or whose range
// lies outside the model's D range, is refused.

#include "platform/MessagePort.h"

#include <string>

class IHWLexer;
class IOnlineFrame;
class CSoftAddrMap;
struct structElemCmdResult;

class CWrtElemLogic {
public:
    static constexpr int kBatchBreak = 999;
    static constexpr int kMaxListCount = 255;

    // frame: reports failed writes; target: where the results are posted.
    CWrtElemLogic(IHWLexer* hardware, IOnlineFrame& frame, platform::TargetId target);

    std::string m_strPath = "c:\\elemvalue.dval";

    // The restore button; false when nothing was sent.
    bool OnRestore();
    // A write result; takes the record and both maps over.
    void OnWriteResult(CSoftAddrMap* second, structElemCmdResult* record);
    bool OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    // The restore button and Cancel are enabled (no write outstanding).
    bool ButtonsEnabled() const { return m_nOutstanding == 0; }
    int Outstanding() const { return m_nOutstanding; }

private:
    bool m_bHasRange = false;
    unsigned m_nLower = 0, m_nUpper = 0;
    IOnlineFrame& m_frame;
    platform::TargetId m_target;
    int m_nOutstanding = 0;
};
