#pragma once
// A deterministic XML writer: a document exactly as its nodes hold it, with no
// white space added inside the root (the layout is whatever text nodes the
// document carries), so that the same document always gives the same bytes.
// Top-level nodes (processing instructions, the root) each end with "\r\n".
// Markup characters are escaped in text ("&", "<", ">") and attribute values
// (also '"'); a carriage return is written as "&#13;", and in attribute values
// tabs and line feeds as character references, so that they read back as they
// were. Characters that XML 1.0 cannot carry make the write fail.

#include "XmlDocument.h"

#include <string>

namespace defs {

// The document as UTF-8 text. False with the reason in error.
bool g_fWriteXmlText(const CXmlDocument& document, std::string& utf8, std::string& error);

} // namespace defs
