// The five calculators' sheets: each calculator is the calculation sequence
// run on its own sheet.
#pragma once

#include "program/calculation.h"

namespace zim {

const CircuitSheet& NandSheet();
const CircuitSheet& NorSheet();
const CircuitSheet& InverterSheet();
const CircuitSheet& Ne555Sheet();
const CircuitSheet& MultivibratorSheet();

}  // namespace zim
