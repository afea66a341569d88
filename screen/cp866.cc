// The CP866 table: one glyph per byte, as the PC screen font draws it, the
// reverse lookup built from the same table, and the glyphs in UTF-8.
#include "screen/cp866.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "screen/utf8.h"

namespace zim {
namespace {

// ---------------------------------------------------------------------------
// The 256 glyphs
// ---------------------------------------------------------------------------

constexpr std::array<char32_t, 256> BuildGlyphs() {
  std::array<char32_t, 256> g{};
  // 0x00 blank; 0x01-0x1F the screen-font pictures of the control range.
  constexpr char32_t kLow[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
  };
  for (int i = 0; i < 32; ++i) g[i] = kLow[i];
  // 0x20-0x7E ASCII; 0x7F the house.
  for (int i = 0x20; i < 0x7F; ++i) g[i] = static_cast<char32_t>(i);
  g[0x7F] = U'\u2302';
  // 0x80-0xAF А-Я а-п; 0xE0-0xEF р-я.
  for (int i = 0; i < 0x30; ++i) g[0x80 + i] = U'\u0410' + static_cast<char32_t>(i);
  for (int i = 0; i < 0x10; ++i) g[0xE0 + i] = U'\u0440' + static_cast<char32_t>(i);
  // 0xB0-0xDF shades, box drawing and blocks.
  constexpr char32_t kBox[48] = {
      U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563',
      U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C',
      U'\u2500', U'\u253C', U'\u255E', U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550',
      U'\u256C', U'\u2567', U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
      U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
  };
  for (int i = 0; i < 48; ++i) g[0xB0 + i] = kBox[i];
  // 0xF0-0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and the no-break space.
  constexpr char32_t kHigh[16] = {
      U'\u0401', U'\u0451', U'\u0404', U'\u0454', U'\u0407', U'\u0457', U'\u040E', U'\u045E',
      U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u2116', U'\u00A4', U'\u25A0', U'\u00A0',
  };
  for (int i = 0; i < 16; ++i) g[0xF0 + i] = kHigh[i];
  return g;
}

constexpr std::array<char32_t, 256> kGlyphs = BuildGlyphs();

// ---------------------------------------------------------------------------
// The glyphs in UTF-8
// ---------------------------------------------------------------------------

// Each glyph's bytes in a slot of four, with their number.
struct Utf8Bytes {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
};

constexpr Utf8Bytes BuildUtf8Bytes() {
  Utf8Bytes t;
  for (std::size_t code = 0; code < 256; ++code) {
    t.length[code] = static_cast<uint8_t>(EncodeUtf8(kGlyphs[code], t.bytes[code].data()));
  }
  return t;
}

constexpr Utf8Bytes kUtf8Bytes = BuildUtf8Bytes();

constexpr std::array<std::string_view, 256> BuildUtf8Glyphs() {
  std::array<std::string_view, 256> glyphs{};
  for (std::size_t code = 0; code < 256; ++code) {
    glyphs[code] = {kUtf8Bytes.bytes[code].data(), kUtf8Bytes.length[code]};
  }
  return glyphs;
}

constexpr std::array<std::string_view, 256> kUtf8Glyphs = BuildUtf8Glyphs();

// ---------------------------------------------------------------------------
// The way back: the non-ASCII glyphs sorted by code point
// ---------------------------------------------------------------------------

using ReverseEntry = std::pair<char32_t, uint8_t>;

constexpr std::size_t CountNonAscii() {
  std::size_t n = 0;
  for (int code = 1; code < 256; ++code) n += kGlyphs[code] >= 0x80 ? 1 : 0;
  return n;
}

// Every glyph outside ASCII with its byte, sorted by code point. Byte 0x00 is
// left out: its blank is the space, which is 0x20 on the way back.
constexpr auto BuildReverse() {
  std::array<ReverseEntry, CountNonAscii()> t{};
  std::size_t n = 0;
  for (int code = 1; code < 256; ++code) {
    if (kGlyphs[code] >= 0x80) t[n++] = {kGlyphs[code], static_cast<uint8_t>(code)};
  }
  std::sort(t.begin(), t.end());
  return t;
}

constexpr auto kReverse = BuildReverse();
static_assert(kReverse.size() == 160, "31 control pictures, the house and the 128 upper bytes");

}  // namespace

char32_t Cp866ToUnicode(uint8_t code) {
  return kGlyphs[code];
}

const std::array<std::string_view, 256>& Cp866Utf8Glyphs() {
  return kUtf8Glyphs;
}

int UnicodeToCp866(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  // The Cyrillic letters are the bulk of the table and are found directly.
  if (ch >= U'\u0410' && ch <= U'\u043F') return 0x80 + static_cast<int>(ch - U'\u0410');
  if (ch >= U'\u0440' && ch <= U'\u044F') return 0xE0 + static_cast<int>(ch - U'\u0440');
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ReverseEntry{ch, 0});
  if (it == kReverse.end() || it->first != ch) return -1;
  return it->second;
}

int TypedCharacterCode(char32_t ch) {
  if (ch < 0x80) return -1;
  const int code = UnicodeToCp866(ch);
  return code >= 0x80 ? code : -1;
}

std::string ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const long ch = DecodeUtf8(utf8, pos);
    const int code = ch < 0 ? -1 : UnicodeToCp866(static_cast<char32_t>(ch));
    if (code < 0) std::abort();  // a screen text the code page cannot show
    out += static_cast<char>(code);
  }
  return out;
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char c : cp866) AppendUtf8(out, Cp866ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace zim
