# Compiles a file that includes HEADER with a library's include directories and checks that the
# header is found (EXPECT=found) or that the include fails because it is not (EXPECT=missing).
# Run with: cmake -DCOMPILER=... -DINCLUDE_DIRS=a|b|c -DHEADER=engine/x.hpp -DEXPECT=found
#                 -DWORK_DIR=... -P include_root_test.cmake
string(REPLACE "|" ";" dirs "${INCLUDE_DIRS}")
set(flags "")
foreach(dir ${dirs})
  list(APPEND flags "-I${dir}")
endforeach()
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(source ${WORK_DIR}/include_${stem}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${source}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "found")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these include directories (${INCLUDE_DIRS}):\n${out}")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} was found with ${INCLUDE_DIRS}; the include root lets it through")
  endif()
  string(FIND "${out}" "${HEADER}" named)
  if(named EQUAL -1 OR NOT out MATCHES "No such file|file not found")
    message(FATAL_ERROR "${HEADER} failed for another reason than being out of reach:\n${out}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is '${EXPECT}'; it is found or missing")
endif()
