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

# Bad arguments: a one-line reason plus the usage, exit 2, for both programs (the game
# refuses them before it opens a window). --help prints the usage and exits 0.
function(expect_refused program usage)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "expected exit 2, got ${rc} from: ${ARGN}\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${err}")
  list(GET lines 0 first)
  list(GET lines 1 second)
  if(NOT first MATCHES "^${program}: " OR NOT second MATCHES "^${usage}")
    message(FATAL_ERROR "expected a reason then the usage from: ${ARGN}\n${err}")
  endif()
endfunction()
# A flag given twice, and a data folder that is a file, are refused too.
file(WRITE "${WORK}/a-file" "not a folder")
foreach(args
    "--frames;10;--frames;20" "--frames;10;--seed;1;--seed;2" "--frames;10;--invulnerable;--invulnerable"
    "--frames;10;--data-dir;${WORK}/a-file" "--frames;10;--data-dir;${WORK}/a-file/below"
    "" "--frames" "--frames;-3" "--frames;1e20" "--frames;12abc" "--frames;10;--what"
    "--frames;10;--seed;-1" "--frames;10;--seed;x" "--frames;10;--at;abc"
    "--frames;10;--screenshot;s.png" "--frames;10;--at;5" "--frames;10;--scene;Nope"
    "--frames;10;--scene" "--frames;10;--assets;${WORK}")
  expect_refused("lanecat-sim" "usage: lanecat-sim" "${SIM}" ${args})
endforeach()
foreach(args
    "--at;abc" "--at;-5" "--at" "--fixed-dt;-1" "--fixed-dt;0" "--screenshot;s.png"
    "--at;3" "--scene;Nope" "--seed;1.5" "--what" "--assets;${WORK}" "--size;12x"
    "--size;0x10" "--render-scale;0" "--render-scale;2" "--seed;1;--seed;2"
    "--portrait;--portrait" "--data-dir;${WORK}/a-file")
  expect_refused("lanecat" "usage: lanecat" "${GAME}" ${args})
endforeach()
foreach(program "${SIM}" "${GAME}")
  execute_process(COMMAND "${program}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: lanecat")
    message(FATAL_ERROR "${program} --help exited ${rc} with: ${out}")
  endif()
endforeach()

# Input scripts: a malformed script is refused with the action's index.
function(expect_script_refused text reason)
  file(WRITE "${WORK}/bad-input.json" "${text}")
  execute_process(COMMAND "${SIM}" --frames 10 --input "${WORK}/bad-input.json"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(FIND "${err}" "${reason}" at)
  if(NOT rc EQUAL 2 OR at LESS 0)
    message(FATAL_ERROR "script ${text}: expected exit 2 naming \"${reason}\", got ${rc}: ${err}")
  endif()
endfunction()
expect_script_refused("[{\"stick\": [0, 1]}]" "action 0")
expect_script_refused("[{\"at\": 0, \"stick\": [0, 1]}, {\"at\": 1, \"press\": \"Jump\"}]"
                      "action 1.press: unknown button \"Jump\"")
expect_script_refused("[{\"at\": 0, \"pointer\": \"down\", \"id\": \"one\", \"position\": [1, 2]}]"
                      "action 0.id")
expect_script_refused("[{\"at\": 0, \"stick\": [0, 1], \"speed\": 2}]" "action 0: unknown field \"speed\"")
# Out of time order: one line naming the file and the action.
expect_script_refused("[{\"at\": 2, \"press\": \"Run\"}, {\"at\": 1, \"release\": \"Run\"}]"
                      "${WORK}/bad-input.json: action 1.at: 1 s comes before action 0's 2 s (actions go in time order)\n")
expect_exit(2 "${SIM}" --frames 10 --input "${WORK}/does-not-exist.json")

# The assets folder can be given by hand or through LANECAT_ASSETS.
expect_exit(0 "${SIM}" --frames 2 --data-dir "${WORK}/a1" --assets "${ASSETS}")
set(ENV{LANECAT_ASSETS} "${WORK}")
expect_exit(1 "${SIM}" --frames 2 --data-dir "${WORK}/a2")
set(ENV{LANECAT_ASSETS} "${ASSETS}")
expect_exit(0 "${SIM}" --frames 2 --data-dir "${WORK}/a3")
unset(ENV{LANECAT_ASSETS})

# Data the boot needs, unusable: one line naming the file and the field, exit 1, never a hang.
file(COPY "${ASSETS}/" DESTINATION "${WORK}/broken-assets")
file(READ "${WORK}/broken-assets/Infos/CatSkinInfoList.json" skins)
string(REGEX REPLACE "\"Price\": *([0-9.]+)" "\"Price\": \"\\1\"" skins "${skins}")
file(WRITE "${WORK}/broken-assets/Infos/CatSkinInfoList.json" "${skins}")
execute_process(COMMAND "${SIM}" --frames 600 --data-dir "${WORK}/b1" --assets "${WORK}/broken-assets"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(FIND "${err}" "Infos/CatSkinInfoList.json: list[0].Price: expected a number" at)
if(NOT rc EQUAL 1 OR at LESS 0)
  message(FATAL_ERROR "a quoted price: expected exit 1 naming the field, got ${rc}: ${err}")
endif()
file(WRITE "${WORK}/broken-assets/Infos/CatSkinInfoList.json" "[]")
expect_exit(1 "${SIM}" --frames 600 --data-dir "${WORK}/b2" --assets "${WORK}/broken-assets")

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

# A first start: no save is found, a new record is made, the title is reached, nothing is written.
expect_exit(0 "${SIM}" --frames 300 --data-dir "${WORK}/fresh" --trace "${WORK}/fresh.jsonl")
file(READ "${WORK}/fresh.jsonl" fresh)
set(last -1)
foreach(line "无本地存档" "未读取到存档" "新建存档")
  string(FIND "${fresh}" "\"text\":\"${line}\"" at)
  if(at LESS 0 OR at LESS last)
    message(FATAL_ERROR "\"${line}\" missing or out of order in the first-start trace")
  endif()
  set(last ${at})
endforeach()
string(FIND "${fresh}" "\"scene\":\"Title\"" at)
if(at LESS 0)
  message(FATAL_ERROR "the first start never reached the title scene")
endif()
if(EXISTS "${WORK}/fresh/GameSaveData.json")
  message(FATAL_ERROR "a first start wrote a save file before anything was saved")
endif()

# A damaged save: the error is logged, the game starts on defaults, the file is left alone.
file(MAKE_DIRECTORY "${WORK}/broken")
file(WRITE "${WORK}/broken/GameSaveData.json" "{\"Money\": 12, oops")
expect_exit(0 "${SIM}" --frames 300 --data-dir "${WORK}/broken" --trace "${WORK}/broken.jsonl")
file(READ "${WORK}/broken.jsonl" broken)
string(FIND "${broken}" "\"text\":\"存档加载错误:" at)
if(at LESS 0)
  message(FATAL_ERROR "a damaged save did not log the loading error")
endif()
string(FIND "${broken}" "\"scene\":\"Title\"" at)
if(at LESS 0)
  message(FATAL_ERROR "a damaged save kept the game from reaching the title")
endif()
file(READ "${WORK}/broken/GameSaveData.json" kept)
if(NOT kept STREQUAL "{\"Money\": 12, oops")
  message(FATAL_ERROR "the damaged save file did not survive")
endif()

# A cat that walks into a ground area and stands still there is hunted down: whenever a dog
# appears in a run, the run ends in "被狗咬死" (seeds whose cat dies on the roads first or stops
# outside any area have no dog and prove nothing; at least one seed must reach an area).
file(WRITE "${WORK}/stand.json" "[{\"at\": 0.5, \"stick\": [0, 1]}, {\"at\": 5.6, \"stick\": [0, 0]}]")
set(bitten 0)
foreach(seed 1 2 3 4 5 6 7 8)
  file(MAKE_DIRECTORY "${WORK}/stand${seed}")
  file(WRITE "${WORK}/stand${seed}/GameSaveData.json" "{\"playTimes\": 3}")
  expect_exit(0 "${SIM}" --frames 1800 --seed ${seed} --scene Play --data-dir "${WORK}/stand${seed}"
              --input "${WORK}/stand.json" --trace "${WORK}/stand${seed}.jsonl")
  file(READ "${WORK}/stand${seed}.jsonl" run)
  string(FIND "${run}" "\"dogs\":[{" dog)
  if(dog LESS 0)
    continue()
  endif()
  string(FIND "${run}" "\"death\":\"被狗咬死\"" bite)
  if(bite LESS 0)
    message(FATAL_ERROR "seed ${seed}: a dog came, but the cat standing in its area was not bitten")
  endif()
  math(EXPR bitten "${bitten} + 1")
endforeach()
if(bitten EQUAL 0)
  message(FATAL_ERROR "no seed brought the cat into a ground area")
endif()

# --check-assets checks what files name, not only each file: every case below is one damaged
# copy of the shipped assets, refused with exit 1 and a line naming the file and the field.
execute_process(COMMAND "${SIM}" --check-assets --assets "${ASSETS}" RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "asset files checked, 0 errors")
  message(FATAL_ERROR "the shipped assets do not pass --check-assets (${rc}): ${err}")
endif()
# check_damaged(FILE REGEX REPLACEMENT LINE): FILE's first match of REGEX (everywhere it occurs
# as the same text) becomes REPLACEMENT; REPLACEMENT "-" removes FILE.
function(check_damaged file regex replacement line)
  set(copy "${WORK}/checked-assets")
  file(REMOVE_RECURSE "${copy}")
  file(COPY "${ASSETS}/" DESTINATION "${copy}")
  if(replacement STREQUAL "-")
    file(REMOVE "${copy}/${file}")
  else()
    file(READ "${copy}/${file}" text)
    string(REGEX MATCH "${regex}" found "${text}")
    if(found STREQUAL "")
      message(FATAL_ERROR "${file} has no ${regex} to damage")
    endif()
    string(REPLACE "${found}" "${replacement}" text "${text}")
    file(WRITE "${copy}/${file}" "${text}")
  endif()
  execute_process(COMMAND "${SIM}" --check-assets --assets "${copy}" RESULT_VARIABLE rc
                  ERROR_VARIABLE err)
  string(FIND "${err}" "${line}" at)
  if(NOT rc EQUAL 1 OR at LESS 0)
    message(FATAL_ERROR "${file} with ${replacement}: expected exit 1 and \"${line}\", got ${rc}:\n${err}")
  endif()
endfunction()
check_damaged("Infos/CatSkinInfoList.json" "" "-"
              "Infos/CatSkinInfoList.json: missing; the game cannot start without it")
check_damaged("Infos/DogSkinInfoList.json" "" "-" "Infos/DogSkinInfoList.json: missing")
check_damaged("Templates/Map_ConstructionSite.json" "\"template\": *\"[^\"]*\""
              "\"template\": \"NoSuchTemplate\"" "Templates/Map_ConstructionSite.json: children[")
check_damaged("Templates/Map_ConstructionSite.json" "\"template\": *\"[^\"]*\""
              "\"template\": \"../../../../x\"" "\"../../../../x\" is not an asset name")
check_damaged("Templates/Alligator.json" "\"model\": *\"[^\"]*\"" "\"model\": \"NoSuchModel\""
              ".model: no Models asset \"NoSuchModel\"")
check_damaged("Templates/Alligator.json" "\"controller\": *\"[^\"]*\""
              "\"controller\": \"NoSuchAnimator\"" ".controller: no Animators asset")
check_damaged("Templates/Coin.json" "\"sprite\": *\"[^\"]*\"" "\"sprite\": \"NoSuchSprite\""
              ".sprite: no Sprites asset \"NoSuchSprite\"")
check_damaged("Templates/Cat000.json" "\"clip\": *\"[^\"]*\"" "\"clip\": \"NoSuchClip\""
              ".clip: no Audios asset \"NoSuchClip\"")
check_damaged("Scenes/Title.json" "\"LabelName\": *\"[^\"]*\"" "\"LabelName\": \"没有的标签\""
              ".LabelName: no label \"没有的标签\" in Infos/LanguageList.json")
check_damaged("Infos/CatSkinInfoList.json" "\"TemplateName\": *\"[^\"]*\""
              "\"TemplateName\": \"NoSuchCat\"" "Infos/CatSkinInfoList.json: list[")
check_damaged("Infos/DogSkinInfoList.json" "\"Id\": *\"Dog00[2-9]\"" "\"Id\": \"../Dog002\""
              "Infos/DogSkinInfoList.json: list[")
check_damaged("Templates/Cat000.json" "\"mass\": *[0-9.]+" "\"mass\": -1e9"
              "Templates/Cat000.json: components[")
check_damaged("Models/Grass01.json" "\"size\": \\[[ \t\r\n]*[0-9.]+" "\"size\": [-1e9"
              "Models/Grass01.json: parts[0].size: -1000000000.0 is negative")
check_damaged("Scenes/Boot.json" "\"name\": \"InfoMgr\"" "\"name\": \"InfoMgr\", \"name\": \"Twice\""
              "Scenes/Boot.json: the key \"name\" is given twice in one object")
