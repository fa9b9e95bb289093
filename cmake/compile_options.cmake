# Sources are UTF-8; every narrow literal becomes a code-page-950 byte string.
# Clang knows no execution character set but UTF-8; its one use is the fuzz
# build, whose targets reach only code with ASCII literals.
add_compile_options(-Wall -Wextra -finput-charset=UTF-8)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fexec-charset=CP950)
endif()

if(WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # One self-contained exe: no runtime DLLs beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  option(KELVARIN_SANITIZE "Build native code with AddressSanitizer and UBSan" ON)
  if(KELVARIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
  option(KELVARIN_FUZZ "Build the fuzz targets as libFuzzer fuzzers (with clang)" OFF)
  if(KELVARIN_FUZZ)
    # Coverage feedback from every library the targets reach.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
