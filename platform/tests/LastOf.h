// The last element of a container, or a default value when it is empty, so
// an assertion on "the last message" fails cleanly instead of reading past
// an empty list when the product said nothing.
#pragma once

template <class Container>
auto g_fLastOf(const Container& items) -> typename Container::value_type
{
    return items.empty() ? typename Container::value_type{} : items.back();
}
