/*
 * Builds the report text in memory and passes it to replace_report_file, whose result goes back
 * unchanged.
 */
#include "dispersion/dispersion_report_file.h"

#include "platform/report_file.h"

namespace km {

Result<void> write_dispersion_report(const std::filesystem::path& target, const DispersionInputs& in,
                                     const DispersionResults& res) {
  return replace_report_file(target, dispersion_report(in, res));
}

}  // namespace km
