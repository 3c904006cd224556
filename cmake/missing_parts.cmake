# What a configure says when a part of the game cannot be built or tested on this machine: one
# line on standard error naming the missing Debian packages, which `scripts/setup test` installs.
# `make test` configures with PLIM_TEST_EVERYTHING, and then a missing part fails the configure:
# the README promises that the tests cover the window, the page and the score server.
option(PLIM_TEST_EVERYTHING "Fail the configure when a part cannot be built or tested here" OFF)

function(plim_part_missing what packages)
  set(line "${what}: missing ${packages} (scripts/setup test installs what is missing)")
  if(PLIM_TEST_EVERYTHING)
    message(FATAL_ERROR "${line}")
  endif()
  message(NOTICE "plim: ${line}")
endfunction()

# Into `out`, the packages of the pairs VARIABLE PACKAGE whose variable is false, comma-separated.
function(plim_missing_packages out)
  set(missing "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs variable package)
    if(NOT ${variable})
      list(APPEND missing ${package})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing ", " missing)
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
