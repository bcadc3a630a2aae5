# Installs the build into a temporary prefix and starts the installed simulator from another
# working directory, with no hint where the assets are: it must find share/lanecat beside its
# own bin/. Run by ctest as: cmake -DBUILD=... -DWORK=... -P Install.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
set(prefix "${WORK}/prefix")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(f bin/lanecat bin/lanecat-sim share/lanecat/Settings/Layers.json
          share/lanecat/Scenes/Boot.json share/applications/lanecat.desktop
          share/icons/hicolor/scalable/apps/lanecat.svg
          share/icons/hicolor/48x48/apps/lanecat.png share/icons/hicolor/256x256/apps/lanecat.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(STRINGS "${prefix}/share/applications/lanecat.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=lanecat")
  message(FATAL_ERROR "the menu entry starts \"${exec}\"")
endif()

# The installed program, moved away from the source and build trees' assets.
set(ENV{LANECAT_ASSETS} "")
execute_process(COMMAND "${prefix}/bin/lanecat-sim" --frames 300 --data-dir "${WORK}/data"
                        --trace "${WORK}/trace.jsonl"
                WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed simulator exited ${rc}: ${out}${err}")
endif()
file(READ "${WORK}/trace.jsonl" trace)
string(FIND "${trace}" "\"scene\":\"Title\"" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed simulator never reached the title")
endif()
string(FIND "${trace}" "\"level\":\"error\"" at)
if(NOT at LESS 0)
  string(SUBSTRING "${trace}" ${at} 300 excerpt)
  message(FATAL_ERROR "the installed simulator logged an error: ${excerpt}")
endif()

# A folder given by hand wins, and a wrong one is refused.
execute_process(COMMAND "${prefix}/bin/lanecat-sim" --frames 1 --assets "${WORK}/elsewhere"
                WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--assets with a folder holding no assets exited ${rc}: ${err}")
endif()
