# The browser build: plenara.js, plenara.wasm, plenara.data (the content
# folder and the interface's font), index.html, the web app manifest with its
# icons and the service worker (sw.js) in PLENARA_WEB_OUTPUT_DIR, ready to
# serve as they are.
set(PLENARA_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where the page and its files go")
set(PLENARA_WEB_FONT "${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf")

file(GLOB GLES3_SOURCES CONFIGURE_DEPENDS platform/backends/gles3/*.cpp)
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS platform/backends/web/*.cpp)
add_library(plenara_web_backend STATIC ${GLES3_SOURCES} ${WEB_BACKEND_SOURCES})
target_link_libraries(plenara_web_backend PUBLIC plenara_platform PRIVATE plenara_strict_warnings)

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
add_executable(plenara-web ${WEB_APP_SOURCES})
target_link_libraries(plenara-web PRIVATE plenara_game plenara_web_backend plenara_strict_warnings)
set_target_properties(plenara-web PROPERTIES OUTPUT_NAME plenara SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${PLENARA_WEB_OUTPUT_DIR}")
target_link_options(plenara-web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # The small allocator: 2.6 KB less to download than the default one.
  -sMALLOC=emmalloc
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  # The one font the interface letters with (game/art/InterfaceArt.h), cut
  # down to the characters it letters with.
  "--preload-file=${PLENARA_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
# A content change alone must repack the data file.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS content/*)
set_property(TARGET plenara-web APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT} ${PLENARA_WEB_FONT})

configure_file(app/web/index.html "${PLENARA_WEB_OUTPUT_DIR}/index.html" COPYONLY)

# What the game draws for the build: the font's characters, the manifest and
# the icons, made by the host's plenara-web-assets (scripts/build-web.sh
# builds it first).
set(PLENARA_WEB_ASSETS "" CACHE FILEPATH "The host's plenara-web-assets")
if(NOT EXISTS "${PLENARA_WEB_ASSETS}")
  message(FATAL_ERROR "PLENARA_WEB_ASSETS must name the host's plenara-web-assets; scripts/build-web.sh builds it")
endif()
add_custom_command(OUTPUT "${PLENARA_WEB_FONT}"
  COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-font.sh" "${PLENARA_WEB_ASSETS}"
          "${PLENARA_HOST_FONT_DIR}/DejaVuSans-Bold.ttf" "${PLENARA_WEB_FONT}"
  DEPENDS "${PLENARA_WEB_ASSETS}" "${CMAKE_SOURCE_DIR}/scripts/web-font.sh"
  COMMENT "The interface's font, cut down to the characters it letters with")
set(_web_icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM _web_icons PREPEND "${PLENARA_WEB_OUTPUT_DIR}/icons/")
add_custom_command(OUTPUT "${PLENARA_WEB_OUTPUT_DIR}/manifest.webmanifest" ${_web_icons}
  COMMAND "${PLENARA_WEB_ASSETS}" --web-files "${PLENARA_WEB_OUTPUT_DIR}"
  DEPENDS "${PLENARA_WEB_ASSETS}"
  COMMENT "The web app manifest and its icons")
add_custom_target(plenara-web-files DEPENDS "${PLENARA_WEB_FONT}" "${PLENARA_WEB_OUTPUT_DIR}/manifest.webmanifest")
add_dependencies(plenara-web plenara-web-files)
# The service worker last, over the finished files (every build: a page or
# an icon changes without the code being linked again).
add_custom_target(plenara-web-offline ALL
  COMMAND "${CMAKE_COMMAND}" "-DDIR=${PLENARA_WEB_OUTPUT_DIR}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/app/web/sw.js"
          -P "${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake"
  DEPENDS plenara-web plenara-web-files
  COMMENT "sw.js over the build's files")

# The toolchain already runs Binaryen's optimiser at -Oz; a second pass over
# the linked module takes about 1% more off (measured: 316.5 -> 313.7 KB gzip).
find_program(PLENARA_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET plenara-web POST_BUILD
  COMMAND ${PLENARA_WASM_OPT} -${PLENARA_WEB_OPT} --enable-mutable-globals --enable-sign-ext
          "${PLENARA_WEB_OUTPUT_DIR}/plenara.wasm" -o "${PLENARA_WEB_OUTPUT_DIR}/plenara.wasm"
  COMMENT "wasm-opt -${PLENARA_WEB_OPT} plenara.wasm")
