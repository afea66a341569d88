/*
 * Converts the shared labels and prompts to CP866 at run time; until AssignSharedTexts has run
 * they are empty strings.
 */
#include "calculators/shared_texts.h"

#include "console/cp866.h"

namespace zim {

std::string FrequencyLabel;
std::string PeriodLabel;
std::string PressAnyKeyText;
std::string EnterValuePrompt;

// Each text is replaced, not appended to, so a repeated call is harmless.
void AssignSharedTexts() {
  FrequencyLabel = ToCp866(" Частота равна =");
  PeriodLabel = ToCp866(" Период равен =");
  PressAnyKeyText = ToCp866("                    Нажмите любую клавишу...");
  EnterValuePrompt = ToCp866(" Пожайлуста введите значение ");
}

}  // namespace zim
