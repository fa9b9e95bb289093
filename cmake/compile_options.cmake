# Sources are UTF-8; every narrow literal becomes a code-page-950 byte string.
add_compile_options(-Wall -Wextra -finput-charset=UTF-8 -fexec-charset=CP950)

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
endif()
