#pragma once
// The pages of the system-block property sheet, in the order the sheet adds
// them, chosen by the model's features. The project tree shows one item per
// page, so an item's position is the index of the page it opens.

#include <string>
#include <vector>

struct structModCharacter;

// The caption string ids of the pages for a model; hardwareFile is the
// model library's path (the analog and temperature page belongs to the
// libraries whose file name holds "QX310KA" or "QX310KD").
std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& features, const std::string& hardwareFile);
