# Builds the engine's trigonometric functions and their digest twice, for the desktop (COMPILER)
# and for the browser (EMXX, run in NODE), and checks that both print the same digest: the two
# builds compute every one of those results to the same bits.
# Run with: cmake -DCOMPILER=... -DEMXX=... -DNODE=... -DSOURCE_DIR=... -DWORK_DIR=... -P trig_digest_web_test.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(main ${WORK_DIR}/trig_digest_main.cpp)
file(WRITE ${main} "#include <cinttypes>\n#include <cstdio>\n\n#include \"engine/math/trig_digest.hpp\"\n\n"
  "int main() { std::printf(\"%016\" PRIx64 \"\\n\", engine::TrigDigest()); }\n")
set(sources ${SOURCE_DIR}/src/engine/math/portable_libm.cpp ${SOURCE_DIR}/src/engine/math/trig_digest.cpp ${main})
# The flags the engine's build gives the functions' file.
set(flags -std=c++20 -O2 -ffp-contract=off -fno-math-errno -fno-builtin -I${SOURCE_DIR}/src)

execute_process(COMMAND ${COMPILER} ${flags} ${sources} -o ${WORK_DIR}/trig_digest
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the desktop build of the digest failed:\n${out}")
endif()
execute_process(COMMAND ${WORK_DIR}/trig_digest RESULT_VARIABLE result OUTPUT_VARIABLE desktop ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the desktop digest did not run:\n${out}")
endif()

# Emscripten's tools need Debian's node modules; node 20's fetch breaks the loader's file reads.
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${EMXX} ${flags} ${sources}
  -o ${WORK_DIR}/trig_digest.js RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the browser's build of the digest failed:\n${out}")
endif()
execute_process(COMMAND ${NODE} --no-experimental-fetch ${WORK_DIR}/trig_digest.js
  RESULT_VARIABLE result OUTPUT_VARIABLE browser ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the browser's digest did not run:\n${out}")
endif()

string(STRIP "${desktop}" desktop)
string(STRIP "${browser}" browser)
if(NOT desktop MATCHES "^[0-9a-f]+$" OR NOT desktop STREQUAL browser)
  message(FATAL_ERROR "the builds compute different trigonometric results: desktop digest '${desktop}', browser digest '${browser}'")
endif()
message(STATUS "desktop and browser digest: ${desktop}")
