# Link settings of the browser build (included from CMakeLists.txt when building with Emscripten).

# The two DejaVu faces go into the .data package at the path the game looks for them.
set(UPBOUNCE_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${UPBOUNCE_FONT_DIR}/${face})
    message(FATAL_ERROR "${UPBOUNCE_FONT_DIR}/${face} is missing (Debian package fonts-dejavu-core)")
  endif()
  # SHELL: keeps CMake from merging the repeated --preload-file flags into one.
  list(APPEND UPBOUNCE_WEB_FILES "SHELL:--preload-file ${UPBOUNCE_FONT_DIR}/${face}@${UPBOUNCE_FONT_DIR}/${face}")
endforeach()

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
set_property(TARGET upbounce APPEND PROPERTY LINK_DEPENDS
  ${UPBOUNCE_FONT_DIR}/DejaVuSans.ttf ${UPBOUNCE_FONT_DIR}/DejaVuSans-Bold.ttf)

# The page is the project's own: linking straight to .html trips this Emscripten's HTML minifier.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/app/web/index.html
  COMMENT "Copying the page")
add_custom_target(upbounce-page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
