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
# forbidden folders, naming the file and the include. An include names a folder in any form it
# can be written in: quoted or in angle brackets, by the folder's last name from its library's
# root (src/ui/windows/plan's files as "plan/..."), from a root above it ("windows/plan/...",
# "ui/windows/plan/...", "src/ui/windows/plan/..."), or relative, through "..", from wherever the
# file lies ("../hub/...").
function(velquin_check_includes)
  cmake_parse_arguments(ARG "" "WHY" "FORBIDS" ${ARGN})
  if(NOT ARG_FORBIDS)
    return()
  endif()
  # Every way of writing each forbidden folder: src/ui/windows/plan as plan, windows/plan,
  # ui/windows/plan and src/ui/windows/plan.
  set(forms)
  foreach(dir ${ARG_FORBIDS})
    string(REPLACE "/" ";" parts "src/${dir}")
    list(LENGTH parts count)
    math(EXPR last "${count} - 1")
    foreach(first RANGE ${last})
      list(SUBLIST parts ${first} -1 tail)
      list(JOIN tail "/" form)
      list(APPEND forms ${form})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES forms)
  list(JOIN forms "|" forbidden)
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
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
      # "kit/../hub/x.h" is "hub/x.h"; the ".." that climb out of the file's folder, and "./",
      # are dropped, so that what is left names the folder from some root.
      cmake_path(NORMAL_PATH path)
      string(REGEX REPLACE "^(\\.\\./|\\./)+" "" path "${path}")
      if(path MATCHES "^(${forbidden})/")
        file(RELATIVE_PATH name ${VELQUIN_RULES_ROOT} ${file})
        string(STRIP "${line}" line)
        message(FATAL_ERROR "${name}: ${line}: ${ARG_WHY}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Every rule, for the tree at root.
function(velquin_check_include_rules root)
  set(VELQUIN_RULES_ROOT ${root})
  set(ui_dirs ui/kit ui/hub ui/app ${VELQUIN_WINDOW_DIRS})
  # The libraries' order: the model includes neither storage nor the user interface, and
  # storage includes no file of the user interface.
  velquin_check_includes(${VELQUIN_MODEL_DIRS} FORBIDS storage ${ui_dirs}
    WHY "the model (src/model) includes no file of storage or of the user interface")
  velquin_check_includes(storage FORBIDS ${ui_dirs}
    WHY "src/storage includes no file of the user interface (src/ui)")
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
