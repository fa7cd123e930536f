#include "documents/site_files.h"

#include "core/documents/site_document.h"
#include "documents/calculation_files.h"

namespace km {

Result<std::vector<NamedFile>> site_document_files(const site::SiteInputs& in, const site::SiteResult& r,
                                                   const std::string& date, const std::string& version,
                                                   const std::vector<NamedFile>& maps) {
  KM_TRY_ASSIGN(files, document_files(site_document(in, r, {in.name, date, version}, maps), "site"));
  std::vector<NamedFile> out;
  for (DocumentFile& f : files) out.push_back({std::move(f.name), std::move(f.bytes)});
  return out;
}

}  // namespace km
