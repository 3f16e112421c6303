#pragma once
// The chart's own clipboard block ("SFC Clip Format"): a list of elements
// in their stored form, with the cells they had in the source program. All
// integers little-endian:
//   tag "SFCC", element count (32 bit),
//   per element: its type (8 bit) and its own stored form (CSFCElemBase::Write).
// The block may come from any process: the reader checks all of it (tag,
// count, every element and its cell, no two elements on one cell, nothing
// after the last element) and gives nothing of a damaged block.

#include "model/SFCElem.h"

#include <string>
#include <string_view>

std::string g_fWriteSFCClip(const CSFCElemList& list);
// The list read from the block; false with a reason (list empty) for a damaged block.
bool g_fReadSFCClip(std::string_view bytes, CSFCElemList& list, std::string& error);
// The element a pasted block is placed by: its top-left one (the lowest row,
// in it the leftmost column); empty for an empty list.
SFCElemPtr g_fSFCClipStartItem(const CSFCElemList& list);
