// The main menu, the wrong-key report and the logic-gate circuit selection.
#include "program/command_letters.h"
#include "program/screens.h"
#include "program/sheets.h"
#include "screen/screen_text.h"

namespace zim {

// ---- Main menu ----------------------------------------------------------------

void ShowMainMenu(Console& console) {
  console.SetTextColor(PcColor::kLightCyan);
  console.ClearScreen();
  // Column 20, row 10. Only the first line starts at that column; the ones after it start at
  // column 1. Nine lines from row 10 leave the cursor on row 19, so adding or removing a line
  // moves everything written later.
  console.MoveCursor(20, 10);
  WriteScreenLine(console, "     Выберите одно из действий ниже:");
  WriteScreenLine(console, "");
  // The letters in these lines are plain text. The keys themselves are matched in the session's
  // MenuKeyWait state, so a change of letter has to be made in both places.
  WriteScreenLine(console, "      L-Рассчёт генератора на логических элементах;");
  WriteScreenLine(console, "      S-Рассчёт симметричного мультивибратора;");
  WriteScreenLine(console, "      N-Рассчет генератора на NE555;");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "");
  console.SetTextColor(PcColor::kLightRed);
  WriteScreenLine(console, "         Если хотите покинуть программу, нажмите любую другую клавишу...");
}

// ---- Wrong-key report -----------------------------------------------------------

void ReportWrongKey(Console& console, std::string_view text) {
  // Appended below whatever is shown; nothing is cleared or redrawn.
  console.SetTextColor(PcColor::kLightRed);
  // Each report starts at the cursor and leaves it below the text, so a second wrong key is
  // reported under the first.
  WriteScreenLine(console, "");
  WriteScreenLine(console, text);
}

// ---- Logic-gate circuit selection -------------------------------------------------

void ShowCircuitSelection(Console& console) {
  console.SetTextColor(PcColor::kLightCyan);
  // No cursor move follows because clearing leaves the cursor at the top left. The 23 lines below
  // then fill rows 1 to 23 and end with the cursor on row 24.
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
  // From here the middle circuit shares its rows with the other two, so an edit to one drawing
  // must keep the columns of its neighbours. Count characters, not bytes: a box-drawing character
  // takes several bytes in UTF-8 but one CP866 byte on the screen.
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
}

// The three letters share no code, so the order of the tests does not matter. For example 0x94,
// the Cyrillic letter on the A key, gives the NAND sheet; nullptr makes the session report a wrong
// key and keep waiting.
const CircuitSheet* ChooseCircuit(uint8_t code) {
  if (kLetterA.Matches(code)) return &NandSheet();
  if (kLetterB.Matches(code)) return &NorSheet();
  if (kLetterC.Matches(code)) return &InverterSheet();
  return nullptr;
}

}  // namespace zim
