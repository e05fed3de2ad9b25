# The include rules of cmake/IncludeRules.cmake, run on small trees of one file each: a file that
# breaks a rule fails the check with its name and its include, and a file that keeps to the rules
# passes. Run by ctest (include_rules) with the build's own folder lists:
#   cmake -DRULES=<IncludeRules.cmake> -DWORK=<scratch folder> -DVELQUIN_MODEL_DIRS=model/a,model/b
#     -DVELQUIN_WINDOW_DIRS=ui/windows/c,ui/windows/d -P IncludeRulesTest.cmake

# Each case: the folder the file lies in, what it includes (quoted unless written in angle
# brackets), and whether the rules refuse it.
set(cases
  "ui/kit|hub/WindowRegistry.h|refused"
  "ui/kit|app/App.h|refused"
  "ui/kit|plan/VelquinWndw.h|refused"
  "ui/hub|plan/VelquinWndw.h|refused"
  "ui/hub|app/App.h|refused"
  "ui/windows/plan|app/App.h|refused"
  "ui/windows/menus|app/LaunchWndw.h|refused"
  "ui/windows/database|app/UserGuides.h|refused"
  "ui/windows/patient|app/App.h|refused"
  "ui/windows/preview/sub|app/HelpWndw.h|refused"
  "model/engine|schedule/Calendar.h|refused"
  # The same breaks written from a root above the folder, from src, relative or in angle
  # brackets.
  "ui/kit|windows/plan/VelquinWndw.h|refused"
  "ui/kit|ui/hub/WindowRegistry.h|refused"
  "ui/kit|../hub/WindowRegistry.h|refused"
  "ui/kit|../windows/plan/VelquinWndw.h|refused"
  "ui/kit|kit/../hub/WindowRegistry.h|refused"
  "ui/kit|<hub/WindowRegistry.h>|refused"
  "ui/hub|src/ui/windows/esc/ESCWndw.h|refused"
  "ui/windows/plan|../../app/App.h|refused"
  "model/engine|model/schedule/Calendar.h|refused"
  "model/engine|../schedule/Calendar.h|refused"
  # Storage and the model reach no room above them.
  "storage|app/App.h|refused"
  "storage|ui/hub/AppWindow.h|refused"
  "storage|hub/AppWindow.h|refused"
  "storage|../ui/kit/FieldInput.h|refused"
  "model/state|storage/PlanFiles.h|refused"
  "model/base|src/storage/PlanFiles.h|refused"
  "model/engine|kit/ModelValues.h|refused"
  "model/settings|ui/windows/prefs/VelquinPrefsWndw1.h|refused"
  "ui/app|plan/VelquinWndw.h|accepted"
  "ui/app|hub/WindowRegistry.h|accepted"
  "ui/windows/plan|hub/PlanChanges.h|accepted"
  "ui/windows/plan|kit/ShellServices.h|accepted"
  "ui/windows/plan|../preview/PrintDriver.h|accepted"
  "ui/hub|kit/ShellServices.h|accepted"
  "ui/kit|<QtWidgets/QWidget>|accepted"
  "model/schedule|engine/Bed.h|accepted"
  "model/schedule|../engine/Bed.h|accepted"
  "storage|state/Globals.h|accepted"
  "storage|storage/PlanFiles.h|accepted")

set(failures 0)
set(index 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 folder)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  if(NOT included MATCHES "^<")
    set(included "\"${included}\"")
  endif()
  math(EXPR index "${index} + 1")
  set(tree ${WORK}/case${index})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/${folder}/Sample.cpp "// a sample\n  #include ${included}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DVELQUIN_RULES_ROOT=${tree} -DVELQUIN_MODEL_DIRS=${VELQUIN_MODEL_DIRS}
      -DVELQUIN_WINDOW_DIRS=${VELQUIN_WINDOW_DIRS} -P ${RULES}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(what "src/${folder}/Sample.cpp including ${included}")
  if(expected STREQUAL "refused")
    # The message is wrapped at blanks: the file and the include are looked for one by one.
    string(FIND "${output}" "src/${folder}/Sample.cpp:" namedFile)
    string(FIND "${output}" "${included}:" namedInclude)
    if(result EQUAL 0)
      message(SEND_ERROR "${what} was accepted")
      math(EXPR failures "${failures} + 1")
    elseif(namedFile EQUAL -1 OR namedInclude EQUAL -1)
      message(SEND_ERROR "${what} was refused without naming the file and the include:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "${what} was refused:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include rule case(s) failed")
endif()
message(STATUS "${index} include rule cases")
