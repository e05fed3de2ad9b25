# Run by make install before anything is installed: records the folders of the install that do
# not exist yet (VELQUIN_INSTALL_SUBFOLDERS under the prefix, with the folders above them up to
# the prefix itself), so that the uninstall removes them again once they are empty and leaves
# every folder that was there before. An install over an earlier one keeps the earlier record.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(made "")
if(EXISTS "${VELQUIN_INSTALL_FOLDERS_RECORD}")
  file(STRINGS "${VELQUIN_INSTALL_FOLDERS_RECORD}" made)
endif()
foreach(sub IN LISTS VELQUIN_INSTALL_SUBFOLDERS)
  set(folder "${root}/${sub}")
  while(NOT EXISTS "${folder}")
    list(APPEND made "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
if(NOT EXISTS "${root}")
  list(APPEND made "${root}")
endif()
list(REMOVE_DUPLICATES made)
list(JOIN made "\n" text)
file(WRITE "${VELQUIN_INSTALL_FOLDERS_RECORD}" "${text}\n")
