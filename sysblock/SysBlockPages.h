#pragma once
// The pages of the system-block sheet a model offers, in the sheet's tab
// order: the registered pages (SysBlockPageRegistry.h) whose offer holds
// for the model. The project tree shows one item per page, so an item's
// position is the index of the page it opens.

#include <string>
#include <vector>

struct structModCharacter;

// The caption string ids of the pages for a model; hardwareFile is the model
// library's path.
std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& features, const std::string& hardwareFile);
