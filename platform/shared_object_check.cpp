/*
 * Reads ELF files directly to tell whether a shared library is whole, and searches the libraries a
 * module depends on for a damaged one. Each check opens the file, validates its header, then walks
 * the program headers, with reads bounded by the size taken at opening. The search through
 * LD_LIBRARY_PATH joins the two halves: names from the dynamic section are looked up in its
 * directories, each file found is checked, and its own needs are queued in turn. A separate helper
 * lists where a module may lie relative to the running executable.
 */
#include "platform/shared_object_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

namespace km {
namespace {

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
using Dynamic = Elf64_Dyn;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
using Dynamic = Elf32_Dyn;
constexpr unsigned char kClass = ELFCLASS32;
#endif

// A file read by offsets, each read checked against its size.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    // When the open fails, fstat is skipped, so errno below is still the open's. When only fstat
    // fails, the size stays 0 and later reads are refused.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    error_ = fd_ < 0 ? errno : 0;
  }
  ~ElfFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  int error() const { return error_; }
  std::uint64_t size() const { return size_; }
  // Subtracting after the first test cannot wrap, while offset + length could with huge values
  // from a header. With size 100, offset 90 and length 20, 20 <= 10 fails.
  bool holds(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
  bool read(std::uint64_t offset, void* into, std::size_t length) const {
    return holds(offset, length) &&
           ::pread(fd_, into, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
  }

 private:
  int fd_;
  int error_ = 0;
  std::uint64_t size_ = 0;
};

std::string truncated(const ElfFile& file, std::uint64_t needed) {
  return "it is truncated (" + std::to_string(file.size()) + " bytes of at least " + std::to_string(needed) + ")";
}

Result<Header> read_header(const ElfFile& file) {
  if (file.error() != 0) return Failure{std::strerror(file.error())};
  Header h{};
  if (!file.read(0, &h, sizeof h)) return Failure{truncated(file, sizeof h)};
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return Failure{"it is not an ELF file"};
  // The entry size must match because program_header steps through the table by
  // sizeof(ProgramHeader).
  if (h.e_ident[EI_CLASS] != kClass || h.e_type != ET_DYN || h.e_phentsize != sizeof(ProgramHeader))
    return Failure{"it is not a shared library of this machine"};
  return h;
}

std::optional<ProgramHeader> program_header(const ElfFile& file, const Header& h, unsigned k) {
  ProgramHeader p{};
  if (!file.read(h.e_phoff + std::uint64_t{k} * sizeof p, &p, sizeof p)) return std::nullopt;
  return p;
}

// The file offset of the virtual address `address` in a loaded segment.
std::optional<std::uint64_t> file_offset(const ElfFile& file, const Header& h, std::uint64_t address) {
  for (unsigned k = 0; k < h.e_phnum; ++k) {
    const std::optional<ProgramHeader> p = program_header(file, h, k);
    // Only the part of a segment stored in the file counts. With p_vaddr 0x2000, p_offset 0x1000
    // and p_filesz 0x500, address 0x2100 gives 0x1100 and 0x2500 gives nothing.
    if (p && p->p_type == PT_LOAD && address >= p->p_vaddr && address - p->p_vaddr < p->p_filesz)
      return p->p_offset + (address - p->p_vaddr);
  }
  return std::nullopt;
}

}  // namespace

Result<void> check_shared_object(const std::string& path) {
  const ElfFile file(path);
  KM_TRY_ASSIGN(h, read_header(file));
  std::uint64_t needed = h.e_phoff + std::uint64_t{h.e_phnum} * sizeof(ProgramHeader);
  if (!file.holds(h.e_phoff, std::uint64_t{h.e_phnum} * sizeof(ProgramHeader))) return Failure{truncated(file, needed)};
  for (unsigned k = 0; k < h.e_phnum; ++k) {
    const std::optional<ProgramHeader> p = program_header(file, h, k);
    if (!p) return Failure{truncated(file, needed)};
    if (p->p_type == PT_LOAD && !file.holds(p->p_offset, p->p_filesz))
      return Failure{truncated(file, p->p_offset + p->p_filesz)};
  }
  // Offset 0 means there is no section table. Linkers usually put the table near the end, so a cut
  // file can fail here though its segments are whole.
  if (h.e_shoff != 0) {
    needed = h.e_shoff + std::uint64_t{h.e_shnum} * h.e_shentsize;
    if (!file.holds(h.e_shoff, std::uint64_t{h.e_shnum} * h.e_shentsize)) return Failure{truncated(file, needed)};
  }
  return {};
}

// An unreadable file or one without a dynamic section gives an empty list, not a failure.
std::vector<std::string> needed_libraries(const std::string& path) {
  std::vector<std::string> names;
  const ElfFile file(path);
  const Result<Header> header = read_header(file);
  if (!header) return names;
  for (unsigned k = 0; k < header->e_phnum; ++k) {
    const std::optional<ProgramHeader> p = program_header(file, *header, k);
    if (!p || p->p_type != PT_DYNAMIC) continue;
    std::vector<std::uint64_t> needed;
    std::optional<std::uint64_t> strings;
    for (std::uint64_t at = p->p_offset; at + sizeof(Dynamic) <= p->p_offset + p->p_filesz; at += sizeof(Dynamic)) {
      Dynamic d{};
      if (!file.read(at, &d, sizeof d) || d.d_tag == DT_NULL) break;
      if (d.d_tag == DT_NEEDED) needed.push_back(d.d_un.d_val);
      // DT_STRTAB holds a virtual address, so it is translated to a file offset. It may follow the
      // DT_NEEDED entries, which is why their string offsets are collected first.
      if (d.d_tag == DT_STRTAB) strings = file_offset(file, *header, d.d_un.d_ptr);
    }
    if (!strings) return names;
    for (std::uint64_t offset : needed) {
      std::string name;
      char c = 0;
      // The length limit ends a name that has no terminator.
      for (std::uint64_t at = *strings + offset; name.size() < 256 && file.read(at, &c, 1) && c != '\0'; ++at)
        name += c;
      if (!name.empty()) names.push_back(name);
    }
  }
  return names;
}

std::vector<std::filesystem::path> module_candidates(const std::string& name, const std::filesystem::path& lib_dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {name};
  const fs::path dir = self.parent_path();
  // For /opt/x/bin/prog and a lib_dir of lib/km, the second candidate lies in /opt/x/lib/km.
  return {dir / name, (lib_dir.is_absolute() ? lib_dir : dir / ".." / lib_dir).lexically_normal() / name};
}

std::optional<DamagedLibrary> damaged_library_of(const std::filesystem::path& module) {
  const char* search = std::getenv("LD_LIBRARY_PATH");
  if (search == nullptr || *search == '\0') return std::nullopt;
  std::vector<std::filesystem::path> dirs;
  // An empty entry between colons means the current directory: "/a::/b" gives /a, . and /b.
  for (std::string_view rest = search; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    dirs.emplace_back(dir.empty() ? "." : dir);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  std::vector<std::string> pending = needed_libraries(module.string());
  std::set<std::string> seen(pending.begin(), pending.end());
  // Later names are queued only when new to `seen`, so libraries that need each other do not loop.
  while (!pending.empty() && seen.size() < 256) {
    const std::string name = pending.back();
    pending.pop_back();
    // A name with a slash is a path, which the loader does not search for.
    if (name.find('/') != std::string::npos) continue;
    for (const auto& dir : dirs) {
      std::error_code ec;
      const std::filesystem::path library = dir / name;
      if (!std::filesystem::is_regular_file(library, ec)) continue;
      if (const Result<void> whole = check_shared_object(library.string()); !whole)
        return DamagedLibrary{library.string(), whole.error()};
      for (std::string& next : needed_libraries(library.string()))
        if (seen.insert(next).second) pending.push_back(std::move(next));
      // The first directory holding the name decides, as in the loader's search, so later copies
      // are not examined.
      break;
    }
  }
  return std::nullopt;
}

}  // namespace km
