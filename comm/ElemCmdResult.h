#pragma once
// The record that force, unforce and write-element commands post with
// WM_USER+203. The receiving window owns it and frees it together with the
// element maps it is given.

#include <cstdint>
#include <string>

class CSoftAddrMap;

struct structElemCmdResult {
    std::string strOperation;          // "强制元件", "取消强制元件" or "写元件值"
    int32_t nResult = 0;
    int32_t nCmdCode = 0;              // the frame code sent, 0 when none was chosen
    CSoftAddrMap* pElemMap = nullptr;  // the map the command worked on
};
