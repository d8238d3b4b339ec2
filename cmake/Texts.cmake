# The texts that the window and the page both show, kept once as data in
# texts/texts.json: each key holds a text, or a list of lines that each end in
# CR LF when joined. "{version}" stands for the version as the user sees it,
# the project's major.minor; "%1" for a number put in where the text is used. This file turns them into a C++ header
# (texts/CMakeLists.txt), a JavaScript module and the page's fixed files
# (web/CMakeLists.txt), so that neither front end reads the other's source.
set(QUORVEL_TEXTS_JSON ${CMAKE_CURRENT_LIST_DIR}/../texts/texts.json)

# Sets QUORVEL_TEXT_KEYS to the keys of the file json and QUORVEL_TEXT_<key> to
# each text; a change to the file configures the build again.
function(quorvel_read_texts file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  set(keys "")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${json}" ${i})
    string(JSON type TYPE "${json}" ${key})
    if(type STREQUAL "ARRAY")
      set(text "")
      string(JSON lines LENGTH "${json}" ${key})
      math(EXPR last_line "${lines} - 1")
      foreach(j RANGE ${last_line})
        string(JSON line GET "${json}" ${key} ${j})
        string(APPEND text "${line}\r\n")
      endforeach()
    else()
      string(JSON text GET "${json}" ${key})
    endif()
    string(REPLACE "{version}" "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}" text "${text}")
    set(QUORVEL_TEXT_${key} "${text}" PARENT_SCOPE)
    list(APPEND keys ${key})
  endforeach()
  set(QUORVEL_TEXT_KEYS ${keys} PARENT_SCOPE)
endfunction()

# The text inside a double-quoted literal, the same in C++, JavaScript and JSON.
function(quorvel_escape_text out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes a JavaScript module that exports each text of json under its key.
function(quorvel_write_texts_module json output)
  quorvel_read_texts(${json})
  get_filename_component(name ${json} NAME)
  set(module "// Generated from ${name} by cmake/Texts.cmake.\n")
  foreach(key IN LISTS QUORVEL_TEXT_KEYS)
    quorvel_escape_text(text "${QUORVEL_TEXT_${key}}")
    string(APPEND module "export const ${key} = \"${text}\";\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${module}" @ONLY)
endfunction()

# Writes a C++ header with each text of json as a UTF-8 string, k<Key> in
# quorvel::texts.
function(quorvel_write_texts_header json output)
  quorvel_read_texts(${json})
  get_filename_component(name ${json} NAME)
  set(header "// Generated from ${name} by cmake/Texts.cmake.\n#pragma once\n\n")
  string(APPEND header "namespace quorvel::texts {\n\n")
  foreach(key IN LISTS QUORVEL_TEXT_KEYS)
    string(SUBSTRING ${key} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${key} 1 -1 rest)
    quorvel_escape_text(text "${QUORVEL_TEXT_${key}}")
    string(APPEND header "inline constexpr char k${first}${rest}[] = \"${text}\";\n")
  endforeach()
  string(APPEND header "\n}  // namespace quorvel::texts\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${header}" @ONLY)
endfunction()

# Copies a file of the page with @key@ replaced by that text of json: escaped
# for HTML when the copy is an .html file, as the inside of a string otherwise
# (the manifest). The function's own variables are prefixed so that no key
# hides them.
function(quorvel_configure_with_texts quorvel_json quorvel_input quorvel_output)
  quorvel_read_texts(${quorvel_json})
  get_filename_component(quorvel_extension ${quorvel_output} LAST_EXT)
  foreach(quorvel_key IN LISTS QUORVEL_TEXT_KEYS)
    set(quorvel_text "${QUORVEL_TEXT_${quorvel_key}}")
    if(quorvel_extension STREQUAL ".html")
      string(REPLACE "&" "&amp;" quorvel_text "${quorvel_text}")
      string(REPLACE "<" "&lt;" quorvel_text "${quorvel_text}")
      string(REPLACE ">" "&gt;" quorvel_text "${quorvel_text}")
      string(REPLACE "\"" "&quot;" quorvel_text "${quorvel_text}")
    else()
      quorvel_escape_text(quorvel_text "${quorvel_text}")
    endif()
    set(${quorvel_key} "${quorvel_text}")
  endforeach()
  configure_file(${quorvel_input} ${quorvel_output} @ONLY)
endfunction()
