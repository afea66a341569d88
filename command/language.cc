// Filling a phrase's places with its words.
#include "command/language.h"

namespace zim {

std::string Filled(std::string_view text, std::initializer_list<std::string_view> words) {
  std::string out;
  out.reserve(text.size());
  const auto* word = words.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "{}") == 0 && word != words.end()) {
      out += *word++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Say(Language language, const Phrase& phrase, std::initializer_list<std::string_view> words) {
  return Filled(phrase.In(language), words);
}

}  // namespace zim
