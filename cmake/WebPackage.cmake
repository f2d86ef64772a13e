# Finishes the browser build in OUT (run with cmake -P after the game is linked):
# - index.html gets the sizes of the files it downloads, so its loading bar measures what the game
#   unpacks, whatever encoding a server sends;
# - sw.js gets the build's version, so a new build replaces the cached one (a service worker is
#   updated only when its own bytes change);
# - every file a player downloads gets a .gz copy and, when BROTLI names the program, a .br copy.
# Usage: cmake -DSOURCE=app/web -DOUT=build/web [-DBROTLI=/usr/bin/brotli] -P WebPackage.cmake

set(game_files upbounce.js upbounce.wasm upbounce.data)
set(version_input "")
foreach(name ${game_files})
  file(SIZE ${OUT}/${name} size_${name})
  file(SHA256 ${OUT}/${name} hash)
  string(APPEND version_input "${name} ${hash}\n")
endforeach()
foreach(name index.html sw.js manifest.webmanifest)
  file(SHA256 ${SOURCE}/${name} hash)
  string(APPEND version_input "${name} ${hash}\n")
endforeach()
foreach(name icon-192.png icon-512.png favicon.png)
  file(SHA256 ${OUT}/${name} hash)
  string(APPEND version_input "${name} ${hash}\n")
endforeach()
string(SHA256 version "${version_input}")
string(SUBSTRING "${version}" 0 16 version)

set(sizes "{\"upbounce.js\": ${size_upbounce.js}, \"upbounce.wasm\": ${size_upbounce.wasm}, \"upbounce.data\": ${size_upbounce.data}}")
file(READ ${SOURCE}/index.html page)
string(REPLACE "@UPBOUNCE_SIZES@" "${sizes}" page "${page}")
string(REPLACE "@UPBOUNCE_VERSION@" "${version}" page "${page}")
file(WRITE ${OUT}/index.html "${page}")
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@UPBOUNCE_VERSION@" "${version}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
configure_file(${SOURCE}/manifest.webmanifest ${OUT}/manifest.webmanifest COPYONLY)

foreach(name index.html sw.js manifest.webmanifest ${game_files})
  execute_process(COMMAND gzip -9 -n -k -f ${OUT}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${OUT}/${name}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${OUT}/${name} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${OUT}/${name}")
    endif()
  else()
    file(REMOVE ${OUT}/${name}.br)  # an older build's copy would not match this one
  endif()
endforeach()
file(WRITE ${OUT}/package.stamp "${version}\n")
