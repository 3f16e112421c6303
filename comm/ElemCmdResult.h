#pragma once
// The record that force, unforce and write-element commands post with
// WM_USER+203 (wParam the second map, lParam this record). The receiving
// window owns it and frees it together with both element maps, best with
// g_fFreeElemCmdResult.

#include <cstdint>
#include <string>

#include "model/SoftAddr.h"

struct structElemCmdResult {
    std::string strOperation;          // "强制元件", "取消强制元件" or "写元件值"
    int32_t nResult = 0;
    int32_t nCmdCode = 0;              // the frame code sent, 0 when none was chosen
    CSoftAddrMap* pElemMap = nullptr;  // the map the command worked on
};

// Frees the record, its element map and the second map of the message.
inline void g_fFreeElemCmdResult(structElemCmdResult* record, CSoftAddrMap* second)
{
    if (record) delete record->pElemMap;
    delete record;
    delete second;
}
