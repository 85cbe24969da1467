# Run at install time, by cmake --install and by cpack, before any file of the game: makes
# each folder of ukladanka_folders under the prefix (and DESTDIR), with every folder above it
# that is not there yet, and gives each one it makes CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
# whatever the umask. Folders that are there already keep their modes: they are the system's
# or the user's, not the game's.
foreach(folder IN LISTS ukladanka_folders)
  set(missing "")
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
  while(NOT path STREQUAL "" AND NOT IS_DIRECTORY "${path}")
    list(PREPEND missing "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  # Top down, one level at a time: file(MAKE_DIRECTORY) would make the levels below with the
  # umask's modes too.
  foreach(path IN LISTS missing)
    file(MAKE_DIRECTORY "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endforeach()
endforeach()
