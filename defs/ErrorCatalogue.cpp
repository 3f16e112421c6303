/*
 * Looks the catalogue up by resource id and returns a view, not a copy.
 */
#include "ErrorCatalogue.h"

namespace specreader_text {
std::string_view FindResource(int id);
}

std::string_view defs::g_fErrorCatalogueText()
{
    return specreader_text::FindResource(k_nErrorCatalogueId);
}
