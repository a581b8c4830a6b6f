# The browser build: gulpwood.js + gulpwood.wasm + gulpwood.data (content and the UI font),
# and the page, manifest, icon and service worker from web/ beside them in build-web/.
set_target_properties(gulpwood PROPERTIES SUFFIX ".js")

# The same font the desktop build finds first, packed at the path it is looked for.
find_file(GW_WEB_FONT NAMES LeagueSpartan-Bold.otf LeagueSpartan-Bold.ttf Comfortaa-Bold.ttf DejaVuSans-Bold.ttf
          PATHS /usr/share/fonts/opentype/league-spartan /usr/share/fonts/truetype/league-spartan
                /usr/share/fonts/truetype/comfortaa /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

target_link_options(gulpwood PRIVATE
  -O2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_gw_state','_gw_page_hidden']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency','UTF8ToString','ENV']"
  "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
  "--preload-file=${GW_WEB_FONT}@${GW_WEB_FONT}")
set_property(TARGET gulpwood APPEND PROPERTY LINK_DEPENDS ${GW_WEB_FONT})

# Repacks when content changes.
file(GLOB_RECURSE GW_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET gulpwood APPEND PROPERTY LINK_DEPENDS ${GW_CONTENT_FILES})

file(GLOB GW_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
add_custom_target(gulpwood_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GW_PAGE_FILES} ${CMAKE_BINARY_DIR}
  DEPENDS ${GW_PAGE_FILES})
