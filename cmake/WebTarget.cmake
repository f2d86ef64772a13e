# The two DejaVu faces go into the .data package at the path the game looks for them, cut down to the
# glyphs the game can draw: its own texts (ASCII, the ellipsis and the quotes of General Punctuation)
# and what a player's name may hold in the Latin, Greek and Cyrillic scripts. Their hinting
# instructions go too (FreeType's auto-hinter does that work): a third of the download was fonts.
set(UPBOUNCE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(UPBOUNCE_FONT_UNICODES
    "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+2212,U+FFFD")
find_program(UPBOUNCE_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${UPBOUNCE_FONT_DIR}/${face})
    message(FATAL_ERROR "${UPBOUNCE_FONT_DIR}/${face} is missing (Debian package fonts-dejavu-core)")
  endif()
  set(cut ${CMAKE_BINARY_DIR}/fonts/${face})
  add_custom_command(OUTPUT ${cut}
    COMMAND ${UPBOUNCE_FONT_PYTHON} -m fontTools.subset ${UPBOUNCE_FONT_DIR}/${face}
            --unicodes=${UPBOUNCE_FONT_UNICODES} --layout-features=kern,liga,ccmp,locl,mark,mkmk --no-hinting
            --output-file=${cut}
    DEPENDS ${UPBOUNCE_FONT_DIR}/${face}
    COMMENT "Cutting ${face} down to the glyphs the game draws (Debian package python3-fonttools)")
  list(APPEND UPBOUNCE_WEB_FONTS ${cut})
  # SHELL: keeps CMake from merging the repeated --preload-file flags into one.
  list(APPEND UPBOUNCE_WEB_FILES "SHELL:--preload-file ${cut}@${UPBOUNCE_FONT_DIR}/${face}")
endforeach()
add_custom_target(upbounce-fonts DEPENDS ${UPBOUNCE_WEB_FONTS})

set(UPBOUNCE_WEB_JS_FUNCS ${CMAKE_BINARY_DIR}/generated/web-js-library-functions.json)
file(WRITE ${UPBOUNCE_WEB_JS_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(upbounce PROPERTIES SUFFIX ".js")
target_link_options(upbounce PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # SDL 2.26's audio and main-loop code call these, and this Emscripten does not pull them in itself.
  # (From a file: the build's shell would expand their dollar signs.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${UPBOUNCE_WEB_JS_FUNCS}
  -lidbfs.js
  # The page's automation hooks call the game's exported functions through ccall.
  -sEXPORTED_RUNTIME_METHODS=ccall
  ${UPBOUNCE_WEB_FILES})
set_property(TARGET upbounce APPEND PROPERTY LINK_DEPENDS ${UPBOUNCE_WEB_FONTS})
add_dependencies(upbounce upbounce-fonts)

# The page is the project's own: linking straight to .html trips this Emscripten's HTML minifier.
# Its icons are drawn by a script; the page, its service worker and the manifest are filled in with
# the build's sizes and version, and every file a player downloads gets .gz and .br copies for
# servers that send them compressed (see cmake/WebPackage.cmake).
set(UPBOUNCE_WEB_ICONS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png ${CMAKE_BINARY_DIR}/favicon.png)
add_custom_command(OUTPUT ${UPBOUNCE_WEB_ICONS}
  COMMAND ${UPBOUNCE_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/make_icons.py ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/make_icons.py
  COMMENT "Drawing the page's icons")
find_program(UPBOUNCE_BROTLI brotli)
set(UPBOUNCE_WEB_PAGE_SOURCES ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_SOURCE_DIR}/app/web/sw.js
    ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/package.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/app/web -DOUT=${CMAKE_BINARY_DIR}
          -DBROTLI=${UPBOUNCE_BROTLI} -P ${CMAKE_SOURCE_DIR}/cmake/WebPackage.cmake
  DEPENDS upbounce ${UPBOUNCE_WEB_PAGE_SOURCES} ${UPBOUNCE_WEB_ICONS} ${CMAKE_SOURCE_DIR}/cmake/WebPackage.cmake
  COMMENT "Filling in the page and compressing the download")
add_custom_target(upbounce-page ALL DEPENDS ${CMAKE_BINARY_DIR}/package.stamp)
