# Whole-program checks of lanecat-sim: its command line and, through a real boot, how the save
# file is treated. Run by ctest as: cmake -DSIM=... -DWORK=... -P SimCli.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_exit code)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${code})
    message(FATAL_ERROR "expected exit ${code}, got ${rc} from: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

# Bad arguments: a one-line reason plus the usage, exit 2.
expect_exit(2 "${SIM}")
expect_exit(2 "${SIM}" --frames)
expect_exit(2 "${SIM}" --frames -3)
expect_exit(2 "${SIM}" --frames 10 --what)
string(FIND "${last_err}" "usage: lanecat-sim" at)
if(at LESS 0)
  message(FATAL_ERROR "no usage line in: ${last_err}")
endif()
file(WRITE "${WORK}/bad-input.json" "[{\"stick\": [0, 1]}]")
expect_exit(2 "${SIM}" --frames 10 --input "${WORK}/bad-input.json")
expect_exit(2 "${SIM}" --frames 10 --input "${WORK}/does-not-exist.json")

# A run with a trace writes one JSON object per frame.
expect_exit(0 "${SIM}" --frames 5 --data-dir "${WORK}/d0" --trace "${WORK}/t0.jsonl")
file(STRINGS "${WORK}/t0.jsonl" lines)
list(LENGTH lines n)
if(NOT n EQUAL 5)
  message(FATAL_ERROR "expected 5 trace lines, got ${n}")
endif()

# The same seed and input replay the same run, frame for frame.
file(WRITE "${WORK}/walk.json" "[{\"at\": 0.2, \"stick\": [0, 1]}, {\"at\": 1, \"press\": \"Run\"}, {\"at\": 2, \"release\": \"Run\"}]")
foreach(i 1 2)
  expect_exit(0 "${SIM}" --frames 240 --seed 9 --data-dir "${WORK}/det${i}" --input "${WORK}/walk.json"
              --trace "${WORK}/det${i}.jsonl")
endforeach()
file(READ "${WORK}/det1.jsonl" a)
file(READ "${WORK}/det2.jsonl" b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs with the same seed and input differ")
endif()
