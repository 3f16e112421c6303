#pragma once
// The pages of the system-block sheet a model offers, in the sheet's tab
// order, chosen by the model's features. The project tree shows one item per
// page, so an item's position is the index of the page it opens.

#include <string>
#include <vector>

struct structModCharacter;

// The caption string ids of the pages for a model; hardwareFile is the model
// library's path. The built-in analog and temperature page is offered only
// for the four libraries that carry that module (QX310KA, QX310KD, QX310KAN,
// QX310KAT), whatever their file extension.
std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& features, const std::string& hardwareFile);
