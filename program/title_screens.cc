// The screens before the main menu: the title box, the instructions and the
// table of decimal multipliers.
#include "program/screens.h"
#include "program/shared_texts.h"
#include "screen/screen_text.h"

namespace zim {

// ---- Title screen -----------------------------------------------------------

void ShowTitleScreen(Console& console) {
  console.ClearScreen();
  console.MoveCursor(1, 8);
  console.SetTextColor(PcColor::kLightGreen);
  WriteScreenLine(console, "      _____________________________________________________________________");
  WriteScreenLine(console, "     |                                                                     |");
  WriteScreenLine(console, "     | ZIM.EXE V1.0.         Написана для сайта radio.example.org          |");
  WriteScreenLine(console, "     | Распространяется свободно. Сделана на языке C++.                    |");
  WriteScreenLine(console, "     | Об ошибках и с вопросами пишите, пожалуйста, автору                 |");
  WriteScreenLine(console, "     | по электронной почте <zim@example.org>.                             |");
  WriteScreenLine(console, "     | Поддержать проект можно переводом любой суммы                       |");
  WriteScreenLine(console, "     | через вымышленный сервис ПримерПэй, счёт 0000-0000.                 |");
  WriteScreenLine(console, "     |_____________________________________________________________________|");
  console.SetTextColor(PcColor::kLightRed);
  console.MoveCursor(1, 5);
  WriteScreenLine(console, PressAnyKeyText);
  console.MoveCursor(1, 20);
  WriteScreenLine(console, PressAnyKeyText);
}

// ---- Instruction screen -------------------------------------------------------

void ShowInstructionScreen(Console& console) {
  console.ClearScreen();
  console.SetTextColor(PcColor::kLightCyan);
  console.MoveCursor(10, 5);
  WriteScreenLine(console, "");
  WriteScreenLine(console, "      Программа по рассчету распространённых генераторов.");
  WriteScreenLine(console, "      Пожайлуста, внимательно прочитайте инстукцию");
  console.SetTextColor(PcColor::kYellow);
  WriteScreenLine(console, "");
  WriteScreenLine(console, "                                Инструкция");
  WriteScreenLine(console, "      1. Будут перечисленны команды - на клавиатуре нажмите букву, ");
  WriteScreenLine(console, "         указывающую на команду!");
  WriteScreenLine(console, "      2. Нажимать следует с отключённым CapsLock (т.е. мелким шрифтом)");
  WriteScreenLine(console, "      3. Вводить номиналы элементов необходимо так: Омы и микроФарады! ");
  WriteScreenLine(console, "      4. В полях ввода не вводить никаких букв!!! Это Табу :)");
  WriteScreenLine(console, "      5. Прогрммама понимает только английский. Думаю, вы поняли!");
  WriteScreenLine(console, "      6. Не нажимайте ничего, кроме указанных клавиш - будет CLOSE!!!");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "");
  console.SetTextColor(PcColor::kLightGreen);
  WriteScreenLine(console, "    Для вызова таблицы множителей нажмите T. Для продолжения нажмите Enter.");
  console.SetTextColor(PcColor::kLightCyan);
}

// ---- Multiplier table -----------------------------------------------------------

void ShowMultiplierTable(Console& console) {
  console.ClearScreen();
  console.MoveCursor(1, 5);
  // The heading lines come in the colour in force: light cyan after the
  // instructions, light red after a wrong-key report.
  WriteScreenLine(console, "       Таблица множителей и приставок для образования десятичных едениц:");
  WriteScreenLine(console, "");
  WriteScreenLine(console, "            1-Десятичный множитель; 2-Русская приставка;");
  WriteScreenLine(console, "            3-Международная приставка; 4-Русское обозначение");
  WriteScreenLine(console, "                   5-Международное обозначение.");
  WriteScreenLine(console, "");
  console.SetTextColor(PcColor::kLightMagenta);
  WriteScreenLine(console, "                 ╔════════╦════════╦════════╦═════╦═════╗");
  WriteScreenLine(console, "                 ║  1     ║   2    ║   3    ║  4  ║  5  ║   ");
  WriteScreenLine(console, "                 ║        ║        ║        ║     ║     ║   ");
  WriteScreenLine(console, "                 ║ 10^3   ║  кило  ║  kilo  ║  к  ║  k  ║   ");
  WriteScreenLine(console, "                 ║ 10^6   ║  мега  ║  Mega  ║  М  ║  M  ║ ");
  WriteScreenLine(console, "                 ║ 10^-12 ║  пико  ║  pico  ║  п  ║  p  ║ ");
  WriteScreenLine(console, "                 ║ 10^-9  ║  нано  ║  nano  ║  н  ║  n  ║ ");
  WriteScreenLine(console, "                 ║ 10^-6  ║  микро ║  micro ║  мк ║  m  ║ ");
  WriteScreenLine(console, "                 ╚════════╩════════╩════════╩═════╩═════╝");
  WriteScreenLine(console, "");
  WriteScreenLine(console, PressAnyKeyText);
}

}  // namespace zim
