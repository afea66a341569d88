// The console operations over the screen model.
#include "screen/console.h"

#include <cstdio>
#include <string>

#include "number/decimal_output.h"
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
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code % 1000);
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", address_.segment, address_.offset);
  WriteText(ToCp866("Ошибка выполнения ") + number + ToCp866(" по адресу ") + address + ".\r\n");
  throw ProgramStop{code};
}

}  // namespace zim
