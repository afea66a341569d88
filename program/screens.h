// The shell's screens. Each is a fixed sequence of console calls whose lines
// read like the screen itself; none of them reads a key.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/calculation.h"
#include "screen/console.h"

namespace zim {

// The framed title box between two press-any-key lines. Leaves the cursor at
// column 1 of row 21, colour 12 in force.
void ShowTitleScreen(Console& console);

// The six rules and the T/Enter prompt. Leaves the cursor at column 1 of
// row 20, colour 11 in force.
void ShowInstructionScreen(Console& console);

// The table of decimal multipliers; its heading lines come in the colour in
// force. Leaves the cursor at column 1 of row 22, colour 13 in force.
void ShowMultiplierTable(Console& console);

// The main menu. Leaves the cursor at column 1 of row 19, colour 12 in force.
void ShowMainMenu(Console& console);

// An empty line and `text` (UTF-8) in light red, below whatever is shown.
void ReportWrongKey(Console& console, std::string_view text);

inline constexpr std::string_view WrongKeyText = "              Не так нажаль!!!";
inline constexpr std::string_view WrongCircuitKeyText = "                        Не так нажаль!!! Яж тебя просил!!!";

// The picture of the three gate circuits. Leaves the cursor at column 1 of
// row 24, colour 11 in force.
void ShowCircuitSelection(Console& console);

// The sheet that a circuit key chooses (a, b or c in their four codes), or
// nothing for any other code.
const CircuitSheet* ChooseCircuit(uint8_t code);

}  // namespace zim
