#pragma once
// The power table the tool carries, in the UI language; the reader over it,
// null when it cannot be read. Released through ReleaseLexer.

class IAmpcapLexer;

IAmpcapLexer* g_fCreatePowerTableReader(bool english);
