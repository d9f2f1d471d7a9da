# Our own targets build with every usual warning, and warnings are errors.
# g++ 12's optimiser reports -Wrestrict and -Wmaybe-uninitialized inside the standard library's
# string and optional code where there is no fault; in optimised g++ builds those two stay warnings.
function(pluxo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wconversion -Wsign-conversion -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=restrict -Wno-error=maybe-uninitialized>)
endfunction()
