// site_gis_files through the module karmitas-gis.so, loaded once, the first
// time a site's GIS files are made; a program that links the GIS code itself
// (the tests, the benchmarks) calls it directly.
#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gis/gis_files.h"
#include "gis/gis_module.h"
#include "platform/shared_object_check.h"

// Resolved only when the GIS code is linked into this program.
extern "C" [[gnu::weak]] void karmitas_gis_files(const km::site::SiteInputs* inputs, const km::site::SiteResult* result,
                                                 const km::SiteMap* map, const std::string* day, km::GisFiles* out);
static_assert(std::is_same_v<decltype(&karmitas_gis_files), km::GisFilesFunction>);

namespace km {
namespace {

// The entry point, or why there is none (one line, said for every site).
struct GisModule {
  GisFilesFunction make = nullptr;
  std::string failure;
};

constexpr std::string_view kNoFiles = "; no GIS files written";

GisModule load_module() {
  if (karmitas_gis_files != nullptr) return {karmitas_gis_files, ""};
  std::string places;
  for (const std::filesystem::path& candidate : module_candidates(kGisModuleName, KARMITAS_GIS_MODULE_DIR)) {
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) {
      places += (places.empty() ? "" : ", ") + candidate.string();
      continue;
    }
    const std::string name = candidate.string();
    // A truncated file would end the process inside dlopen.
    if (const Result<void> whole = check_shared_object(name); !whole)
      return {nullptr, name + ", the GIS module, is damaged: " + whole.error() + std::string(kNoFiles)};
    if (const std::optional<DamagedLibrary> damaged = damaged_library_of(candidate))
      return {nullptr,
              damaged->path + ", a library of the GIS module, is damaged: " + damaged->why + std::string(kNoFiles)};
    // Kept loaded to the end of the process.
    void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      return {nullptr, "cannot load the GIS module " + name + " (" + dlerror() + ")" + std::string(kNoFiles)};
    const auto stamp = reinterpret_cast<GisStampFunction>(dlsym(module, kGisStampSymbol));
    const auto make = reinterpret_cast<GisFilesFunction>(dlsym(module, kGisFilesSymbol));
    if (stamp == nullptr || make == nullptr) return {nullptr, name + " is not the GIS module" + std::string(kNoFiles)};
    if (const std::string ours = gis_module_stamp(); ours != stamp())
      return {nullptr, name + " is the GIS module of another build (" + stamp() + ", the program's " + ours + ")" +
                           std::string(kNoFiles)};
    return {make, ""};
  }
  return {nullptr, "the GIS module is missing (looked for " + places + ")" + std::string(kNoFiles)};
}

// Loaded by the first site that asks; the others, on any thread, wait for it.
const GisModule& gis_module() {
  static const GisModule loaded = load_module();
  return loaded;
}

}  // namespace

GisFiles site_gis_files(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map,
                        const std::string& day) {
  const GisModule& module = gis_module();
  GisFiles out;
  if (module.make == nullptr)
    out.failures.push_back(module.failure);
  else
    module.make(&inputs, &result, &map, &day, &out);
  return out;
}

}  // namespace km
