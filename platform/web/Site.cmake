# The served folder (site/): the page with its touch controls, manifest and service worker, the
# program, the artwork from the native generator, the fonts cut down to what the game draws, the
# help page and the listing of it all, with the compressed copies (.gz, .br) that hosts send in a
# file's place (tools/web/listing.py). Plain static files: copied to any static web host, they
# publish the game.
set(site ${GLUMPO_ASSET_DIR})
set(web ${CMAKE_SOURCE_DIR}/platform/web)

set(artwork glumpopics.jpg levelold.gif)
foreach(n RANGE 1 8)
  list(APPEND artwork level${n}.jpg)
endforeach()
foreach(size IN LISTS GLUMPO_ICON_SIZES)
  list(APPEND artwork glumpo-${size}.png)
endforeach()
list(TRANSFORM artwork PREPEND ${site}/)
add_custom_command(OUTPUT ${artwork}
  COMMAND glumpo-artgen ${site}
  DEPENDS ${GLUMPO_HOST_BUILD}/glumpo-artgen
  COMMENT "Drawing the artwork (native generator)"
  VERBATIM)

# The desktop's fonts (scripts/install-deps installs them), cut down to printable ASCII, which is
# all the labels draw. Their FontForge time stamps (FFTM) and bitmap tables (BDF) are named as
# dropped, which fontTools would do anyway, but with a warning for each.
glumpo_debian_file(GLUMPO_FONT_HEAVY FILE DejaVuSans-Bold.ttf /usr/share/fonts/truetype/dejavu
                   fonts-dejavu-core)
glumpo_debian_file(GLUMPO_FONT_TAHOMA FILE tahoma.ttf /usr/share/wine/fonts fonts-wine)
glumpo_debian_file(GLUMPO_FONT_SANS FILE DejaVuSans.ttf /usr/share/fonts/truetype/dejavu
                   fonts-dejavu-core)
set(font_sources
  heavy ${GLUMPO_FONT_HEAVY}
  tahoma ${GLUMPO_FONT_TAHOMA}
  sans ${GLUMPO_FONT_SANS})
set(fonts "")
while(font_sources)
  list(POP_FRONT font_sources name source)
  set(out ${site}/fonts/${name}.woff)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
    COMMAND ${GLUMPO_PYTHON} -m fontTools.subset ${source} --unicodes=U+0020-007E
            --drop-tables+=FFTM,BDF --flavor=woff --output-file=${out}
    DEPENDS ${source}
    COMMENT "Cutting down ${source}"
    VERBATIM)
  list(APPEND fonts ${out})
endwhile()

foreach(page index.html touch.js replays.js manifest.webmanifest)
  configure_file(${web}/page/${page} ${site}/${page} COPYONLY)
endforeach()
set_property(TARGET glumpo APPEND PROPERTY LINK_DEPENDS ${GLUMPO_WEB_PRE_JS} ${GLUMPO_WEB_CONTRACT_JS}
  ${web}/asyncify-remove.txt)

# The same page linked with Emscripten's assertions (site-checked/, for the tests only): there a
# function that ASYNCIFY left alone but that reaches a sleep, a wait or a read stops the page with
# "unreachable" at once, where the release page would resume it wrongly or by luck.
if(BUILD_TESTING)
  add_executable(glumpo-checked ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
  target_link_libraries(glumpo-checked PRIVATE glumpo_frontend glumpo_platform_web glumpo_recording)
  target_compile_definitions(glumpo-checked PRIVATE GLUMPO_VERSION="${PROJECT_VERSION}")
  # With the functions' names, so that the error says which function it was.
  target_link_options(glumpo-checked PRIVATE -sASSERTIONS=1 --profiling-funcs)
  set_target_properties(glumpo-checked PROPERTIES OUTPUT_NAME glumpo
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checked)
  set_property(TARGET glumpo-checked APPEND PROPERTY LINK_DEPENDS ${GLUMPO_WEB_PRE_JS} ${GLUMPO_WEB_CONTRACT_JS}
    ${web}/asyncify-remove.txt)
  set(checked_site ${CMAKE_BINARY_DIR}/site-checked)
  add_custom_command(OUTPUT ${checked_site}/files.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${checked_site}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${site} ${checked_site}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:glumpo-checked>/glumpo.js
            $<TARGET_FILE_DIR:glumpo-checked>/glumpo.wasm ${checked_site}
    COMMAND ${GLUMPO_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/listing.py ${checked_site}
            --worker ${web}/page/sw.js.in
    DEPENDS ${site}/files.json glumpo-checked
    COMMENT "The served folder with the assertion build"
    VERBATIM)
  add_custom_target(glumpo_site_checked ALL DEPENDS ${checked_site}/files.json)
  add_dependencies(glumpo_site_checked glumpo_site)
endif()

# The order the page fetches the game's files in, by the names the game reads them by: what the
# game reads before its attract screen is complete (the sprite sheet, the window's icon in the
# sizes frontend/Window.cpp reads), then the first level's maze in either look, then the other
# levels. The other icons (24, 192, 512) are the menus' and the manifest's, which the game never
# reads.
set(maze_later "")
foreach(n RANGE 2 8)
  list(APPEND maze_later level${n}.jpg)
endforeach()
string(REPLACE ";" "," maze_later "${maze_later}")
set(fetch_stages --stage glumpopics.jpg,glumpo-16.png,glumpo-32.png,glumpo-48.png,glumpo-64.png,glumpo-128.png,glumpo-256.png
  --stage level1.jpg,levelold.gif
  --stage ${maze_later})
add_custom_command(OUTPUT ${site}/files.json ${site}/sw.js
  COMMAND ${GLUMPO_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/listing.py ${site} --worker ${web}/page/sw.js.in
          ${fetch_stages}
  DEPENDS ${artwork} ${fonts} glumpo ${site}/index.html ${site}/touch.js ${site}/replays.js ${site}/manifest.webmanifest
          ${site}/how-to-play.html ${CMAKE_SOURCE_DIR}/tools/web/listing.py ${web}/page/sw.js.in
  COMMENT "Listing the served folder"
  VERBATIM)
add_custom_target(glumpo_site ALL DEPENDS ${site}/files.json)
