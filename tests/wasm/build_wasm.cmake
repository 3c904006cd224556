# Configures and builds the WebAssembly headless program, the arithmetic check and the site (for the
# browser tests) into BINARY, one suite at a time.
# cmake -DEMCMAKE=... -DSOURCE=... -DBINARY=... -DJOBS=... -P build_wasm.cmake
file(LOCK ${BINARY}.lock TIMEOUT 900)
execute_process(COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
  -DCMAKE_BUILD_TYPE=Release COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target plim plim_extended_check plim_site
  --parallel ${JOBS}
  COMMAND_ERROR_IS_FATAL ANY)
