# Shared by the whole-program checks: run_sim(CODE ARGS...) runs the simulator and fails
# unless it exits with CODE, keeping its output in `last`; expect_text(TEXT) looks for TEXT there.
function(run_sim code)
  execute_process(COMMAND "${SIM}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL ${code})
    message(FATAL_ERROR "expected exit ${code}, got ${rc} from: ${ARGN}\n${out}\n${err}")
  endif()
  set(last "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_text text)
  string(FIND "${last}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected \"${text}\" in:\n${last}")
  endif()
endfunction()
