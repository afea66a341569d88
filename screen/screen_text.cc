// Screen texts turned into the code page on their way to the console.
#include "screen/screen_text.h"

#include "screen/cp866.h"

namespace zim {

void WriteScreenLine(Console& console, std::string_view utf8) {
  console.WriteLine(ToCp866(utf8));
}

void WriteScreenText(Console& console, std::string_view utf8) {
  console.WriteText(ToCp866(utf8));
}

}  // namespace zim
