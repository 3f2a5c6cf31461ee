# Writes the browser build's service worker (sw.js) into DIR from the page's
# template: the list of the build's files with the SHA-256 of each, and the
# build's name, the hash of them all. Any change to any file is a new build,
# which the worker installs beside the old one and lets take over at the
# next start (app/web/sw.js).
#
#   cmake -DDIR=build-web -DTEMPLATE=app/web/sw.js -P cmake/WebOffline.cmake
cmake_minimum_required(VERSION 3.25)
set(_files index.html manifest.webmanifest plenara.js plenara.wasm plenara.data)
file(GLOB _icons RELATIVE "${DIR}" "${DIR}/icons/*.png")
list(SORT _icons)
list(APPEND _files ${_icons})
set(_list "")
set(_all "")
foreach(_file IN LISTS _files)
  if(NOT EXISTS "${DIR}/${_file}")
    message(FATAL_ERROR "${DIR}/${_file} is missing: the build is not whole")
  endif()
  file(SHA256 "${DIR}/${_file}" _hash)
  string(APPEND _list "  { url: '${_file}', sha256: '${_hash}' },\n")
  string(APPEND _all "${_file} ${_hash}\n")
endforeach()
# The worker's own code is part of the build too.
file(SHA256 "${TEMPLATE}" _worker)
string(SHA256 _build "${_all}sw.js ${_worker}\n")
string(SUBSTRING "${_build}" 0 16 PLENARA_BUILD)
set(PLENARA_FILES "[\n${_list}]")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
message(STATUS "sw.js: build ${PLENARA_BUILD}")
