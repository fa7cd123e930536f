#include "site_map/map_labels.h"

#include <algorithm>
#include <map>

#include "core/text/cp866.h"

namespace km {
namespace {

struct LookAlike {
  char32_t code;
  const char* cp866;
};

// The characters of names that code page 866 lacks, by what they look like.
constexpr LookAlike kLookAlikes[] = {
    {U'«', "\""},     {U'»', "\""},     {U'„', "\""},     {U'“', "\""},    {U'”', "\""},
    {U'‘', "'"},      {U'’', "'"},      {U'‚', ","},      {U'–', "-"},     {U'—', "-"},
    {U'‑', "-"},      {U'−', "-"},      {U'…', "..."},    {U'×', "x"},     {U'²', "2"},
    {U'³', "3"},      {U'і', "i"},      {U'І', "I"},      {U'\u00AD', ""}, {U'\u2009', " "},
    {U'\u202F', " "}, {U'\u2002', " "}, {U'\u2003', " "}, {U'ґ', "\xA3"},  {U'Ґ', "\x83"},  // г, Г
};

}  // namespace

std::string screen_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = cp866_detail::decode_utf8(utf8, i);
    const char byte = cp866_detail::encode_char(cp);
    if (byte != '?' || cp == U'?') {
      out += byte;
      continue;
    }
    const auto* found =
        std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes), [cp](const LookAlike& l) { return l.code == cp; });
    out += found != std::end(kLookAlikes) ? found->cp866 : "?";
  }
  return out;
}

std::vector<std::string> unique_labels(const std::vector<std::string>& names, std::size_t columns) {
  std::vector<std::size_t> lengths(names.size(), columns);
  // A cut never ends on a space, which would hide what tells two labels apart.
  const auto label = [&](std::size_t k) {
    std::size_t n = std::min(lengths[k], names[k].size());
    while (n > 0 && n < names[k].size() && names[k][n - 1] == ' ') ++n;
    return names[k].substr(0, n);
  };
  // Each round lengthens every label that reads as another of a different
  // name; a label grows at most to its whole name, so the rounds end.
  for (bool grew = true; grew;) {
    grew = false;
    std::map<std::string, std::vector<std::size_t>> readings;
    for (std::size_t k = 0; k < names.size(); ++k) readings[label(k)].push_back(k);
    for (const auto& [text, ks] : readings) {
      if (ks.size() < 2) continue;
      for (std::size_t k : ks) {
        const bool differs = std::any_of(ks.begin(), ks.end(), [&](std::size_t o) { return names[o] != names[k]; });
        if (differs && lengths[k] < names[k].size()) {
          ++lengths[k];
          grew = true;
        }
      }
    }
  }
  std::vector<std::string> out;
  std::map<std::string, int> seen;
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string text = label(k);
    const int n = ++seen[names[k]];
    if (n > 1) text += " (" + std::to_string(n) + ")";
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace km
