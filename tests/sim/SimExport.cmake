# Whole-program checks of the daily challenge and of writing a kept best run as a recording:
# --daily plays one day's course (and a recording of it replays that day), a kept run written
# with --export-best plays back with --replay to the bit, and a recording whose content hash is
# another says so. Run by ctest as:
#   cmake -DSIM=... -DWORK=... -P SimExport.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

include("${CMAKE_CURRENT_LIST_DIR}/SimRun.cmake")

# A day that does not exist, and --daily beside --scene, are refused.
run_sim(2 --frames 10 --daily 2027-02-30)
expect_text("--daily needs a date (YYYY-MM-DD)")
run_sim(2 --frames 10 --daily 2027-01-04 --scene Play)
expect_text("--daily and --scene do not go together")

# The same day's course twice: the same run; a recording of it replays that day.
run_sim(0 --frames 3000 --daily 2027-01-04 --autopilot --record "${WORK}/daily.json")
string(REGEX MATCH "\"score\":[0-9.]+" first "${last}")
run_sim(0 --frames 3000 --daily 2027-01-04 --autopilot)
expect_text("${first}")
run_sim(0 --replay "${WORK}/daily.json")
expect_text("as recorded")

# Two runs kept in one data folder, a daily one and a normal one, each written as a recording
# that plays back as recorded.
# (Frames enough for the autopilot to reach its death: only ended runs are kept.)
run_sim(0 --frames 40000 --daily 2027-01-04 --autopilot --data-dir "${WORK}/data")
run_sim(0 --frames 40000 --seed 3 --scene Play --autopilot --data-dir "${WORK}/data")
foreach(place 1 2)
  run_sim(0 --export-best ${place} --data-dir "${WORK}/data" --record "${WORK}/best${place}.json")
  expect_text("recorded ${WORK}/best${place}.json")
  run_sim(0 --replay "${WORK}/best${place}.json")
  expect_text("as recorded")
endforeach()
run_sim(1 --export-best 3 --data-dir "${WORK}/data" --record "${WORK}/best3.json")
expect_text("2 runs are kept")
run_sim(2 --export-best 1 --data-dir "${WORK}/data")
expect_text("--export-best needs --record FILE")

# A recording made with other content says so.
file(READ "${WORK}/best1.json" text)
string(REGEX REPLACE "\"content\":\"[0-9a-f]+\"" "\"content\":\"0123456789abcdef\"" text "${text}")
file(WRITE "${WORK}/other.json" "${text}")
run_sim(0 --replay "${WORK}/other.json")
expect_text("recorded with other content: 0123456789abcdef")
