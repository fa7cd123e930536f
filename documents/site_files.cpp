#include "documents/site_files.h"

#include "core/documents/site_document.h"
#include "documents/calculation_files.h"

namespace km {

Result<std::vector<OutputFile>> site_document_files(const site::SiteInputs& in, const site::SiteResult& r,
                                                    const std::string& date, const std::string& version,
                                                    const std::vector<OutputFile>& maps) {
  return document_files(site_document(in, r, {in.name, date, version}, maps), "site");
}

}  // namespace km
