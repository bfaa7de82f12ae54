# The browser build of the morrowhilldon program (included by app/CMakeLists.txt under
# emscripten): build-web/morrowhilldon.js, .wasm and .data (the content and the font), and
# the page around them, index.html.
target_sources(morrowhilldon PRIVATE CrashReporterWeb.cpp WebMainLoop.cpp)
set_target_properties(morrowhilldon PROPERTIES SUFFIX ".js")

# The Chinese font cut down to the characters of the content and the code (web/subset-font.py,
# with Debian's python3-fonttools), preloaded at FontLocator::WebFontFile.
set(MORROWHILLDON_WEB_SOURCE_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The font the browser build's font is cut from")
set(web_font_folder ${PROJECT_BINARY_DIR}/web-font)
set(web_font ${web_font_folder}/morrowhilldon-zh.ttf)
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.cpp)
add_custom_command(OUTPUT ${web_font}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/subset-font.py ${MORROWHILLDON_WEB_SOURCE_FONT} ${web_font}
          ${PROJECT_SOURCE_DIR}/content ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/engine
          ${PROJECT_SOURCE_DIR}/companion
  DEPENDS ${PROJECT_SOURCE_DIR}/web/subset-font.py ${web_texts}
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(morrowhilldon_web_font DEPENDS ${web_font})
add_dependencies(morrowhilldon morrowhilldon_web_font)

# The page: index.html and its script beside the program.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)

target_link_options(morrowhilldon PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=4194304
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['FS','ENV']
  # SDL's browser audio resumes its audio context on the first tap and calls its mixer back
  # through two of emscripten's library functions (named in a file: their names start with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.json
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${web_font_folder}@/fonts")
set_property(TARGET morrowhilldon APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js ${web_font} ${web_texts})
