# The browser build's programs and the site. lanecat becomes lanecat.js + .wasm + .data (the
# assets and the cut font, preloaded into the page's memory file system); the lanecat-site target
# lays them out with the page, the manifest, the icons and the service worker in site/. The
# simulator and the test runner run under node on the real file system.
target_sources(lanecat_engine PRIVATE ${CMAKE_SOURCE_DIR}/web/native/Stb.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/web/native/Stb.cpp PROPERTIES
  COMPILE_OPTIONS "-w" SKIP_PRECOMPILE_HEADERS ON)

# Library functions SDL calls from JavaScript that emscripten 3.1 does not pull in by itself;
# given as a file because CMake would mangle the '$' of the names.
set(LANECAT_WEB_FUNCS ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${LANECAT_WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")

set(LANECAT_WEB_LINK
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s TOTAL_STACK=1048576"
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${LANECAT_WEB_FUNCS}")

# The cut font: the characters of the shipped texts only.
set(LANECAT_WEB_FONT ${CMAKE_BINARY_DIR}/font/NotoSansCJK-Cut.otf)
file(GLOB_RECURSE LANECAT_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${LANECAT_WEB_FONT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/cut-font.py ${LANECAT_WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/cut-font.py ${LANECAT_ASSET_FILES}
  COMMENT "cutting the interface font")
add_custom_target(lanecat-font DEPENDS ${LANECAT_WEB_FONT})

add_dependencies(lanecat lanecat-font)
set_target_properties(lanecat PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${LANECAT_WEB_FONT};${LANECAT_ASSET_FILES}")
target_link_options(lanecat PRIVATE ${LANECAT_WEB_LINK}
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','UTF8ToString','ccall']"
  "SHELL:-lidbfs.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${LANECAT_WEB_FONT}@/fonts/NotoSansCJK-Cut.otf")

# The measuring tools build on request only; programs that only run tests are optimised less at
# link time (the optimiser's pass over a whole test program costs minutes on two cores).
set_target_properties(lanecat-fairness lanecat-soak PROPERTIES EXCLUDE_FROM_ALL ON)
foreach(program lanecat-sim lanecat-fairness lanecat-soak)
  target_link_options(${program} PRIVATE ${LANECAT_WEB_LINK} -O1
    "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1")
endforeach()

# The suite under node: every suite that needs no GL, in one run of the test program; and the
# golden recording, replayed by the simulator built for the browser.
function(lanecat_web_tests)
  target_link_options(lanecat-tests PRIVATE ${LANECAT_WEB_LINK} -O1
    "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1")
  add_test(NAME web.suite
    COMMAND lanecat-tests "--gtest_filter=-${LANECAT_GL_SUITES}${LANECAT_WEB_EXCLUDED_TESTS}"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME web.golden COMMAND lanecat-sim --assets ${CMAKE_SOURCE_DIR}/assets
    --replay ${CMAKE_SOURCE_DIR}/tests/fixtures/replays/golden.json
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.golden PROPERTIES PASS_REGULAR_EXPRESSION "as recorded")
endfunction()
# Besides the suites that open GL contexts, the tests that need threads: two writers at once, and
# an open sound device (SDL's dummy driver mixes on a thread of its own; in a page the browser's
# audio callback does). Presses/ReplayPressScenario passes on its own in this build, but after the
# rest of the suite in one process on two busy cores a press at times fails to restart the run;
# the desktop suite (a process per test) keeps it until that is understood. GamepadScenario opens
# SDL's game controllers, which in this build are the page's gamepads: node has none.
set(LANECAT_WEB_EXCLUDED_TESTS ":FilesTest.TwoWritersOnOneFolderNeverLeaveAReaderAnEmptyOrTornFile\
:AudioSourceTest.TheMixerChannelFollowsTheSource:AudioSourceTest.AFailingDriverFallsBackToTheDummyDriver\
:ClipCacheTest.ClipsAskedForWhileTheWorkerMakesThemAreTheRenderedClips\
:ClipCacheTest.WorkOutlivesItsClipAndShutdownWaitsForTheWorker\
:SoundScenario.FromAnEmptyCacheTheTitleMakesOnlyItsMusicAndEverySoundOfPlayIsHeard\
:Presses/ReplayPressScenario.*:GamepadScenario.*")

# The site: the programs' output, the page, the manifest, the icons and the service worker,
# whose cache is named after the contents so that a changed site replaces the old one.
set(LANECAT_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB LANECAT_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(lanecat-site ALL
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/make-site.py ${LANECAT_SITE}
    $<TARGET_FILE_DIR:lanecat> ${CMAKE_SOURCE_DIR}
  DEPENDS lanecat ${LANECAT_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/make-site.py
  COMMENT "laying out the site in ${LANECAT_SITE}")
