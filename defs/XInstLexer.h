#pragma once
// CXInstLexer: the reader of a model's instruction-set definition.

#include "InstLexer.h"
#include "LexerEx.h"

class CXInstLexer : public IInstLexer, public CLexerEx {
public:
    CXInstLexer() = default;

    void ReleaseLexer() override;

private:
    ~CXInstLexer() override = default;
};
