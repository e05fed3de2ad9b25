# The include rules of the source folders, checked at configure time: configuring fails on the
# first file that breaks one, naming the file and the include.
#
# Included by the top CMakeLists.txt, which calls velquin_check_include_rules(${CMAKE_SOURCE_DIR})
# once VELQUIN_MODEL_DIRS and VELQUIN_WINDOW_DIRS are set. Run as a script it checks another tree
# (the include rules test builds small ones):
#   cmake -DVELQUIN_RULES_ROOT=<tree> -DVELQUIN_MODEL_DIRS=model/a,model/b
#     -DVELQUIN_WINDOW_DIRS=ui/windows/c,ui/windows/d
#     -P IncludeRules.cmake

# velquin_check_includes(FOLDER... FORBIDS FOLDER... WHY TEXT): configuring fails when a source or
# header under one of the first folders of ${VELQUIN_RULES_ROOT}/src includes a file of one of the
# forbidden folders, naming the file and the include. A folder is included by its last name from
# its library's root (src/ui/windows/plan's files as "plan/...", src/model/engine's as "engine/...").
function(velquin_check_includes)
  cmake_parse_arguments(ARG "" "WHY" "FORBIDS" ${ARGN})
  if(NOT ARG_FORBIDS)
    return()
  endif()
  set(names)
  foreach(dir ${ARG_FORBIDS})
    get_filename_component(name ${dir} NAME)
    list(APPEND names ${name})
  endforeach()
  list(JOIN names "|" forbidden)
  set(globs)
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    list(APPEND globs ${VELQUIN_RULES_ROOT}/src/${dir}/*.cpp ${VELQUIN_RULES_ROOT}/src/${dir}/*.h)
  endforeach()
  # A new or moved file configures again (not in script mode, which has no build to redo).
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files ${globs})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${globs})
  endif()
  foreach(file ${files})
    file(STRINGS ${file} includes
      REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden})/")
    foreach(line ${includes})
      file(RELATIVE_PATH name ${VELQUIN_RULES_ROOT} ${file})
      string(STRIP "${line}" line)
      message(FATAL_ERROR "${name}: ${line}: ${ARG_WHY}")
    endforeach()
  endforeach()
endfunction()

# Every rule, for the tree at root.
function(velquin_check_include_rules root)
  set(VELQUIN_RULES_ROOT ${root})
  # The user interface's rooms: the kit includes neither the hub, a window nor the shell; the hub
  # includes no window and no shell; a window includes no shell (what it needs of the
  # application reaches it through the hub or the kit's ShellServices).
  velquin_check_includes(ui/kit FORBIDS ui/hub ui/app ${VELQUIN_WINDOW_DIRS}
    WHY "src/ui/kit, what every window is built from, includes no window, no hub and no shell file")
  velquin_check_includes(ui/hub FORBIDS ui/app ${VELQUIN_WINDOW_DIRS}
    WHY "src/ui/hub, the change hub and the window registry, includes no window and no shell file")
  velquin_check_includes(${VELQUIN_WINDOW_DIRS} FORBIDS ui/app
    WHY "a window includes no shell file (src/ui/app): it reaches the application through src/ui/hub or src/ui/kit")

  # The model's order: each folder of VELQUIN_MODEL_DIRS includes only from itself and the
  # folders listed before it.
  set(later ${VELQUIN_MODEL_DIRS})
  list(JOIN VELQUIN_MODEL_DIRS " < " order)
  foreach(dir ${VELQUIN_MODEL_DIRS})
    list(REMOVE_ITEM later ${dir})
    velquin_check_includes(${dir} FORBIDS ${later}
      WHY "src/${dir} may include only from itself and the model folders before it (${order})")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" VELQUIN_MODEL_DIRS "${VELQUIN_MODEL_DIRS}")
  string(REPLACE "," ";" VELQUIN_WINDOW_DIRS "${VELQUIN_WINDOW_DIRS}")
  velquin_check_include_rules(${VELQUIN_RULES_ROOT})
endif()
