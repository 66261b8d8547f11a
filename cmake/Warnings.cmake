# One set of warnings for every target of ours; CI turns them into errors.
function(candybox_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wno-unused-parameter)
    if(CANDYBOX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
