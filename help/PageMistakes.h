#pragma once
// The message codes a page names as the result of a mistake, held to the
// compiler: every code a page links to (<a href="E0026.html">) has a
// mistake in the page's list, and compiling that mistake on each of the
// page's models reports the code. A page cannot name a code the checks do
// not give, nor keep a mistake of a code it no longer names.

#include "help/HelpModel.h"

#include <string>
#include <vector>

// The message codes the HTML links to, each once, in their order.
std::vector<std::string> g_fLinkedMessageCodes(const std::string& html);

// Adds a fault for every code of the page without its mistake, every
// mistake of a code the page does not name, and every mistake that does
// not report its code on one of the models (naming what it reported).
void g_fCheckPageMistakes(const std::string& page, const std::string& html,
                          const std::vector<structHelpMistake>& mistakes, const std::vector<CHelpModel*>& models,
                          std::vector<std::string>& faults);
