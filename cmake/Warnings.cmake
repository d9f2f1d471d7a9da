# Our own targets build with every usual warning, and warnings are errors.
function(pluxo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Werror)
endfunction()
