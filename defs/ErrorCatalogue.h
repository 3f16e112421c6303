#pragma once
// The message catalogue of the system (Chinese, gb2312): the texts, kinds,
// output-pane pages and levels of every message code. Carried by this library
// as its resource k_nErrorCatalogueId; the source is defs/errors/ERROR_cn.xml.

#include <string_view>

namespace defs {

constexpr int k_nErrorCatalogueId = 325;

// The catalogue's bytes as stored (with their XML declaration).
std::string_view g_fErrorCatalogueText();

} // namespace defs
