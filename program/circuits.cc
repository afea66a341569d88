// The circuit table.
#include "program/circuits.h"

#include <array>

#include "program/astable.h"
#include "program/sheets.h"

namespace zim {

namespace {

// Resolves a typed circuit name, long or short, to its row in one constant table. FindCircuit
// searches the whole table, while the screens get a span of its first kScreenCircuits rows, so row
// order matters. Pointers and spans handed out refer to the table itself and stay valid for the
// whole run.
constexpr std::array<Circuit, 6> kCircuits = {{
    {"nand", "", NandSheet, "RC oscillator on two-input NAND gates", "генератор на элементах 2И-НЕ"},
    {"nor", "", NorSheet, "RC oscillator on two-input NOR gates", "генератор на элементах 2ИЛИ-НЕ"},
    {"inverter", "inv", InverterSheet, "RC oscillator on inverters", "генератор на инверторах (НЕ)"},
    {"ne555", "555", Ne555Sheet, "oscillator on the NE555 timer", "генератор на таймере NE555"},
    {"multivibrator", "mv", MultivibratorSheet, "symmetric two-transistor multivibrator",
     "симметричный мультивибратор"},
    {"astable", "", nullptr, "astable on the NE555 timer with two resistors",
     "генератор на таймере NE555 с двумя резисторами", 2, AstableK, kAstableConstant},
}};

// The five with a screen come first.
constexpr std::size_t kScreenCircuits = 5;

// Folds only `a`, so `b` must be in lower case already: "NE555" finds "ne555", but a capital in a
// table name would never match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const Circuit> Circuits() {
  return std::span<const Circuit>(kCircuits).first(kScreenCircuits);
}

std::span<const Circuit> AllCircuits() {
  return kCircuits;
}

const Circuit* FindCircuit(std::string_view name) {
  for (const Circuit& circuit : kCircuits) {
    // Without the empty() test an empty `name` would equal the empty short name of "nand" and find
    // that row.
    if (SameName(name, circuit.name) || (!circuit.short_name.empty() && SameName(name, circuit.short_name))) {
      return &circuit;
    }
  }
  return nullptr;
}

}  // namespace zim
