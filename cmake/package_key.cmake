# The maker's package key built into a kelvarin.exe: the PEM text becomes
# the program's resource IDR_PACKAGE_KEY, which the version page reads.

# Stops the configuration unless the file is a P-256 public key in PEM form
# (as `openssl ec -pubout` and tools/package-key write it).
function(check_package_key pem)
  if(NOT EXISTS "${pem}")
    message(FATAL_ERROR "KELVARIN_PACKAGE_KEY: no file ${pem}")
  endif()
  file(READ "${pem}" text)
  execute_process(COMMAND openssl pkey -pubin -in "${pem}" -noout -text
                  RESULT_VARIABLE result OUTPUT_VARIABLE description ERROR_QUIET)
  if(NOT text MATCHES "-----BEGIN PUBLIC KEY-----" OR NOT result EQUAL 0
     OR NOT description MATCHES "ASN1 OID: prime256v1")
    message(FATAL_ERROR "KELVARIN_PACKAGE_KEY: ${pem} is not a P-256 public key in PEM form "
                        "(make one with tools/package-key)")
  endif()
endfunction()

# add_package_key(<target> <PEM file>); the file may be made by the build.
function(add_package_key target pem)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-package-key.rc)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}-package-key.o)
  file(WRITE ${rc} "#include \"resource.h\"\nIDR_PACKAGE_KEY RCDATA \"${pem}\"\n")
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -I ${CMAKE_SOURCE_DIR}/resources -O coff -i ${rc} -o ${object}
    DEPENDS ${rc} ${pem} ${CMAKE_SOURCE_DIR}/resources/resource.h
    COMMENT "Building the package key into ${target}")
  target_sources(${target} PRIVATE ${object})
endfunction()
