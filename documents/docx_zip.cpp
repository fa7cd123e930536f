#include "documents/docx_zip.h"

#include <zip.h>

#include <ctime>

namespace km {
namespace {

// The parts are deflated for speed: level 1 packs a document's XML a fifth
// larger than libzip's default level, in less than half the time.
constexpr zip_uint32_t kDeflateLevel = 1;

// The parts' time stamp: 1 January 2000, 00:00. A zip keeps local date and
// time fields, which libzip fills from a time_t through the local time
// zone: the time_t of that local time gives the same fields in every zone.
std::time_t fixed_stamp() {
  std::tm t{};
  t.tm_year = 2000 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::string zip_failure(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return "zip: " + text;
}

Result<void> add_parts(zip_t* archive, const std::vector<ZipPart>& parts) {
  const std::time_t stamp = fixed_stamp();
  for (const ZipPart& part : parts) {
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    if (source == nullptr) return Failure{std::string("zip: ") + zip_strerror(archive)};
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      return Failure{std::string("zip: ") + part.name + ": " + zip_strerror(archive)};
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_file_set_mtime(archive, i, stamp, 0) != 0 ||
        zip_set_file_compression(archive, i, part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, kDeflateLevel) != 0)
      return Failure{std::string("zip: ") + part.name + ": " + zip_strerror(archive)};
  }
  return {};
}

Result<std::string> source_bytes(zip_source_t* source) {
  if (zip_source_open(source) != 0) return Failure{zip_failure(zip_source_error(source))};
  std::string bytes;
  char buffer[65536];
  for (zip_int64_t n; (n = zip_source_read(source, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  zip_source_close(source);
  return bytes;
}

}  // namespace

Result<std::string> zip_parts(const std::vector<ZipPart>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (memory == nullptr) return Failure{zip_failure(&error)};
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(memory);
    return Failure{zip_failure(&error)};
  }
  zip_error_fini(&error);
  zip_source_keep(memory);  // the archive's bytes stay readable after zip_close
  if (Result<void> added = add_parts(archive, parts); !added) {
    zip_discard(archive);
    zip_source_free(memory);
    return Failure{added.error()};
  }
  if (zip_close(archive) != 0) {
    const std::string reason = std::string("zip: ") + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(memory);
    return Failure{reason};
  }
  Result<std::string> bytes = source_bytes(memory);
  zip_source_free(memory);
  return bytes;
}

}  // namespace km
