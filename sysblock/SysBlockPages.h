#pragma once
// The pages of the system-block sheet a model offers, in the sheet's tab
// order: the registered pages (SysBlockPageRegistry.h) whose offer holds
// for the model. The project tree shows one item per page, so an item's
// position is the index of the page it opens.

#include <vector>

class IHWLexer;
struct structModCharacter;

// The caption string ids of the pages for a model; hardware is the model's
// hardware definition (null: none). The built-in analog and temperature page
// is offered for the models whose definition states built-in analog channels.
std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& features, IHWLexer* hardware);
