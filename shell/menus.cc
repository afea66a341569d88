// The main menu, the wrong-key report and the logic-gate circuit selection.
#include "calculators/sheets.h"
#include "shell/command_letters.h"
#include "shell/screens.h"

namespace zim {

// ---- Main menu ----------------------------------------------------------------

void ShowMainMenu(Console& console) {
  console.SetTextColor(11);
  console.ClearScreen();
  console.MoveCursor(20, 10);
  WriteScreenLine(console, "     Выберите одно из действий ниже:");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "      L-Рассчёт генератора на логических элементах;");
  WriteScreenLine(console, "      S-Рассчёт симметричного мультивибратора;");
  WriteScreenLine(console, "      N-Рассчет генератора на NE555;");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "");
  console.SetTextColor(12);
  WriteScreenLine(console, "         Если хотите покинуть программу, нажмите любую другую клавишу...");
}

// ---- Wrong-key report -----------------------------------------------------------

void ReportWrongKey(Console& console, std::string_view text) {
  // Appended below whatever is shown; nothing is cleared or redrawn.
  console.SetTextColor(12);
  WriteScreenLine(console, "");
  WriteScreenLine(console, text);
}

// ---- Logic-gate circuit selection -------------------------------------------------

void RunCircuitSelection(Console& console, CircuitValues& values, uint8_t& circuit_key) {
  console.SetTextColor(11);
  console.ClearScreen();
  WriteScreenLine(console, "");
  WriteScreenLine(console, "             Генераторы на CMOS (КМОП) логических элементах:              ");
  WriteScreenLine(console, "                                                      ");
  WriteScreenLine(console, "        Пожайлуста, выберите одну из схем и нажмите её букву:    ");
  WriteScreenLine(console, "                                                      ");
  WriteScreenLine(console, "            C1                                         C1  ");
  WriteScreenLine(console, "    ┌───────┤├───────┐                         ┌───────┤├───────┐   ");
  WriteScreenLine(console, "    │                │                         │                │        ");
  WriteScreenLine(console, "    │ ┌────┐   ┌────┐│                         │ ┌────┐   ┌────┐│        ");
  WriteScreenLine(console, "    ├─┤&   │ ┌─┤&   ││                         ├─┤1   │ ┌─┤1   ││        ");
  WriteScreenLine(console, "    │ │    ¤─┤ │    ¤┴──►                      │ │    ¤─┤ │    ¤┴──►        ");
  WriteScreenLine(console, "    ├─┤    │ ├─┤    │              C1          │ └────┘ │ └────┘ ");
  WriteScreenLine(console, "    │ └────┘ │ └────┘      ┌───────┤├───────┐  │ ┌────┐ │  c  ");
  WriteScreenLine(console, "    │ ┌────┐ │             │                │  └─┤ R1 ├─┘   ");
  WriteScreenLine(console, "    └─┤ R1 ├─┘ a           │ ┌────┐   ┌────┐│    └────┘ ");
  WriteScreenLine(console, "      └────┘               ├─┤1   │ ┌─┤1   ││       ");
  WriteScreenLine(console, "                           │ │    ¤─┤ │    ¤┴──►  ");
  WriteScreenLine(console, "                           ├─┤    │ ├─┤    │       ");
  WriteScreenLine(console, "                           │ └────┘ │ └────┘       ");
  WriteScreenLine(console, "                           │ ┌────┐ │  b            ");
  WriteScreenLine(console, "                           └─┤ R1 ├─┘              ");
  WriteScreenLine(console, "                             └────┘                ");
  WriteScreenLine(console, "                                                      ");
  for (;;) {
    circuit_key = console.GetKey();
    if (kLetterA.Matches(circuit_key)) return RunNandCalculator(console, values);
    if (kLetterB.Matches(circuit_key)) return RunNorCalculator(console, values);
    if (kLetterC.Matches(circuit_key)) return RunInverterCalculator(console, values);
    ReportWrongKey(console, WrongCircuitKeyText);
  }
}

}  // namespace zim
