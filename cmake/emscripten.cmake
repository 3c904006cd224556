# The WebAssembly build (emscripten 3.1.6 from Debian): the layers below the hosts, the headless
# host and the headless command line, which runs under node. The browser host builds on the same
# settings. Configure with `emcmake cmake -S . -B build-web` (or `make web`).

# Exceptions as JavaScript exceptions: wasm exceptions together with ASYNCIFY crash wasm-opt 108.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The JavaScript optimiser of links at -O1 and above loads acorn from Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Programs run under node; the loader of this emscripten would call fetch on file paths under a
# node that has it. (emcmake's own emulator line passes a flag that this node rejects.)
find_program(PLIM_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PLIM_NODE} --no-experimental-fetch)

# A program of the command line under node: the real file system, its exit code the process's.
function(plim_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
