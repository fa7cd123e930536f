/*
 * When the file has a writer, that supplies the content and `bytes` is not used.
 */
#include "platform/output_file.h"

namespace km {

Result<void> write_output_file(const std::filesystem::path& dir, const OutputFile& file, ReportSync sync) {
  if (file.writer) return replace_report_file(dir / file.name, file.writer, sync);
  return replace_report_file(dir / file.name, file.bytes, sync);
}

}  // namespace km
