// JSON numbers, scaled values and the screen's digits.
#include "command/output_format.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "number/decimal_output.h"
#include "number/printed_text.h"
#include "number/shortest_double.h"
#include "screen/utf8.h"

namespace zim {

namespace {

struct SiPrefix {
  int power;
  std::string_view english;
  std::string_view russian;
};

constexpr std::array<SiPrefix, 9> kSiPrefixes = {{
    {-12, "p", "п"},
    {-9, "n", "н"},
    {-6, "u", "мк"},
    {-3, "m", "м"},
    {0, "", ""},
    {3, "k", "к"},
    {6, "M", "М"},
    {9, "G", "Г"},
    {12, "T", "Т"},
}};

// The prefix of the group of three powers of ten that `power` falls in
// (1 to 999 before the point), and that group's power; nothing beyond them.
const SiPrefix* PrefixOfPower(int64_t power) {
  const int64_t group = power >= 0 ? power / 3 * 3 : -((-power + 2) / 3 * 3);
  for (const SiPrefix& p : kSiPrefixes) {
    if (p.power == group) return &p;
  }
  return nullptr;
}

// The letter of a control byte's named escape (\\e for Escape), or 0.
char EscapeName(char byte) {
  switch (byte) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\v':
      return 'v';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    case '\x1b':
      return 'e';
    default:
      return 0;
  }
}

std::string_view PrefixName(const SiPrefix& prefix, Language language) {
  return language == Language::kRussian ? prefix.russian : prefix.english;
}

}  // namespace

std::string QuotedValue(std::string_view text) {
  std::string quoted = "'";
  auto escape = [&quoted](std::string_view bytes) {
    for (const char byte : bytes) {
      const char name = EscapeName(byte);
      quoted += '\\';
      if (name != 0) {
        quoted += name;
      } else {
        quoted += 'x';
        quoted += ZeroPaddedHex(static_cast<unsigned char>(byte), 2, false);
      }
    }
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const long ch = DecodeUtf8(text, pos);
    const std::string_view bytes = text.substr(start, pos - start);
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {  // a control, or no character (-1)
      escape(bytes);
    } else if (ch == '\\') {
      quoted += "\\\\";
    } else {
      quoted += bytes;
    }
  }
  return quoted + "'";
}

std::string JsonNumber(double x) {
  return JsonNumberText(x);
}

std::string JsonString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  // The runs of characters that stand as they are go in whole.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c != '"' && c != '\\' && byte >= 0x20) continue;
    out.append(utf8, plain, i - plain);
    if (byte < 0x20) {
      out += "\\u";
      out += ZeroPaddedHex(byte, 4, false);
    } else {
      out += '\\';
      out += c;
    }
    plain = i + 1;
  }
  out.append(utf8, plain);
  out += '"';
  return out;
}

std::string_view UnitName(Unit unit, Language language) {
  const bool ru = language == Language::kRussian;
  switch (unit) {
    case Unit::kOhm:
      return ru ? "Ом" : "Ohm";
    case Unit::kFarad:
      return ru ? "Ф" : "F";
    case Unit::kHertz:
      return ru ? "Гц" : "Hz";
    case Unit::kSecond:
      return ru ? "с" : "s";
  }
  return "";
}

std::string ScaledText(double x, Unit unit, Language language) {
  const std::string name(UnitName(unit, language));
  if (!std::isfinite(x)) return "-";
  if (x == 0) return "0 " + name;
  // Four significant digits first, so that the rounding decides the prefix
  // (999.96 is 1.000 k).
  const std::string text = ExponentText(x, 3);
  const std::size_t e = text.find('e');
  const int power = std::atoi(text.c_str() + e + 1);
  const SiPrefix* prefix = PrefixOfPower(power);
  if (prefix == nullptr) return text + " " + name;
  // The four digits with the point after the first 1 to 3 of them.
  std::string digits;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  }
  const std::size_t whole = static_cast<std::size_t>(power - prefix->power) + 1;
  std::string number(x < 0 ? "-" : "");
  number.append(digits, 0, whole);
  if (whole < digits.size()) {
    number += '.';
    number.append(digits, whole);
  }
  return number + " " + std::string(PrefixName(*prefix, language)) + name;
}

std::string PartText(const ExactDecimal& si, Unit unit, Language language) {
  const std::string name(UnitName(unit, language));
  if (si.IsZero()) return "0 " + name;
  const SiPrefix* prefix = PrefixOfPower(si.exponent + static_cast<int64_t>(si.digits.size()) - 1);
  if (prefix == nullptr) return si.Word() + " " + name;
  return si.Scaled(-prefix->power).Word() + " " + std::string(PrefixName(*prefix, language)) + name;
}

std::string ErrorPercentText(double percent) {
  const std::string digits = FixedText(percent, 3);
  return (digits[0] == '-' ? "" : "+") + digits + " %";
}

std::string ScreenDigits(const Extended& x, NumberField field) {
  std::string text = FormatNumber(x, field.width, field.decimals);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::size_t TextWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++width) DecodeUtf8(utf8, pos);
  return width;
}

}  // namespace zim
