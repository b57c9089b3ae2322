# Runs the layer check over a small tree with an include of every form that reaches a layer its own
# may not use (or leaves the layers), and fails unless exactly those are refused: layers above,
# and the evaluator from anywhere but the commands.
set(expected
  "commands/command.cpp: #include \"app/window.h\" reaches the layer app, which commands may not use"
  "commands/command.cpp: #include <app/window.h> reaches the layer app, which commands may not use"
  "commands/command.cpp: #include \"../app/window.h\" reaches the layer app, which commands may not use"
  "commands/command.cpp: #include \"./../app/window.h\" reaches the layer app, which commands may not use"
  "commands/command.cpp: #  include   \"../tests/helper.h\" reaches tests/helper.h, outside the layers"
  "evaluator/evaluator.h: #include \"platform/control.h\" reaches the layer platform, which evaluator may not use"
  "platform/control.h: #include \"evaluator/evaluator.h\" reaches the layer evaluator, which platform may not use")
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
