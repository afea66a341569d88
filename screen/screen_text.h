// Screen texts as the program's source holds them: UTF-8 with every
// character in the code page, written on the console as CP866.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace zim {

// Writes a screen text, UTF-8 as it stands in the source with every character
// in the code page, as a CP866 line.
void WriteScreenLine(Console& console, std::string_view utf8);
// The same without the line end.
void WriteScreenText(Console& console, std::string_view utf8);

}  // namespace zim
