// Numbers in the text of a ".pag" line.
#pragma once

#include <cstdint>
#include <string_view>

// The decimal value of text as the C library's atoi reads it (leading white
// space, an optional sign, digits up to the first other character), kept
// modulo 2^32 so that no input overflows; callers keep only low bits.
uint32_t decimalValue(std::string_view text);
