// The temporary names of a report being replaced, "NAME.tmp-PID-XXXXXX":
// the report's name (cut, between UTF-8 characters, so that the whole fits
// the file-name limit), the number of the process that made it and six
// random characters; and the removal of those a killed run left behind.
#pragma once

#include <string>

namespace km {

// A fresh temporary name for the report `name`, made by this process.
std::string temporary_name(const std::string& name);

// Removes from the directory `dir` the temporary files of the report `name`
// that are provably stale: named by a process that no longer runs, and older
// than this process. Another writer's file, which lives from its creation to
// its rename, is never taken.
void remove_stale_temporaries(int dir, const std::string& name);

}  // namespace km
