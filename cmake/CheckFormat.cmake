# Checks that C++ sources follow the checked-in .clang-format.
#   cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<program> [-DFILES=<file;...>] -P CheckFormat.cmake
# Without FILES, every .cpp and .h that git tracks in the tree, but tests/structure/ (whose odd
# includes are what the layer check is tested on). Prints one line per file that clang-format would
# change and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format is not installed: apt-get install clang-format")
endif()

if(NOT FILES)
  execute_process(COMMAND git ls-files -- "*.cpp" "*.h" WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE tracked RESULT_VARIABLE failed)
  if(failed)
    # Not a checkout (a source archive): every source below the tree.
    file(GLOB_RECURSE tracked RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
    list(FILTER tracked EXCLUDE REGEX "^(build|\\.git)/")
  else()
    string(REPLACE "\n" ";" tracked "${tracked}")
  endif()
  list(FILTER tracked EXCLUDE REGEX "^tests/structure/")
  set(FILES "")
  foreach(file IN LISTS tracked)
    if(file)
      list(APPEND FILES ${SOURCE_DIR}/${file})
    endif()
  endforeach()
  if(NOT FILES)
    message(FATAL_ERROR "No sources found below ${SOURCE_DIR}")
  endif()
endif()

# One run over every file; clang-format names each place it would change.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${FILES}
                RESULT_VARIABLE failed ERROR_VARIABLE places OUTPUT_QUIET)
if(failed)
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning):" lines "${places}")
  set(unformatted "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning):$" "" file "${line}")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    list(APPEND unformatted ${name})
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  if(NOT unformatted)
    message(FATAL_ERROR "clang-format failed:\n${places}")
  endif()
  list(JOIN unformatted "\n  " names)
  message(FATAL_ERROR "These sources do not follow .clang-format (clang-format -i fixes them):\n  ${names}")
endif()
