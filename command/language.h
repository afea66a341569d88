// The two languages of the command line's texts, and a text written whole in
// each of them, with places for the words it is given.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zim {

enum class Language { kEnglish, kRussian };

// A text in English and in Russian, each a whole sentence or phrase; "{}"
// stands where a word given with it goes. Held as the literals themselves,
// measured only when said: a phrase written where it is said costs its two
// addresses, not two measurements at each place.
struct Phrase {
  const char* english = "";
  const char* russian = "";

  std::string_view In(Language language) const { return language == Language::kRussian ? russian : english; }
};

// `text` with each "{}" replaced by the next of `words`, while words are
// left.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> words);

// The phrase in `language` with each "{}" replaced by the next of `words`.
std::string Say(Language language, const Phrase& phrase, std::initializer_list<std::string_view> words = {});

}  // namespace zim
