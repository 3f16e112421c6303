#pragma once
// Owning pointers for the tests' readers: a reader ends through its
// ReleaseLexer (a queryer through Release), never through delete.

#include <memory>

template <class Reader>
struct ReleaseLexerOf {
    void operator()(Reader* reader) const
    {
        if (reader)
            reader->ReleaseLexer();
    }
};
template <class Reader>
using LexerPtr = std::unique_ptr<Reader, ReleaseLexerOf<Reader>>;

template <class Queryer>
struct ReleaseOf {
    void operator()(Queryer* queryer) const
    {
        if (queryer)
            queryer->Release();
    }
};
