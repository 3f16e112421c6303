#pragma once
// The drag format of an instruction taken from the instruction tree: the
// instruction's name as UTF-8 text.
constexpr const char* k_strInstructionMimeType = "application/x-tarvik-instruction";
