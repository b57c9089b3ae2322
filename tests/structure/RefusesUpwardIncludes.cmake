# Runs the layer check over a small tree with an include of every form that climbs the layers
# (or leaves them), and fails unless exactly those are refused.
set(expected
  "commands/command.cpp: #include \"app/window.h\" reaches the layer app above commands"
  "commands/command.cpp: #include <app/window.h> reaches the layer app above commands"
  "commands/command.cpp: #include \"../app/window.h\" reaches the layer app above commands"
  "commands/command.cpp: #include \"./../app/window.h\" reaches the layer app above commands"
  "commands/command.cpp: #  include   \"../tests/helper.h\" reaches tests/helper.h, outside the layers"
  "evaluator/evaluator.h: #include \"platform/control.h\" reaches the layer platform above evaluator")
set(reported "")
foreach(layer engines evaluator platform printing commands tools app)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DLAYER=${layer} -P ${CHECK}
                  RESULT_VARIABLE failed ERROR_VARIABLE output)
  string(REGEX MATCHALL "[a-z/]+\\.(h|cpp): [^\n]*" lines "${output}")
  list(APPEND reported ${lines})
endforeach()
list(SORT expected)
list(SORT reported)
if(NOT reported STREQUAL expected)
  list(JOIN reported "\n  " got)
  message(FATAL_ERROR "The layer check refused:\n  ${got}")
endif()
