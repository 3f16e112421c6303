#pragma once
// IInstLexer: the instruction-set definition of a PLC model (root
// INSTRUCTION_DESC: instructions, operand classes, phase division of the
// element areas, instruction groups). Made by ILexerCreater together with the
// hardware reader; the holder ends it with ReleaseLexer, never with delete.
// The instruction queries are declared with the instruction-set reader.

class IInstLexer {
public:
    IInstLexer() = default;
    IInstLexer(const IInstLexer&) = default;
    IInstLexer& operator=(const IInstLexer&) = default;

    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;

protected:
    ~IInstLexer() = default;
};
