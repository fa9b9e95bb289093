# The archives of the zip layer's tests, made at build time into the build
# tree by tests/zip/make_zip_fixtures.py with the real zip tools.
include_guard(GLOBAL)

find_program(ZIP_FIXTURE_PYTHON python3 REQUIRED)
set(ZIP_FIXTURE_DIR ${CMAKE_BINARY_DIR}/zip-fixtures)
set(ZIP_FIXTURE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_zip_fixtures.py)
add_custom_command(OUTPUT ${ZIP_FIXTURE_DIR}/stamp
                   COMMAND ${ZIP_FIXTURE_PYTHON} ${ZIP_FIXTURE_SCRIPT} ${ZIP_FIXTURE_DIR}
                   DEPENDS ${ZIP_FIXTURE_SCRIPT}
                   COMMENT "Making the zip test archives")
add_custom_target(zip_fixtures DEPENDS ${ZIP_FIXTURE_DIR}/stamp)

# Makes `target` wait for the archives and tells it where they are (a Wine
# drive path for Windows programs).
function(zip_test_uses_fixtures target)
  add_dependencies(${target} zip_fixtures)
  if(WIN32)
    target_compile_definitions(${target} PRIVATE ZIP_FIXTURE_DIR="Z:${ZIP_FIXTURE_DIR}")
  else()
    target_compile_definitions(${target} PRIVATE ZIP_FIXTURE_DIR="${ZIP_FIXTURE_DIR}")
  endif()
endfunction()
