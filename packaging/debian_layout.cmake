# Run by cpack on the staged files before it builds the Debian package: Debian keeps the
# commands of games in /usr/games, so the launcher moves there from /usr/bin. Both folders
# sit directly under /usr, so the launcher's relative way to the data and the program
# still holds. Then every folder gets Debian's 0755.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${usr}/bin/ukladanka")
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${usr}/bin/ukladanka" "${usr}/games/ukladanka")
  file(GLOB left_in_bin "${usr}/bin/*")
  if(NOT left_in_bin)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
endif()

# The package takes each folder's mode as the staged tree has it, and cpack makes usr/ (and the
# lines above games/) with the packager's umask: under 077 they would be drwx------.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS staged)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endif()
endforeach()
