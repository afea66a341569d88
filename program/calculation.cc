// The shared calculation sequence.
#include "program/calculation.h"

#include <string>

#include "number/arithmetic.h"
#include "number/decimal_input.h"
#include "program/shared_texts.h"
#include "screen/exit_status.h"
#include "screen/screen_text.h"

namespace zim {

namespace {

const Extended& Micro() {
  static const Extended value = DecimalConstant("0.000001");
  return value;
}

// Every field is written through the stored format's rounding; a value of
// 2^127 or more stops the program.
StoredReal Assign(Console& console, const Extended& x) {
  auto stored = StoredReal::Round(x);
  if (!stored) console.RunTimeErrorStop(kStatusFloatingPointOverflow);
  return *stored;
}

Extended Quotient(Console& console, const Extended& dividend, const Extended& divisor) {
  if (divisor.IsZero()) console.RunTimeErrorStop(kStatusDivisionByZero);
  return Divide(dividend, divisor);
}

}  // namespace

Extended DecimalConstant(std::string_view decimal) {
  return *ParseNumberWord(decimal);
}

void BeginCalculation(Console& console, const CircuitSheet& sheet) {
  console.SetTextColor(PcColor::kLightCyan);
  console.ClearScreen();
  WriteScreenLine(console, "");
  WriteScreenLine(console, sheet.header);
  for (std::string_view line : sheet.schematic) WriteScreenLine(console, line);
  WriteScreenLine(console, "");

  console.SetErrorAddress({sheet.number, kStepReadR1});
  WriteScreenText(console, EnterValuePrompt);
  WriteScreenText(console, sheet.r1Label);
}

void TakeR1(Console& console, const CircuitSheet& sheet, CircuitValues& values, const Extended& typed) {
  values.R1 = Assign(console, typed);

  console.SetErrorAddress({sheet.number, kStepReadC1});
  WriteScreenText(console, EnterValuePrompt);
  WriteScreenText(console, sheet.c1Label);
}

void TakeC1(Console& console, const CircuitSheet& sheet, CircuitValues& values, const Extended& typed) {
  auto at = [&](uint16_t step) { console.SetErrorAddress({sheet.number, step}); };
  const Extended one = ExtendedFromInt(1);

  values.C1 = Assign(console, typed);

  at(kStepFarads);
  values.C = Assign(console, Multiply(values.C1.value(), Micro()));

  const Extended product = Multiply(values.R1.value(), values.C.value());
  switch (sheet.formula) {
    case Formula::FrequencyFirst:
      at(kStepFirstResult);
      values.F = Assign(console, Quotient(console, sheet.k, product));
      at(kStepSecondResult);
      values.T = Assign(console, Quotient(console, one, values.F.value()));
      break;
    case Formula::PeriodFirst:
      at(kStepFirstResult);
      values.T = Assign(console, Multiply(Multiply(product, ExtendedFromInt(2)), sheet.k));
      at(kStepSecondResult);
      values.F = Assign(console, Quotient(console, one, values.T.value()));
      break;
  }

  WriteScreenText(console, FrequencyLabel);
  console.WriteNumber(values.F.value(), 6, 2);
  WriteScreenLine(console, "Hz");
  WriteScreenText(console, PeriodLabel);
  console.WriteNumber(values.T.value(), 2, 4);
  WriteScreenLine(console, "секунд");
  WriteScreenLine(console, "");

  console.SetTextColor(PcColor::kLightGreen);
  WriteScreenLine(console, std::string(sheet.returnIndent, ' ') + "Если хотите вернутья в меню, нажмите Y.");
  console.SetTextColor(PcColor::kLightRed);
  WriteScreenLine(console, "");
  WriteScreenLine(
      console, std::string(sheet.exitIndent, ' ') + "Если хотите покинуть программу, нажмите любую другую клавишу...");
}

}  // namespace zim
