// The five circuit sheets as data: header, schematic, prompt labels, formula,
// constant and the indents of the closing lines. The drawings stand here as
// they appear on the screen; "►" is the byte 0x10, "▲" 0x1E, "▼" 0x1F and
// "¤" 0xFD.
#include "program/sheets.h"

#include <string_view>

namespace zim {

namespace {

// ---- Logic gates: two-input NAND, two-input NOR, inverters -----------------

constexpr std::string_view kNandSchematic[] = {
    " ",
    "                           C1                     ",
    "                   ┌───────┤├───────┐       Помощь,  если что...  ",
    "                   │                │        1mkF=0.000001 F; ",
    "                   │ ┌────┐   ┌────┐│        1nF=0.000000001 F;",
    "                   ├─┤&   │ ┌─┤&   ││        1pF=0.000000000001 F. ",
    "                   │ │    ¤─┤ │    ¤┴──►     1MOm=1000000 Om;",
    "                   ├─┤    │ ├─┤    │         1kOm=1000 Om.",
    "                   │ └────┘ │ └────┘                     ",
    "                   │ ┌────┐ │                          ",
    "                   └─┤ R1 ├─┘                           ",
    "                     └────┘                               ",
};

// Matches the NAND drawing line for line except for "1" in place of "&" in the gates. The unit
// help at the right is part of the drawing, so a change of its wording has to be repeated in the
// other drawings that carry it.
constexpr std::string_view kNorSchematic[] = {
    " ",
    "                           C1                     ",
    "                   ┌───────┤├───────┐       Помощь,  если что...  ",
    "                   │                │        1mkF=0.000001 F; ",
    "                   │ ┌────┐   ┌────┐│        1nF=0.000000001 F;",
    "                   ├─┤1   │ ┌─┤1   ││        1pF=0.000000000001 F. ",
    "                   │ │    ¤─┤ │    ¤┴──►     1MOm=1000000 Om;",
    "                   ├─┤    │ ├─┤    │         1kOm=1000 Om.",
    "                   │ └────┘ │ └────┘                     ",
    "                   │ ┌────┐ │                          ",
    "                   └─┤ R1 ├─┘                           ",
    "                     └────┘                               ",
};

// One line shorter than the two drawings above, 11 against 12, because each gate has a single
// input. The 1kOm help line therefore sits beside the bottom edge of the gates.
constexpr std::string_view kInverterSchematic[] = {
    " ",
    "                           C1                     ",
    "                   ┌───────┤├───────┐       Помощь,  если что...  ",
    "                   │                │        1mkF=0.000001 F; ",
    "                   │ ┌────┐   ┌────┐│        1nF=0.000000001 F;",
    "                   ├─┤   1│ ┌─┤   1││        1pF=0.000000000001 F. ",
    "                   │ │    ¤─┤ │    ¤┴──►     1MOm=1000000 Om;",
    "                   │ └────┘ │ └────┘         1kOm=1000 Om     ",
    "                   │ ┌────┐ │                          ",
    "                   └─┤ R1 ├─┘                           ",
    "                     └────┘                               ",
};

// ---- The NE555 timer --------------------------------------------------------

constexpr std::string_view kNe555Schematic[] = {
    "",
    "                    ▲           ",
    "                    │+U                ",
    "           ┌────────────────┐        ",
    "           │        │ ┌───┐ │        ",
    "           │     ┌──┼─┤1k ├─┤        ",
    "          ┌┴┐   4│ 8│ └───┘ │        ",
    "        R1│ │   ┌┴──┴─┐     │        ",
    "          │ │   │     │3    │Out        ",
    "          └┬┘  2│     ├─────┴─►      ",
    "           ├────┤NE555│5             ",
    "           ├────┤     ├───┤├─┐       ",
    "           │   6│     │ 0.01 │       ",
    "        C1 │    └──┬──┘      │       ",
    "      ┌──┤├┘      1│         │       ",
    "     ═╧═          ═╧═       ═╧═      ",
};

// ---- The symmetric multivibrator ---------------------------------------------

constexpr std::string_view kMultivibratorSchematic[] = {
    "",
    "                                             U+  ",
    "                            ┌───┬─────┬───┬───►  ",
    "                           ┌┴┐ ┌┴┐   ┌┴┐ ┌┴┐     ",
    "                           │ │ │ │   │ │ │ │    Помощь, если что... ",
    "                           │ │ │ │   │ │ │ │     1mkF=0.000001 F; ",
    "                           └┬┘ └┬┘   └┬┘ └┬┘     1nF=0.000000001 F; ",
    "                            ├────┤├───┤   │      1pF=0.000000000001 F;",
    "                            │   │     │   │      1MOm=1000000 Om;",
    "                            │   ├───┤├────┤      1kOm=1000 Om.",
    "                            │   │     │   │      ",
    "                            │_  │     │  _│      ",
    "                              \\┤│     │├/        ",
    "                               ├┘     └┤         ",
    "                             _▼┤       ├▼_       ",
    "                            │             │      ",
    "                           ═╧═           ═╧═     ",
};

// Each sheet's constant k, as written.
constexpr std::string_view kNandConstant = "0.52";
// Written once and used twice in the sheet, as the text k_decimal and as the source of k, so the
// two cannot disagree. Changing it also changes what BookConstant gives for "nor".
constexpr std::string_view kNorConstant = "0.44";
constexpr std::string_view kInverterConstant = "0.48";
// Belongs to the one-resistor circuit. The two-resistor astable on the same timer has no sheet and
// names its own constant in the circuit table.
constexpr std::string_view kNe555Constant = "0.722";
// Goes with Formula::PeriodFirst, while the four above go with Formula::FrequencyFirst, so a
// constant and its formula belong together.
constexpr std::string_view kMultivibratorConstant = "0.693";

}  // namespace

// One object serves every call. The circuit table stores the address of this function, a constant
// expression, so the table itself can be constexpr.
const CircuitSheet& NandSheet() {
  static const CircuitSheet sheet{
      .number = 1,
      .header = "            Вы выбрали генератор на лог. элементе 2И-НЕ",
      .schematic = kNandSchematic,
      .r1Label = "R1(в Омах)= ",
      .c1Label = "C1(в микроФарадах)= ",
      .formula = Formula::FrequencyFirst,
      .k_decimal = kNandConstant,
      .k = DecimalConstant(kNandConstant),
      .returnIndent = 6,
      .exitIndent = 6,
  };
  // The session keeps this object's address in sheet_ through both number entries, which works
  // because the sheet is static and outlives the call.
  return sheet;
}

// R1 is asked for in ohms and C1 in microfarads: by the unit help in the drawing, 4.7 kOm is typed
// as 4700 and 100 nF as 0.1.
const CircuitSheet& NorSheet() {
  // Designated initialisers must follow the order in which CircuitSheet declares its members, or
  // this does not compile.
  static const CircuitSheet sheet{
      .number = 2,
      .header = "            Вы выбрали генератор на лог. элементе 2ИЛИ-НЕ",
      .schematic = kNorSchematic,
      .r1Label = "R1(в Омах)= ",
      .c1Label = "C1(в микроФарадах)= ",
      .formula = Formula::FrequencyFirst,
      .k_decimal = kNorConstant,
      .k = DecimalConstant(kNorConstant),
      .returnIndent = 6,
      .exitIndent = 6,
  };
  return sheet;
}

// The one sheet whose closing lines have different indents, 1 and 8. Its labels also add the unit
// signs Om and mkF, unlike those of the other two gate sheets.
const CircuitSheet& InverterSheet() {
  static const CircuitSheet sheet{
      .number = 3,
      .header = "            Вы выбрали генератор на лог. элементе НЕ",
      .schematic = kInverterSchematic,
      .r1Label = "R1(в Омах-Om)= ",
      .c1Label = "C1(в микроФарадах-mkF)= ",
      .formula = Formula::FrequencyFirst,
      .k_decimal = kInverterConstant,
      .k = DecimalConstant(kInverterConstant),
      .returnIndent = 1,
      .exitIndent = 8,
  };
  return sheet;
}

// Reached straight from the main menu with N, not through ChooseCircuit. Its drawing has no unit
// help, so only the prompt labels tell the user to type ohms and microfarads.
const CircuitSheet& Ne555Sheet() {
  static const CircuitSheet sheet{
      .number = 4,
      .header = "                   Генетатор на 555 таймере:",
      .schematic = kNe555Schematic,
      .r1Label = "R1(в Омах)= ",
      .c1Label = "C1(в микроФарадах)= ",
      .formula = Formula::FrequencyFirst,
      .k_decimal = kNe555Constant,
      .k = DecimalConstant(kNe555Constant),
      .returnIndent = 6,
      .exitIndent = 6,
  };
  return sheet;
}

// In this sheet's drawing the doubled backslash is an escape for one character, so that source
// line looks one column wider than it prints. Align its neighbours with the printed width.
const CircuitSheet& MultivibratorSheet() {
  static const CircuitSheet sheet{
      .number = 5,
      .header = "                   Рассчет симметричного мультивибратора.",
      .schematic = kMultivibratorSchematic,
      .r1Label = "R1(в Омах-Om)= ",
      .c1Label = "C1(в микроФарадах-mkF)= ",
      .formula = Formula::PeriodFirst,
      .k_decimal = kMultivibratorConstant,
      .k = DecimalConstant(kMultivibratorConstant),
      .returnIndent = 15,
      .exitIndent = 15,
  };
  return sheet;
}

}  // namespace zim
