# Writes OUT, a C++ source that returns the texts of RC and HEADER from
# RirudirResourceScript() and RirudirResourceHeader() as raw string literals.
# Run as: cmake -DRC=... -DHEADER=... -DOUT=... -P embed.cmake

set(delimiter "rirudir_res")
set(source "// Generated from rirudir.rc and resource.h; do not edit.\n#include \"resources/embedded.h\"\n")
foreach(pair "RirudirResourceScript;${RC}" "RirudirResourceHeader;${HEADER}")
  list(GET pair 0 function)
  list(GET pair 1 file)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw string delimiter )${delimiter}\"")
  endif()
  string(APPEND source "\nconst char* ${function}() {\n  return R\"${delimiter}(${text})${delimiter}\";\n}\n")
endforeach()
file(WRITE "${OUT}" "${source}")
