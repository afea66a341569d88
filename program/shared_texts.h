// The four texts that the screens and calculators share. UTF-8 as they
// appear on the screen; the console writes them as CP866 bytes.
#pragma once

#include <string_view>

namespace zim {

inline constexpr std::string_view FrequencyLabel = " Частота равна =";
inline constexpr std::string_view PeriodLabel = " Период равен =";
inline constexpr std::string_view PressAnyKeyText = "                    Нажмите любую клавишу...";
inline constexpr std::string_view EnterValuePrompt = " Пожайлуста введите значение ";

}  // namespace zim
