#pragma once
// The written part of the message pages: for each code of the message
// catalogue, why the message appears and what the user can do about it. The
// message's own text, kind and output page come from the catalogue.

#include <map>
#include <string>

// Advice by message code ("E1003"); paragraphs, one per line.
const std::map<std::string, std::string>& g_fMessageAdvice();
