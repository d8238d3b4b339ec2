// The table of higher orders: its rows, its cells and its progress.
#include "orders_table.h"

#include "texts.h"
#include "with_number.h"

namespace quorvel {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, and the UTF-16
// code units of its character; a byte that starts none counts as one unit,
// as the replacement character it is shown as.
struct Character {
  std::size_t bytes;
  std::size_t units;
};

Character CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t bytes = lead < 0x80    ? 1
                            : lead >= 0xf0 ? 4
                            : lead >= 0xe0 ? 3
                            : lead >= 0xc0 ? 2
                                           : 1;
  if (bytes == 1 || at + bytes > text.size()) return {1, 1};
  for (std::size_t i = 1; i < bytes; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return {1, 1};
  return {bytes, bytes == 4 ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::string OrderHeading(int n) {
  return WithNumber(texts::kOrderHeading, static_cast<std::size_t>(n));
}

std::string CellText(std::string_view text, std::string_view missing) {
  if (text.empty()) return std::string(missing);
  std::size_t units = 0;
  std::size_t cut = text.size();
  for (std::size_t at = 0; at < text.size();) {
    const Character c = CharacterAt(text, at);
    if (units + c.units > kCellCharacters && cut == text.size()) cut = at;
    units += c.units;
    at += c.bytes;
  }
  if (units <= kCellCharacters) return std::string(text);
  return std::string(text.substr(0, cut)) + WithNumber(texts::kCellCut, units);
}

bool OrdersDone(std::span<const ValuedText> orders) {
  return orders.size() >= static_cast<std::size_t>(kMaxOrder) ||
         (!orders.empty() && orders.back().text.empty());
}

std::string OrdersProgress(std::span<const ValuedText> orders) {
  return OrdersDone(orders) ? std::string() : WithNumber(texts::kOrderProgress, orders.size() + 1);
}

}  // namespace quorvel
