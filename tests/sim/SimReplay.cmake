# Whole-program checks of recording and replaying with lanecat-sim. The golden recording guards
# determinism across changes: when a rule of the game changes on purpose, the replay names the
# first second that differs and the command that records it again (run it from the repository
# root; say in the commit which rule changed the run). Run by ctest as:
#   cmake -DSIM=... -DWORK=... -DGOLDEN=... -P SimReplay.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/SimRun.cmake")

# The golden recording plays back as it was recorded.
run_sim(0 --replay "${GOLDEN}")
expect_text("as recorded")

# A run the autopilot plays to its death, recorded and replayed: the same state to the bit.
run_sim(0 --frames 1800 --seed 3 --scene Play --autopilot --record "${WORK}/run.json")
string(REGEX MATCH "state hash [0-9a-f]+" recorded "${last}")
run_sim(0 --replay "${WORK}/run.json")
expect_text("as recorded")
expect_text("${recorded}")

# A first game (its tutorial paged through), its death, and the death screen's replay of it:
# the run plays twice, and the whole session plays back to the bit.
file(WRITE "${WORK}/watch.json" "[
  {\"at\": 0.5, \"press\": \"Confirm\"}, {\"at\": 0.55, \"release\": \"Confirm\"},
  {\"at\": 1.0, \"press\": \"Confirm\"}, {\"at\": 1.05, \"release\": \"Confirm\"},
  {\"at\": 1.5, \"press\": \"Confirm\"}, {\"at\": 1.55, \"release\": \"Confirm\"},
  {\"at\": 2.0, \"press\": \"Confirm\"}, {\"at\": 2.05, \"release\": \"Confirm\"},
  {\"at\": 2.5, \"press\": \"Confirm\"}, {\"at\": 2.55, \"release\": \"Confirm\"},
  {\"at\": 3.0, \"press\": \"Confirm\"}, {\"at\": 3.05, \"release\": \"Confirm\"},
  {\"at\": 3.5, \"stick\": [0, 1]}, {\"at\": 9, \"stick\": [0, 0]},
  {\"at\": 12, \"press\": \"Replay\"}, {\"at\": 12.05, \"release\": \"Replay\"}]")
run_sim(0 --frames 1500 --seed 1 --scene Play --input "${WORK}/watch.json"
        --trace "${WORK}/watch.jsonl" --record "${WORK}/watch-run.json")
string(REGEX MATCH "state hash [0-9a-f]+" recorded "${last}")
file(STRINGS "${WORK}/watch.jsonl" deaths REGEX "\"death\"")
list(LENGTH deaths count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the run and its replay to die once each, saw ${count} deaths")
endif()
run_sim(0 --replay "${WORK}/watch-run.json")
expect_text("as recorded")
expect_text("${recorded}")

# Other input from the same start: the replay stops at the first second that differs.
file(READ "${WORK}/run.json" text)
string(REPLACE "\"stick\",0.0,1.0]" "\"stick\",0.0,-1.0]" changed "${text}")
if(changed STREQUAL text)
  message(FATAL_ERROR "the autopilot never walked forward in the recording")
endif()
file(WRITE "${WORK}/changed.json" "${changed}")
run_sim(1 --replay "${WORK}/changed.json")
expect_text("differs from the recording at frame")
expect_text("to record it again: lanecat-sim --frames 1800")

# A file that is not a recording, or a recording cut short, is refused with a reason.
file(WRITE "${WORK}/not.json" "{\"lanecat\": \"save\"}")
run_sim(2 --replay "${WORK}/not.json")
expect_text("not a lanecat recording")
string(REPLACE "\"frames\":" "\"frames\":1" longer "${text}")
file(WRITE "${WORK}/longer.json" "${longer}")
run_sim(2 --replay "${WORK}/longer.json")
expect_text("do not cover the frames")
run_sim(2 --replay "${WORK}/run.json" --autopilot)
