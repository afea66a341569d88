// The five circuits by name: the one table that maps the command line's
// circuit names to the calculators' sheets.
#pragma once

#include <span>
#include <string_view>

#include "program/calculation.h"

namespace zim {

struct Circuit {
  std::string_view name;        // the long command name: "nand", "ne555", ...
  std::string_view short_name;  // a shorter one, or empty
  const CircuitSheet& (*sheet)();
  std::string_view english;  // what it is, in a few words
  std::string_view russian;
};

// The five, in the order of the screens: NAND, NOR, inverters, NE555, the
// multivibrator.
std::span<const Circuit> Circuits();

// The circuit of a long or short name (case matters not for Latin letters),
// or nullptr.
const Circuit* FindCircuit(std::string_view name);

}  // namespace zim
