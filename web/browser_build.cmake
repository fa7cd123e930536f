# Settings of the browser build (Emscripten, tools/web.sh), included by the
# top CMakeLists.txt before the libraries.

# The program's exit path throws across the browser machine's sleeps.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's C++ library lacks a few C++20 pieces the code uses.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/libcxx_compat.h")

# toml++, nlohmann-json and RapidJSON are header-only: the case files use the
# Debian headers, through a folder that holds just those three (the rest of
# /usr/include is the native C library's).
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir toml++ nlohmann rapidjson)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install libtomlplusplus-dev, nlohmann-json3-dev and rapidjson-dev")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()
add_library(km_host_headers INTERFACE)
target_include_directories(km_host_headers SYSTEM INTERFACE ${host_headers})
