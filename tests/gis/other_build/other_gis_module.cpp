// A GIS module of another build: its entry points exist, its stamp is not
// the program's, so the program must not call it.
#include <cstdlib>

extern "C" void karmitas_gis_files(const void*, const void*, const void*, const void*, void*) { std::abort(); }

extern "C" const char* karmitas_gis_stamp() { return "0.99 interface 0, sizes 1 2 3 4"; }
