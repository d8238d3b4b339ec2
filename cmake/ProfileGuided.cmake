# Profile-guided builds (GCC) of the engine and the command line: "generate"
# instruments them, and their runs write a profile under QUORVEL_PGO_DIR; "use"
# compiles them with it. scripts/build-pgo.sh takes a build folder through both.
set(QUORVEL_PGO "" CACHE STRING "Profile-guided build of the engine and the command line: empty, generate or use")
set(QUORVEL_PGO_DIR "${CMAKE_BINARY_DIR}/pgo" CACHE PATH "Where their profile is kept")
if(QUORVEL_PGO AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "QUORVEL_PGO needs GCC")
elseif(NOT QUORVEL_PGO MATCHES "^(|generate|use)$")
  message(FATAL_ERROR "QUORVEL_PGO must be empty, generate or use, not '${QUORVEL_PGO}'")
endif()
function(quorvel_profile_guided target)
  if(QUORVEL_PGO STREQUAL "generate")
    target_compile_options(${target} PRIVATE -fprofile-generate=${QUORVEL_PGO_DIR})
    target_link_options(${target} INTERFACE -fprofile-generate=${QUORVEL_PGO_DIR})
  elseif(QUORVEL_PGO STREQUAL "use")
    # Functions the training never ran keep their ordinary optimisation, and a
    # function changed since its profile was taken is compiled without it.
    target_compile_options(${target} PRIVATE -fprofile-use=${QUORVEL_PGO_DIR}
      -fprofile-partial-training -Wno-error=coverage-mismatch)
  endif()
endfunction()
