# The libraries of the browser build: SDL2, SDL2_mixer, Bullet, Recast/Detour and GoogleTest built
# by scripts/web from Debian's sources into LANECAT_WEB_PREFIX, and the header-only libraries seen
# through its include folder. The targets carry the names the desktop build finds, so the rest of
# the build is the same for both.
set(LANECAT_WEB_PREFIX "$ENV{LANECAT_WEB_PREFIX}" CACHE PATH "the libraries scripts/web built")
if(NOT EXISTS "${LANECAT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the web build needs the libraries of scripts/web (LANECAT_WEB_PREFIX)")
endif()
set(P "${LANECAT_WEB_PREFIX}")

function(lanecat_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${L_LIBS})
    list(APPEND libs "${P}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

lanecat_web_library(SDL2::SDL2 INCLUDES "${P}/include/SDL2;${P}/include" LIBS SDL2)
lanecat_web_library(SDL2_mixer::SDL2_mixer INCLUDES "${P}/include/SDL2" LIBS SDL2_mixer)
# WebGL 2 is OpenGL ES 3.0.
lanecat_web_library(OpenGL::GL
  OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2;SHELL:-s MAX_WEBGL_VERSION=2;SHELL:-s FULL_ES3=1")
lanecat_web_library(glm::glm INCLUDES "${P}/include")
lanecat_web_library(nlohmann_json::nlohmann_json INCLUDES "${P}/include")
lanecat_web_library(PkgConfig::BULLET INCLUDES "${P}/include/bullet"
  LIBS BulletDynamics BulletCollision LinearMath)
lanecat_web_library(PkgConfig::STB INCLUDES "${P}/include/stb")
lanecat_web_library(RecastNavigation INCLUDES "${P}/include/recastnavigation"
  LIBS DetourCrowd DetourTileCache Detour Recast)
lanecat_web_library(GTest::gtest INCLUDES "${P}/include" LIBS gtest)
lanecat_web_library(GTest::gmock INCLUDES "${P}/include" LIBS gmock)
lanecat_web_library(GTest::gtest_main LIBS gtest_main)

# libc++ 13 lacks <coroutine> and std::bit_cast: web/compat fills them in. Exceptions are thrown
# by the game (and caught by its loaders).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/Libcxx13.h")
include_directories(SYSTEM web/compat)
add_link_options(-fexceptions)
