// karmitas-piclib: writes a picture library from PCX files, lists its
// members, or takes one member out again.
//
//   karmitas-piclib build OUT.lib FILE.pcx[=NAME] ...   (NAME defaults to the file's name)
//   karmitas-piclib list LIB
//   karmitas-piclib extract LIB NAME OUT.pcx
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fails only when the file cannot be opened. An empty file gives an empty vector, so callers test
// the size or content themselves.
std::optional<Bytes> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the bytes as they are on platforms where text mode would translate line ends.
bool write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Reads and checks all inputs before writing, so one bad input returns 1 and leaves out_path
// untouched. Members keep the order of the inputs.
int build(const std::string& out_path, const std::vector<std::string>& inputs) {
  std::vector<km::LibraryMember> members;
  for (const std::string& input : inputs) {
    // The first '=' splits the argument: "art/a.pcx=1.pbr" gives path "art/a.pcx" and name
    // "1.pbr". Without one, eq is npos, substr returns the whole argument and the name becomes
    // "a.pcx".
    const auto eq = input.find('=');
    const std::string path = input.substr(0, eq);
    const std::string name =
        eq == std::string::npos ? std::filesystem::path(path).filename().string() : input.substr(eq + 1);
    auto data = read_file(path);
    if (!data) {
      std::cerr << "karmitas-piclib: cannot read " << path << "\n";
      return 1;
    }
    // Decoding serves as a check here; the library receives the file's own bytes, not a re-encoded
    // picture.
    if (!km::decode_pcx(*data)) {
      std::cerr << "karmitas-piclib: " << path << " is not a 16-colour, 4-plane PCX picture\n";
      return 1;
    }
    members.push_back({name, std::move(*data)});
  }
  if (!write_file(out_path, km::build_library(members))) {
    std::cerr << "karmitas-piclib: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

// Walks the member headers the way the search does and prints each one.
int list(const std::string& lib_path) {
  const auto bytes = read_file(lib_path);
  // The size test must come before the first byte is read, since an empty file also arrives here.
  if (!bytes || bytes->size() < km::kLibraryHeaderSize || (*bytes)[0] != 0x70) {
    std::cerr << "karmitas-piclib: " << lib_path << " is not a picture library\n";
    return 1;
  }
  std::size_t at = km::kLibraryHeaderSize;
  // The subtraction cannot wrap: at starts within the file and advances only past data found to
  // fit. The walk ends at a marker other than 1 or when too few bytes remain for a header.
  while (bytes->size() - at >= km::kMemberHeaderSize && (*bytes)[at] == 1) {
    // Takes the 12 name bytes after the marker; printing through c_str() stops at the first zero
    // byte.
    const std::string stored(bytes->begin() + static_cast<long>(at) + 1, bytes->begin() + static_cast<long>(at) + 13);
    std::uint32_t length = 0;
    // The length is little-endian: bytes 34 12 00 00 (hex) give 0x1234.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>((*bytes)[at + 14 + i]) << (8 * i);
    const std::size_t data_at = at + km::kMemberHeaderSize;
    // Comparing with the bytes left avoids adding a length from the file to an offset.
    if (length > bytes->size() - data_at) {
      std::cout << stored.c_str() << "  " << length << " bytes, cut short\n";
      return 1;
    }
    // A member that does not decode is still listed, and its length leads on to the next header.
    const auto image = km::decode_pcx(std::span(*bytes).subspan(data_at, length));
    std::cout << stored.c_str() << "  " << length << " bytes";
    if (image) {
      std::cout << "  " << image->width << "x" << image->height;
    } else {
      std::cout << "  not a readable PCX picture";
    }
    std::cout << "\n";
    at = data_at + length;
  }
  return 0;
}

int extract(const std::string& lib_path, const std::string& name, const std::string& out_path) {
  const auto bytes = read_file(lib_path);
  // An unreadable library and an absent name both become nullopt and share the message below.
  const auto member = bytes ? km::find_library_member(*bytes, name) : std::nullopt;
  if (!member) {
    std::cerr << "karmitas-piclib: no member " << name << " in " << lib_path << "\n";
    return 1;
  }
  if (!write_file(out_path, Bytes(member->begin(), member->end()))) {
    std::cerr << "karmitas-piclib: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Writes and reads the picture library of КАРМИТАС (pelmar.lib)", "karmitas-piclib"};
  cli.require_subcommand(1);

  // The subcommands share these variables: out_path is the library for build but the PCX file for
  // extract. Just one subcommand runs, so they do not clash.
  std::string out_path, lib_path, name;
  std::vector<std::string> inputs;
  auto* build_cmd = cli.add_subcommand("build", "write a library from PCX files, in the order given");
  build_cmd->add_option("library", out_path, "library file to write")->required();
  build_cmd->add_option("pictures", inputs, "PCX files, each as FILE or FILE=NAME")->required();

  auto* list_cmd = cli.add_subcommand("list", "list the members of a library");
  list_cmd->add_option("library", lib_path, "library file")->required();

  auto* extract_cmd = cli.add_subcommand("extract", "write one member's PCX data to a file");
  extract_cmd->add_option("library", lib_path, "library file")->required();
  extract_cmd->add_option("name", name, "member name, e.g. 1.pbr")->required();
  extract_cmd->add_option("output", out_path, "PCX file to write")->required();

  // The macro returns from main itself on bad arguments or a help request; the bound variables are
  // filled here.
  CLI11_PARSE(cli, argc, argv);
  if (*build_cmd) return build(out_path, inputs);
  if (*list_cmd) return list(lib_path);
  // One subcommand is required, so with build and list ruled out this must be extract.
  return extract(lib_path, name, out_path);
}
