#pragma once
// Finding and replacing a text in a program's texts, as the project-wide
// find does it: with or without case, and as a whole word (bounded by
// anything but letters, digits, "_" and characters outside ASCII, or the
// text's ends). Occurrences never overlap and are taken left to right.

#include <string>
#include <vector>

int g_fCountInText(const std::string& text, const std::string& find, bool bCase, bool bWord);
// Replaces them; the count.
int g_fReplaceInText(std::string& text, const std::string& find, const std::string& replace, bool bCase, bool bWord);

// One place of a program where a text occurs: an instruction-list line, a
// ladder cell, a chart element, or a cell of a chart element's inner ladder
// (-1 where a coordinate does not apply), with what the place shows.
struct structFindPlace {
    int nLine = -1;
    int nLDRow = -1;
    int nLDCol = -1;
    int nSFCRow = -1;
    int nSFCCol = -1;
    std::string strElement;   // the chart element's address ("" for one without)
    std::string strText;      // the line, or the element's instruction or text, with its comment
    int nCount = 0;           // occurrences at the place
};

// The lines of a text that hold the text, in order (lines counted from 0).
void g_fFindPlacesInText(const std::string& text, const std::string& find, bool bCase, bool bWord,
                         std::vector<structFindPlace>& places);
