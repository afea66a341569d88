// The circuits by name: the one table that maps the command line's circuit
// names to the calculators' sheets, and holds the command line's own
// circuit, the two-resistor astable, which has no screen.
#pragma once

#include <span>
#include <string_view>

#include "number/extended.h"
#include "program/calculation.h"

namespace zim {

struct Circuit {
  std::string_view name;        // the long command name: "nand", "ne555", ...
  std::string_view short_name;  // a shorter one, or empty
  // The screen's sheet (its formula and constant); nullptr for the astable,
  // which the command line alone computes.
  const CircuitSheet& (*sheet)();
  std::string_view english;  // what it is, in a few words
  std::string_view russian;
  int resistors = 1;                            // R1 alone, or R1 and R2 (the astable)
  const Extended& (*own_constant)() = nullptr;  // the book constant of a circuit without a sheet
  std::string_view own_constant_text = {};      // and as written: "0.693"

  // The book constant: the sheet's k, or the circuit's own.
  const Extended& BookConstant() const { return sheet != nullptr ? sheet().k : own_constant(); }
};

// The five of the screens, in their order: NAND, NOR, inverters, NE555, the
// multivibrator. Each takes one R1 and one C1.
std::span<const Circuit> Circuits();

// Those five and, after them, the astable: every circuit the command line
// knows.
std::span<const Circuit> AllCircuits();

// The circuit of a long or short name (case matters not for Latin letters),
// or nullptr.
const Circuit* FindCircuit(std::string_view name);

}  // namespace zim
