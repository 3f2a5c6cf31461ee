# nlohmann/json and GLM are header-only: the browser build takes the host's
# copies (Debian's packages), through a folder that holds just those two, so
# no other host header can shadow the browser toolchain's own.
set(PLENARA_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the host's nlohmann/ and glm/ headers are")
set(_plenara_host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(_dir nlohmann glm)
  if(NOT EXISTS "${PLENARA_HOST_INCLUDE_DIR}/${_dir}")
    message(FATAL_ERROR "${PLENARA_HOST_INCLUDE_DIR}/${_dir} not found (scripts/install-deps.sh installs it)")
  endif()
  file(MAKE_DIRECTORY "${_plenara_host_headers}")
  file(CREATE_LINK "${PLENARA_HOST_INCLUDE_DIR}/${_dir}" "${_plenara_host_headers}/${_dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_plenara_host_headers}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_plenara_host_headers}")
# No -mtail-call: browsers before 2023 lack WebAssembly's tail calls, and the
# tasks hand control between coroutines without them (platform/core/Task.h).
# The toolchain's library keeps coroutines under <experimental/coroutine>
# (platform/core/Coroutine.h), which its compiler calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Smallest code: the page is downloaded on a phone. PLENARA_WEB_OPT=O2 (or
# O3, Os) builds the same page at another level, to weigh size against speed.
set(PLENARA_WEB_OPT "Oz" CACHE STRING "The optimisation level of the browser build (Oz, Os, O2, O3)")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-${PLENARA_WEB_OPT} -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-${PLENARA_WEB_OPT}")
# Optimised across the whole program at link time: 3% less to download
# (measured: 348.7 -> 338.2 KB gzip), frames no slower.
add_compile_options(-flto)
add_link_options(-flto)
# The interface's font goes into the page's data file and is read there
# (the normal variable wins over the cache entry CMakeLists.txt sets).
set(PLENARA_HOST_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the host's interface font is")
set(PLENARA_FONT_DIR "/fonts")
