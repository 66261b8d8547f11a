# The browser build (Emscripten). The libraries come prebuilt from scripts/web's cache, given as
# CANDYBOX_WEB_PREFIX; they are linked by full path, because emcc quietly swaps -lSDL2 and
# -lfreetype for its own ports, which it would download. The targets carry the names the native
# build finds, so the rest of the build reads the same on both.
set(CANDYBOX_WEB_PREFIX "" CACHE PATH "The libraries built for the browser (scripts/web)")
if(NOT EXISTS "${CANDYBOX_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No libraries in CANDYBOX_WEB_PREFIX='${CANDYBOX_WEB_PREFIX}': run scripts/web")
endif()

# The engine core and its platforms are linked as one group (candybox_link_platforms); wasm-ld
# takes the group flags (it finds members in any order anyway), but CMake knows none for emcc.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

# One imported archive per library, with the archives it needs after it.
function(candybox_web_library target archive)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} INTERFACE
        ${CANDYBOX_WEB_PREFIX}/include ${CANDYBOX_WEB_PREFIX}/include/SDL2)
    target_link_libraries(${target} INTERFACE ${CANDYBOX_WEB_PREFIX}/lib/${archive} ${ARGN})
endfunction()

candybox_web_library(PkgConfig::SDL2 libSDL2.a)
candybox_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
candybox_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)
candybox_web_library(PkgConfig::FREETYPE libfreetype.a)
candybox_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a PkgConfig::FREETYPE PkgConfig::SDL2)
candybox_web_library(PkgConfig::EXPAT libexpat.a)
candybox_web_library(PkgConfig::SQLITE3 libsqlite3.a)
candybox_web_library(box2d::box2d libbox2d.a)
# No threads and no fontconfig in the browser: the store syncs inline, the font is the shipped one.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
# For every target: the font code and the tests that would ask fontconfig both need to know.
add_compile_definitions(CANDYBOX_NO_FONTCONFIG)

# The pictures are drawn natively: the asset root is the native build's (scripts/web passes it).
if(NOT EXISTS "${CANDYBOX_ASSET_DIR}/.complete")
    message(FATAL_ERROR "No asset root in CANDYBOX_ASSET_DIR='${CANDYBOX_ASSET_DIR}': run scripts/web")
endif()

# The page packs a copy made for it (scripts/web: OGG music, a cut font); the runner and the tests
# read the native one, so their runs match the desktop's.
set(CANDYBOX_WEB_PAGE_ASSET_DIR "${CANDYBOX_ASSET_DIR}" CACHE PATH "The asset root the page packs")

# What the page's first screen needs comes with its code: the tables, the font, the splash's
# picture in every language and the leave question's pictures (host/ExitQuestion.cpp), which the
# splash may show. The rest is one package fetched once that screen is drawn.
set(CANDYBOX_WEB_FIRST_ASSETS xml/* fonts/* bg/* lang/*/bg/* images/game/bg_exit.png
    images/game/btn_yes.png images/game/btn_yes_s.png images/game/btn_no.png images/game/btn_no_s.png)

# SDL's audio calls these JavaScript helpers, which this emscripten leaves out unless asked. Given
# in a file: the names start with '$', which no shell quoting carries through ninja unharmed.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(CANDYBOX_WEB_LIBRARY_FUNCS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json")

# The headless runner runs under node on the real file system, like the native one. Deferred to
# the end of the top folder, where the target exists.
function(candybox_web_node_tool target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
        ${CANDYBOX_WEB_LIBRARY_FUNCS})
endfunction()
cmake_language(DEFER CALL candybox_web_node_tool candybox-sim)

find_program(CANDYBOX_GZIP gzip REQUIRED)

# --- the game in the page ----------------------------------------------------------------------
# The browser's side of the platform, and the host on it. The page, the code and the packed asset
# root land together in the build folder, ready to serve.
# Deferred to the end of the top folder, where the layers it links are defined.
function(candybox_web_page)
    file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/platform/web/*.cpp)
    add_library(candybox_platform_web STATIC ${WEB_PLATFORM_SOURCES})
    target_link_libraries(candybox_platform_web PUBLIC candybox_platform_sdl PRIVATE PkgConfig::SDL2)
    candybox_warnings(candybox_platform_web)

    file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/host/web/*.cpp)
    # The dump's writer comes from the headless runner, without the runner.
    add_executable(candybox-web ${WEB_HOST_SOURCES} ${PROJECT_SOURCE_DIR}/src/host/HostGame.cpp
        ${PROJECT_SOURCE_DIR}/src/host/ExitQuestion.cpp
        ${PROJECT_SOURCE_DIR}/src/host/sim/GameDump.cpp ${PROJECT_SOURCE_DIR}/src/host/sim/JsonWriter.cpp)
    target_link_libraries(candybox-web PRIVATE candybox_game)
    candybox_link_platforms(candybox-web PRIVATE web sdl)
    candybox_fence(candybox-web)
    candybox_warnings(candybox-web)
    set_target_properties(candybox-web PROPERTIES SUFFIX .js
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

    # The asset root in two: the first files, preloaded with the code, and the late package.
    set(root ${CANDYBOX_WEB_PAGE_ASSET_DIR})
    list(TRANSFORM CANDYBOX_WEB_FIRST_ASSETS PREPEND "${root}/" OUTPUT_VARIABLE first_globs)
    file(GLOB first LIST_DIRECTORIES false RELATIVE ${root} ${first_globs})
    file(GLOB_RECURSE late RELATIVE ${root} ${root}/*)
    list(REMOVE_ITEM late ${first} .complete)
    set(first_preloads)
    foreach(name IN LISTS first)
        list(APPEND first_preloads "--preload-file=${root}/${name}@/assets/${name}")
    endforeach()
    list(JOIN late "\n" late_lines)
    # Rewritten only when the list changes, so a configure alone packs nothing again.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/late-assets.txt CONTENT "${late_lines}\n" @ONLY)
    set(late_table ${CMAKE_BINARY_DIR}/late-assets.js)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/candybox-web-late.data ${late_table}
        COMMAND ${CMAKE_COMMAND} -DPACKAGER=${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
                -DROOT=${root} -DFILES=${CMAKE_BINARY_DIR}/late-assets.txt
                -DDATA=${CMAKE_BINARY_DIR}/candybox-web-late.data -DTABLE=${late_table}
                -P ${PROJECT_SOURCE_DIR}/cmake/WebLateAssets.cmake
        DEPENDS ${root}/.complete ${CMAKE_BINARY_DIR}/late-assets.txt
                ${PROJECT_SOURCE_DIR}/cmake/WebLateAssets.cmake
        COMMENT "Packing the assets the page fetches after its first frame"
        VERBATIM)
    add_custom_target(candybox-web-late DEPENDS ${CMAKE_BINARY_DIR}/candybox-web-late.data ${late_table})
    add_dependencies(candybox-web candybox-web-late)
    # emcc's own page crashes this emscripten's minifier: the page is ours, and emcc writes the .js.
    target_link_options(candybox-web PRIVATE
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
        ${CANDYBOX_WEB_LIBRARY_FUNCS} -lidbfs.js
        "--pre-js=${PROJECT_SOURCE_DIR}/src/engine/platform/web/store.js"
        "--pre-js=${PROJECT_SOURCE_DIR}/src/engine/platform/web/assets.js"
        "--pre-js=${late_table}"
        "--pre-js=${PROJECT_SOURCE_DIR}/src/host/web/dump.js"
        ${first_preloads})
    set_property(TARGET candybox-web APPEND PROPERTY LINK_DEPENDS ${root}/.complete ${late_table}
        ${PROJECT_SOURCE_DIR}/src/engine/platform/web/store.js
        ${PROJECT_SOURCE_DIR}/src/engine/platform/web/assets.js ${PROJECT_SOURCE_DIR}/src/host/web/dump.js
        # the page too: it is copied, and its twin made, after the link
        ${PROJECT_SOURCE_DIR}/src/host/web/index.html)
    add_custom_command(TARGET candybox-web POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/host/web/index.html
                ${CMAKE_BINARY_DIR}/index.html
        # Each file's gzip twin, for a server to send as it is (tools/web/server.mjs). The
        # pictures and sounds in the packages shrink little, the code to 40 % and less.
        COMMAND ${CANDYBOX_GZIP} -9 -n -k -f index.html candybox-web.js candybox-web.wasm
                candybox-web.data candybox-web-late.data
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        VERBATIM)
endfunction()
cmake_language(DEFER CALL candybox_web_page)

# --- tests under node --------------------------------------------------------------------------
# The test executables run under node like the headless runner, to check the parts that build
# differently here (the store without threads, numbers as text). GoogleTest is built from the
# source Debian ships; the asset root is the native build's, so `assets` has nothing to do.
if(CANDYBOX_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # The targets are there; find_package(GTest) only has to say so.
    file(WRITE ${CMAKE_BINARY_DIR}/gtest-config/GTestConfig.cmake "set(GTest_FOUND TRUE)\n")
    set(GTest_DIR ${CMAKE_BINARY_DIR}/gtest-config CACHE PATH "" FORCE)
    set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)
    add_custom_target(assets)
    set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

    function(candybox_web_node_tests)
        get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                candybox_web_node_tool(${target})
            endif()
        endforeach()
    endfunction()
    cmake_language(DEFER CALL candybox_web_node_tests)
endif()
