/*
 * Turns text into a number within inclusive bounds, or into a refusal that carries both bounds and
 * the field; value is set only on success.
 */
#include "commcfg/ports/RangeCheck.h"

std::optional<structPageError> g_fCheckRange(const std::string& text, long low, long high, int field, long& value,
                                             unsigned messageId)
{
    const std::optional<long> number = g_fPageNumber(text);
    if (number && *number >= low && *number <= high) {
        value = *number;
        return std::nullopt;
    }
    return structPageError{messageId, {static_cast<int>(low), static_cast<int>(high)}, field};
}
