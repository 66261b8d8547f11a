# Which layer a test, benchmark or fuzz file belongs to, read from what it includes, and the
# targets that layer links: a file that reaches a host links the host; one that reaches the game
# links the game; the rest link the engine core alone. Every layer gets both platforms (the SDL
# one decodes pictures and draws text wherever the engine makes textures), and a file that drives
# a library itself (a test of the SDL platform, a benchmark against bare Box2D) links it too.
function(candybox_layer_of file out)
    # Read again when the file changes, so that a new include moves it to its layer.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(STRINGS "${file}" includes REGEX "^#include")
    # A file that builds another source in (a replay test of a fuzzer) reaches what that one does.
    get_filename_component(dir "${file}" DIRECTORY)
    # So does one that includes a test support header (tests/support/SimSteps.h drives the runner).
    foreach(line ${includes})
        if(line MATCHES "^#include \"([^\"]*\\.cpp)\"")
            file(STRINGS "${dir}/${CMAKE_MATCH_1}" more REGEX "^#include")
            list(APPEND includes ${more})
        elseif(line MATCHES "^#include \"(support/[^\"]*)\"" AND
               EXISTS "${PROJECT_SOURCE_DIR}/tests/${CMAKE_MATCH_1}")
            file(STRINGS "${PROJECT_SOURCE_DIR}/tests/${CMAKE_MATCH_1}" more REGEX "^#include")
            list(APPEND includes ${more})
        endif()
    endforeach()
    if(includes MATCHES "\"host/desktop/")
        set(layer host_desktop)
    elseif(includes MATCHES "\"(host/|[^\"]*src/host/)")
        set(layer host_sim)
    elseif(includes MATCHES "\"(app|frame|data|audio|gameplay|screens)/")
        set(layer game)
    else()
        set(layer engine)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

function(candybox_link_layer target layer)
    if(layer STREQUAL "engine")
        target_link_libraries(${target} PRIVATE candybox_engine)
    elseif(layer STREQUAL "game")
        target_link_libraries(${target} PRIVATE candybox_game)
    else()
        target_link_libraries(${target} PRIVATE candybox_${layer})
    endif()
    candybox_link_platforms(${target} PRIVATE headless sdl)
endfunction()

# A test or benchmark that measures a library itself (SDL's renderer, bare Box2D, SQLite) links it.
function(candybox_link_libraries_used target file)
    file(STRINGS "${file}" includes REGEX "^#include <(SDL|box2d/|sqlite3)")
    if(includes MATCHES "<SDL")
        target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
    endif()
    if(includes MATCHES "<box2d/")
        target_link_libraries(${target} PRIVATE box2d::box2d)
    endif()
    if(includes MATCHES "<sqlite3")
        target_link_libraries(${target} PRIVATE PkgConfig::SQLITE3)
    endif()
endfunction()
