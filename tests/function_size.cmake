# Fails on any function of FOLDER's sources (and headers) longer than LINES lines, naming each
# with its file and line. clang-tidy's readability-function-size reads them as the compiler
# does, from the build's compile database. Run as:
#   cmake -DCLANG_TIDY=<clang-tidy> -DROOT=<source dir> -DBUILD=<build dir> -DFOLDER=app
#         -DLINES=120 -P function_size.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources ${ROOT}/${FOLDER}/*.cpp)
# The browser's back end (platform/render/browser_*) is the emscripten build's alone: the
# native database has no command for it, nor emscripten's headers.
list(FILTER sources EXCLUDE REGEX "/browser_[^/]*\\.cpp$")
list(LENGTH sources count)
# Only the line count: the check's statement limit is lifted so nothing else is reported.
set(config "{CheckOptions: [{key: readability-function-size.LineThreshold, value: ${LINES}}, \
{key: readability-function-size.StatementThreshold, value: 1000000}]}")
execute_process(
  COMMAND ${CLANG_TIDY} -p ${BUILD} --quiet --checks=-*,readability-function-size
          --config=${config} --header-filter=^${ROOT}/${FOLDER}/
          # Warnings are the build's to report (and the database's GCC-only switches none of
          # clang's): without them the sources are read a tenth faster.
          --extra-arg=-w ${sources}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang-tidy could not read every source of ${FOLDER}:\n${output}${errors}")
endif()

# A finding is a warning naming the function, then a note of its length at the same place:
#   <file>:<line>:<column>: warning: function 'Name' exceeds recommended size/complexity ...
#   <file>:<line>:<column>: note: 146 lines including whitespace and comments (threshold 120)
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(faults "")
foreach(line ${lines})
  if(line MATCHES "^(.+):([0-9]+):[0-9]+: warning: function '([^']+)' exceeds")
    set(name ${CMAKE_MATCH_3})
  elseif(line MATCHES "^(.+):([0-9]+):[0-9]+: note: ([0-9]+) lines including")
    file(RELATIVE_PATH file ${ROOT} ${CMAKE_MATCH_1})
    list(APPEND faults "${file}:${CMAKE_MATCH_2}: ${name} is ${CMAKE_MATCH_3} lines")
  endif()
endforeach()
list(REMOVE_DUPLICATES faults)  # a header's function is met once per source including it
list(JOIN faults "\n  " faults)
if(faults)
  message(FATAL_ERROR "Functions over ${LINES} lines in ${FOLDER}:\n  ${faults}")
endif()
message(STATUS "${FOLDER}: ${count} sources, every function within ${LINES} lines")
