# The fence: game and host code reach SDL, Box2D, SQLite, expat and fontconfig only through the
# engine. Their headers sit in /usr/include and would be found anyway, so the targets of those
# layers search a folder of same-named headers first, each an #error saying where the library
# belongs. cmake/fence holds the headers one includes to start with; every other header of the
# Box2D and SDL folders gets a fence of its own here, at configure time.
set(CANDYBOX_FENCE_DIR "${CMAKE_CURRENT_LIST_DIR}/fence")
set(CANDYBOX_FENCE_GENERATED_DIR "${CMAKE_BINARY_DIR}/fence")

function(candybox_fence_folder folder reason)
    file(GLOB headers RELATIVE "${folder}" "${folder}/*.h")
    get_filename_component(name "${folder}" NAME)
    foreach(h ${headers})
        set(out "${CANDYBOX_FENCE_GENERATED_DIR}/${name}/${h}")
        if(NOT EXISTS "${CANDYBOX_FENCE_DIR}/${name}/${h}" AND NOT EXISTS "${out}")
            file(WRITE "${out}" "// The fence (cmake/Fence.cmake).\n#error \"fenced: ${reason}\"\n")
        endif()
    endforeach()
endfunction()

get_target_property(_box2d_includes box2d::box2d INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir ${_box2d_includes} /usr/include)
    if(EXISTS "${dir}/box2d")
        candybox_fence_folder("${dir}/box2d"
            "Box2D belongs to the engine core (engine/physics); use engine::PhysicsWorld and PhysicsBody")
        break()
    endif()
endforeach()
foreach(dir ${SDL2_INCLUDE_DIRS})
    if(dir MATCHES "/SDL2$")
        candybox_fence_folder("${dir}"
            "SDL belongs to the SDL platform (engine/platform/sdl); use the engine interfaces")
        break()
    endif()
endforeach()

# Puts the fence first on the target's own include path.
function(candybox_fence target)
    target_include_directories(${target} BEFORE PRIVATE
        "${CANDYBOX_FENCE_DIR}" "${CANDYBOX_FENCE_GENERATED_DIR}")
endfunction()
