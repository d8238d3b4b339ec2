# CPack pre-build script: Debian's additions to the staged files, which a plain
# `cmake --install` leaves out. Manual pages are compressed, and the changelog joins the copyright.
set(staged_usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB_RECURSE manual_pages "${staged_usr}/share/man/man*/*.[1-9]")
foreach(page IN LISTS manual_pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# A version without a Debian revision makes a native package, whose changelog is changelog.gz.
execute_process(COMMAND gzip -9nc "${CMAKE_CURRENT_LIST_DIR}/changelog"
  OUTPUT_FILE "${staged_usr}/share/doc/${CPACK_PACKAGE_NAME}/changelog.gz"
  COMMAND_ERROR_IS_FATAL ANY)
