# Installing the game where a desktop finds it, and the Debian package built from that.
#
#   games/glumpo         the program
#   share/games/glumpo/  everything it reads: artwork, window icon, help page (found from the
#                        program's own place, so any prefix works)
#   share/applications/  share/metainfo/  share/icons/hicolor/  share/man/man6/  share/doc/glumpo/
#
# `cmake --install build --prefix <folder>` lays the tree out; `make package` builds the .deb.

set(GLUMPO_LICENSE "MIT" CACHE STRING "SPDX identifier of the game's licence, for the metadata")
set(GLUMPO_RELEASE_DATE "2026-12-24")
# The desktop entry's, the metadata's and the window class's one id (platform/sdl sets the class).
set(GLUMPO_APP_ID org.glumpo.glumpo)
set(glumpo_data_dir share/games/glumpo)
set(glumpo_staging ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS glumpo RUNTIME DESTINATION games)
# A stripped program also loses the compilers' .comment notes, as dh_strip does it.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/glumpo\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${GLUMPO_ASSET_DIR}/how-to-play.html DESTINATION ${glumpo_data_dir})
if(TARGET glumpo_artwork)
  set(glumpo_artwork glumpopics.jpg levelold.gif)
  foreach(n RANGE 1 8)
    list(APPEND glumpo_artwork level${n}.jpg)
  endforeach()
  foreach(size IN LISTS GLUMPO_ICON_SIZES)
    list(APPEND glumpo_artwork glumpo-${size}.png)
  endforeach()
  list(TRANSFORM glumpo_artwork PREPEND ${GLUMPO_ASSET_DIR}/)
  install(FILES ${glumpo_artwork} DESTINATION ${glumpo_data_dir})
  foreach(size IN LISTS GLUMPO_ICON_SIZES)
    install(FILES ${GLUMPO_ASSET_DIR}/glumpo-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME glumpo.png)
  endforeach()
endif()

file(MAKE_DIRECTORY ${glumpo_staging})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${GLUMPO_APP_ID}.desktop DESTINATION share/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${GLUMPO_APP_ID}.metainfo.xml.in
  ${glumpo_staging}/${GLUMPO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${glumpo_staging}/${GLUMPO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Man pages go compressed, without a time stamp in the gzip header, so builds compare equal.
configure_file(${CMAKE_CURRENT_LIST_DIR}/glumpo.6 ${glumpo_staging}/glumpo.6 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${glumpo_staging}/glumpo.6.gz
  COMMAND ${GZIP_PROGRAM} -9nf -k ${glumpo_staging}/glumpo.6
  DEPENDS ${glumpo_staging}/glumpo.6
  COMMENT "Compressing the man page"
  VERBATIM)
add_custom_target(glumpo_manpage ALL DEPENDS ${glumpo_staging}/glumpo.6.gz)
install(FILES ${glumpo_staging}/glumpo.6.gz DESTINATION share/man/man6)

# The changelog, compressed the same way.
add_custom_command(OUTPUT ${glumpo_staging}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${glumpo_staging}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(glumpo_changelog ALL DEPENDS ${glumpo_staging}/changelog.gz)
install(FILES ${glumpo_staging}/changelog.gz DESTINATION share/doc/glumpo)

if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/glumpo RENAME copyright)
endif()

# The Debian package: dpkg-shlibdeps (from dpkg-dev) works out the libraries; the fonts are files
# the game looks for (then asks fontconfig for by name), so no library dependency brings them in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glumpo)
set(CPACK_PACKAGE_VENDOR "The Glumpo team")
set(CPACK_PACKAGE_CONTACT "The Glumpo team <glumpo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade maze game with dots, power pills and four ghosts")
# Control files want the long description in lines of under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Steer the muncher through a fixed maze, eat every dot and power pill, and keep"
  "away from the four ghosts, which can be eaten in turn for a while after a"
  "power pill. Around the maze sits the front of a coin-operated cabinet:"
  "credits, one- or two-player start, three speeds and two looks. Plays with the"
  "keyboard or a game controller, in a window or full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the program opens itself when it first needs them (the codecs, fontconfig), which
# dpkg-shlibdeps cannot see: the packages that hold them here.
set(glumpo_opened_packages "")
foreach(library IN LISTS GLUMPO_OPENED_LIBRARIES)
  get_filename_component(file ${library} REALPATH)
  execute_process(COMMAND dpkg-query --search ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:,]+)")
    list(APPEND glumpo_opened_packages ${CMAKE_MATCH_1})
  endif()
endforeach()
list(JOIN glumpo_opened_packages ", " glumpo_opened_packages)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core ${glumpo_opened_packages})
# Wine's Tahoma is the closest to the key help's face; xdg-open opens the help page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, xdg-utils")
set(CPACK_STRIP_FILES ON)
# Folders 0755 whatever the builder's umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/FolderModes.cmake)
include(CPack)
