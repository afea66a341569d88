// The console operations over the screen model.
#include "screen/console.h"

#include <string>

#include "number/decimal_output.h"
#include "number/printed_text.h"
#include "screen/cp866.h"
#include "screen/exit_status.h"
#include "screen/program_stop.h"

namespace zim {

// ---- Output ---------------------------------------------------------------

void Console::WriteNumber(const Extended& x, int width, int decimals) {
  WriteText(FormatNumber(x, width, decimals));
}

// ---- Stops ----------------------------------------------------------------

void Console::BreakStop() {
  WriteText("^C\r\n");
  throw ProgramStop{kStatusBreak};
}

void Console::RunTimeErrorStop(int code) {
  const std::string number = ZeroPaddedDecimal(code % 1000, 3);
  const std::string address = ZeroPaddedHex(address_.segment, 4, true) + ":" + ZeroPaddedHex(address_.offset, 4, true);
  WriteText(ToCp866("Ошибка выполнения ") + number + ToCp866(" по адресу ") + address + ".\r\n");
  throw ProgramStop{code};
}

}  // namespace zim
