#pragma once
// CTableAddline: what the add-lines dialog ("添加行") accepts: a whole number
// of lines from 1 to 500, 10 at the start. The dialog (tables/gridview/
// TableAddlineDlg.h) shows the refusal text and stays open.

#include <string>

class CTableAddline {
public:
    static constexpr int k_nDefault = 10;
    static constexpr int k_nMin = 1;
    static constexpr int k_nMax = 500;

    // True with count set when the trimmed text is a whole number in range;
    // false with the text to show ("请输入一个1~500之间的整数") otherwise.
    static bool Check(const std::string& text, int& count, std::string& message);
};
