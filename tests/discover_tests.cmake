# Run after each build of the test binary (cmake -P): lists its tests and
# writes CTEST_FILE, one ctest test per GoogleTest case. A parameterised
# case is named by its name generator's name, or where it has none by its
# printed parameter (PrintTo) with blanks as underscores, never by an
# index: so the names are short, say what the case is, and stay the same
# from one build to the next. (ctest's own file of timings ends a name at
# its first blank.)
# (CMake's gtest_discover_tests keeps the whole "# GetParam() = ..."
# comment in the name of a case that a name generator names.)
#   -D TEST_EXECUTABLE=... -D TEST_EXECUTOR=... -D TEST_WORKING_DIR=...
#   -D CTEST_FILE=... -D TIMEOUT=seconds -P discover_tests.cmake

execute_process(COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}" TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}${listing}")
endif()

# One name as a bracket argument: nothing in it is read as CMake.
function(bracketed out text)
  set(eq "=")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

# A list of the lines. Semicolons and square brackets (some parameters
# hold them) would split it or keep it from splitting: they wait aside.
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "<qx415-semicolon>" listing "${listing}")
string(REPLACE "[" "<qx415-open>" listing "${listing}")
string(REPLACE "]" "<qx415-close>" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
bracketed(executable "${TEST_EXECUTABLE}")
bracketed(directory "${TEST_WORKING_DIR}")
set(script "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")  # a suite: "Prefix/Suite."
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)(  # GetParam\\(\\) = (.*))?$")  # a case
    set(test "${CMAKE_MATCH_1}")
    set(printed "${CMAKE_MATCH_2}")
    set(parameter "${CMAKE_MATCH_3}")
    set(name "${suite}.${test}")
    # (MATCHES runs before AND looks at `printed`: it must not be a match.)
    if(printed AND test MATCHES "^(.*)/[0-9]+$")
      string(REPLACE " " "_" parameter "${parameter}")
      set(name "${suite}.${CMAKE_MATCH_1}/${parameter}")
    endif()
    foreach(kept IN ITEMS name test)
      string(REPLACE "<qx415-semicolon>" ";" ${kept} "${${kept}}")
      string(REPLACE "<qx415-open>" "[" ${kept} "${${kept}}")
      string(REPLACE "<qx415-close>" "]" ${kept} "${${kept}}")
    endforeach()
    bracketed(name "${name}")
    bracketed(filter "--gtest_filter=${suite}.${test}")
    string(APPEND script "add_test(${name} ${TEST_EXECUTOR} ${executable} ${filter} --gtest_also_run_disabled_tests)\n"
      "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} "
      "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
