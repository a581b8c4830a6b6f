# The browser build's libraries: the same target names the desktop build gets from pkg-config,
# made from the static libraries that scripts/web-build.sh builds into GW_WEB_DEPS.
set(GW_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (scripts/web-build.sh sets it)")
if(NOT EXISTS "${GW_WEB_DEPS}/done")
  message(FATAL_ERROR "No web libraries at '${GW_WEB_DEPS}': build with scripts/web-build.sh")
endif()

# gw_web_library(target [INCLUDE dir] [LIBS names...] [LINK flags...])
function(gw_web_library name)
  cmake_parse_arguments(A "" "INCLUDE" "LIBS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(include "${GW_WEB_DEPS}/include")
  if(A_INCLUDE)
    list(APPEND include "${GW_WEB_DEPS}/include/${A_INCLUDE}")
  endif()
  set(libs)
  foreach(lib ${A_LIBS})
    list(APPEND libs "${GW_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                        INTERFACE_LINK_LIBRARIES "${libs};${A_LINK}")
endfunction()

gw_web_library(PkgConfig::SDL2 INCLUDE SDL2 LIBS SDL2)
gw_web_library(PkgConfig::EPOXY LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")  # WebGL 2: no loader
gw_web_library(PkgConfig::BULLET INCLUDE bullet LIBS BulletDynamics BulletCollision LinearMath)
gw_web_library(PkgConfig::OPENAL LINK "-lopenal")  # the browser's audio behind the compiler's OpenAL
gw_web_library(PkgConfig::SQLITE3 LIBS sqlite3)
gw_web_library(PkgConfig::IMGUI INCLUDE imgui LIBS imgui)
gw_web_library(glm::glm)
gw_web_library(nlohmann_json::nlohmann_json)
gw_web_library(CLI11::CLI11)
