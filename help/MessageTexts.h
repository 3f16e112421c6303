#pragma once
// The written part of the message pages: for each code of the message
// catalogue, why the message appears and what the user can do about it. The
// message's own text, kind and output page come from the catalogue.

#include <map>
#include <string>

// Advice by the code of a message the system reports (msgcode:: of
// defs/MessageCodes.h); paragraphs, one per line.
const std::map<std::string, std::string>& g_fMessageAdvice();
// The same for the codes the catalogue lists but nothing in the system
// reports: what the user meets instead.
const std::map<std::string, std::string>& g_fUnraisedMessageAdvice();
