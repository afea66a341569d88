// The program flow: one state machine from start-up to the normal end. Each
// key state reads one code into its own key byte and tests it.
#pragma once

#include <cstdint>

#include "calculators/calculation.h"
#include "console/console.h"

namespace zim {

enum class FlowState {
  StartUp,
  Title,
  Instructions,
  StartKeyWait,
  MultiplierTable,
  MainMenu,
  MenuKeyWait,
  CircuitSelection,
  Calculation,
  ReturnKeyWait,
  Finished,
};

// Everything the program keeps for the whole run.
struct ProgramState {
  uint8_t StartKey = 0;
  uint8_t MenuKey = 0;
  uint8_t CircuitKey = 0;
  uint8_t ReturnKey = 0;
  CircuitValues values;
};

// Runs the program on `console` from start-up to the normal end and returns
// the exit status 0. Every other way out is a ProgramStop.
int RunProgram(Console& console, ProgramState& state);

}  // namespace zim
