// The four texts that the screens and calculators share, assigned once at
// start-up and never changed afterwards. Each holds CP866 bytes.
#pragma once

#include <string>

namespace zim {

extern std::string FrequencyLabel;    // " Частота равна ="
extern std::string PeriodLabel;       // " Период равен ="
extern std::string PressAnyKeyText;   // 20 blanks, "Нажмите любую клавишу..."
extern std::string EnterValuePrompt;  // " Пожайлуста введите значение "

// Assigns the four texts, in the order above.
void AssignSharedTexts();

}  // namespace zim
