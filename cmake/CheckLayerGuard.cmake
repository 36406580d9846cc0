# cmake -DGUARD=<header> -DSTAMP=<file> -DHEADERS=<h1;h2;...> -P CheckLayerGuard.cmake
# Fails when one of HEADERS does not include GUARD (given as its path from the repository root).
# A header without its layer's guard compiles anywhere, so code below the layer could include it
# unnoticed; this makes the omission itself stop the build.
set(missing)
foreach(header IN LISTS HEADERS)
  file(STRINGS ${header} lines REGEX "^#include \"${GUARD}\"")
  if(NOT lines)
    list(APPEND missing ${header})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " names)
  message(FATAL_ERROR "These headers do not include their layer's guard \"${GUARD}\":\n  ${names}")
endif()
file(TOUCH ${STAMP})
