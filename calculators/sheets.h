// The five calculators: each runs the calculation sequence on its own sheet.
#pragma once

#include "calculators/calculation.h"
#include "console/console.h"

namespace zim {

const CircuitSheet& NandSheet();
const CircuitSheet& NorSheet();
const CircuitSheet& InverterSheet();
const CircuitSheet& Ne555Sheet();
const CircuitSheet& MultivibratorSheet();

void RunNandCalculator(Console& console, CircuitValues& values);
void RunNorCalculator(Console& console, CircuitValues& values);
void RunInverterCalculator(Console& console, CircuitValues& values);
void RunNe555Calculator(Console& console, CircuitValues& values);
void RunMultivibratorCalculator(Console& console, CircuitValues& values);

}  // namespace zim
