# The served folder (site/): the page with its touch controls, manifest and service worker, the
# program, the artwork from the native generator, the fonts cut down to what the game draws, the
# help page and the listing of it all. Plain static
# files: copied to any static web host, they publish the game.
set(site ${GLUMPO_ASSET_DIR})
set(web ${CMAKE_SOURCE_DIR}/platform/web)

set(artwork glumpopics.jpg levelold.gif
  glumpo-16.png glumpo-32.png glumpo-48.png glumpo-64.png glumpo-128.png glumpo-256.png)
foreach(n RANGE 1 8)
  list(APPEND artwork level${n}.jpg)
endforeach()
list(TRANSFORM artwork PREPEND ${site}/)
add_custom_command(OUTPUT ${artwork}
  COMMAND glumpo-artgen ${site}
  DEPENDS ${GLUMPO_HOST_BUILD}/glumpo-artgen
  COMMENT "Drawing the artwork (native generator)"
  VERBATIM)

# The desktop's fonts (scripts/install-deps installs them), cut down to printable ASCII, which is
# all the labels draw.
set(font_sources
  heavy /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  tahoma /usr/share/wine/fonts/tahoma.ttf
  sans /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(fonts "")
while(font_sources)
  list(POP_FRONT font_sources name source)
  set(out ${site}/fonts/${name}.woff)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
    COMMAND ${GLUMPO_PYTHON} -m fontTools.subset ${source} --unicodes=U+0020-007E
            --flavor=woff --output-file=${out}
    DEPENDS ${source}
    COMMENT "Cutting down ${source}"
    VERBATIM)
  list(APPEND fonts ${out})
endwhile()

foreach(page index.html touch.js manifest.webmanifest)
  configure_file(${web}/page/${page} ${site}/${page} COPYONLY)
endforeach()
# ASYNCIFY instruments every function that might reach a sleep; asyncify-remove.txt names the
# game's and the backend's functions that never do although it cannot tell (they call through
# pointers), so that the frame's work runs uninstrumented.
target_link_options(glumpo PRIVATE -sASYNCIFY_REMOVE=@${web}/asyncify-remove.txt)
set_property(TARGET glumpo APPEND PROPERTY LINK_DEPENDS ${GLUMPO_WEB_PRE_JS}
  ${web}/asyncify-remove.txt)

add_custom_command(OUTPUT ${site}/files.json ${site}/sw.js
  COMMAND ${GLUMPO_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/listing.py ${site} --worker ${web}/page/sw.js.in
  DEPENDS ${artwork} ${fonts} glumpo ${site}/index.html ${site}/touch.js ${site}/manifest.webmanifest
          ${site}/how-to-play.html ${CMAKE_SOURCE_DIR}/tools/web/listing.py ${web}/page/sw.js.in
  COMMENT "Listing the served folder"
  VERBATIM)
add_custom_target(glumpo_site ALL DEPENDS ${site}/files.json)
