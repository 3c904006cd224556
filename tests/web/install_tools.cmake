# Installs what drives the browser (puppeteer-core, pinned by package-lock.json) into DESTINATION
# with `npm ci`, once for each version of the lock file, one suite at a time.
# cmake -DNPM=... -DSOURCE=... -DDESTINATION=... -P install_tools.cmake
file(LOCK ${DESTINATION}.lock TIMEOUT 600)
set(installed_lock ${DESTINATION}/installed-package-lock.json)
if(EXISTS ${installed_lock} AND EXISTS ${DESTINATION}/node_modules/puppeteer-core)
  file(SHA256 ${SOURCE}/package-lock.json wanted)
  file(SHA256 ${installed_lock} installed)
  if(wanted STREQUAL installed)
    return()
  endif()
endif()
file(MAKE_DIRECTORY ${DESTINATION})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${DESTINATION})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts --loglevel=error
  WORKING_DIRECTORY ${DESTINATION} COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${SOURCE}/package-lock.json ${installed_lock})
