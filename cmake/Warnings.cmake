# The C++ settings and the warning flags, for the top-level build and for the
# web page's build (web/CMakeLists.txt), which does not include the top level.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(QUORVEL_WERROR "Treat compiler warnings as errors" OFF)
add_library(quorvel_warnings INTERFACE)
target_compile_options(quorvel_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${QUORVEL_WERROR}>:-Werror>
  # GCC 12 reports overlaps inside std::string's own copies that cannot happen (GCC bug 105651).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
