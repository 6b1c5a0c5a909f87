# The Debian package of the converter, drummap-export_VERSION_ARCH.deb, made
# by CPack in a native Linux build tree (target `package`, build preset
# `deb`). It holds /usr/bin/drummap-export, its manual page made from
# --help by help2man, its bash completion, and the copyright and the
# changelog in /usr/share/doc/drummap-export. Its dependencies come from
# dpkg-shlibdeps. scripts/install-deps.sh installs the tools.

# Not from the sanitizer and fuzzing builds: their programs are for tests.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR DRUMMAP_SANITIZE OR DRUMMAP_FUZZ)
  return()
endif()
find_program(DRUMMAP_HELP2MAN help2man)
find_program(DRUMMAP_GZIP gzip)
if(NOT DRUMMAP_HELP2MAN OR NOT DRUMMAP_GZIP)
  message(STATUS "help2man or gzip not found (scripts/install-deps.sh installs them): no Debian package")
  return()
endif()

# The maintainer in the package's control file; Debian requires an address.
set(DRUMMAP_DEB_MAINTAINER "The Korvat DrumMap Export developers <drummap-export@users.noreply.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

set(deb_dir ${CMAKE_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_dir})

# The manual page: --help and --version through help2man, so that it lists
# every option the program has; the synopsis comes from the include file.
# Compressed without name or time stamp.
set(h2m ${CMAKE_SOURCE_DIR}/package/debian/drummap-export.h2m)
add_custom_command(OUTPUT ${deb_dir}/drummap-export.1.gz
  COMMAND ${DRUMMAP_HELP2MAN} --no-info --section=1 --include=${h2m}
          "--name=write and convert drum maps and note-name files"
          --output=${deb_dir}/drummap-export.1 $<TARGET_FILE:drummap-export>
  COMMAND ${DRUMMAP_GZIP} -9nf ${deb_dir}/drummap-export.1
  DEPENDS drummap-export ${h2m}
  COMMENT "Generating the manual page drummap-export.1"
  VERBATIM)
# The changelog of a native package, in Debian's form: made from
# CHANGELOG.md, one entry per released version.
add_custom_command(OUTPUT ${deb_dir}/changelog.gz
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/debian-changelog.sh ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          "${DRUMMAP_DEB_MAINTAINER}" > ${deb_dir}/changelog
  COMMAND ${DRUMMAP_GZIP} -9nf ${deb_dir}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/scripts/debian-changelog.sh
  VERBATIM)
add_custom_target(drummap-export-deb-files ALL DEPENDS ${deb_dir}/drummap-export.1.gz ${deb_dir}/changelog.gz)

# The package's files are the component "deb": nothing else the build tree
# installs (now or later) can slip into it.
install(TARGETS drummap-export RUNTIME DESTINATION bin COMPONENT deb)
install(FILES ${deb_dir}/drummap-export.1.gz DESTINATION share/man/man1 COMPONENT deb)
install(FILES ${CMAKE_SOURCE_DIR}/package/debian/drummap-export.bash-completion
  DESTINATION share/bash-completion/completions RENAME drummap-export COMPONENT deb)
install(FILES ${CMAKE_SOURCE_DIR}/package/debian/copyright ${deb_dir}/changelog.gz
  DESTINATION share/doc/drummap-export COMPONENT deb)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_PACKAGE_NAME drummap-export)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write and convert drum maps and note-name files")
# Every format written, as --help names them (tests/deb/deb_test.sh checks).
set(CPACK_PACKAGE_DESCRIPTION
"drummap-export writes XML drum maps and binary drum maps (.drm), MIDI name
documents (.midnam, read by Ardour), REAPER note names (.txt), Studio One
pitch lists (.pitchlist), Cakewalk instrument definitions (.ins), SFZ key
labels (.sfz), MuseScore drumsets (.drm) and a CSV or TSV table of note and
name (.csv) from a kit's pad names, one a line, or from such a table. It
also converts any of these files into the others, keeping the note names,
settings, colours and order wherever the target format can hold them, and
knows the kit pieces that the names play: it remaps one kit's map onto
another's and lays a map out, orders and colours it by piece.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DRUMMAP_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build tree's program carries debug information; Debian's packages
# carry none.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
