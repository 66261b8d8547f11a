# Packs the assets a web page fetches after its first frame, with Emscripten's own file packager,
# and writes the package's table as a --pre-js of the page's code (Module.candyboxLateAssets,
# read by src/engine/platform/web/assets.js).
#   cmake -DPACKAGER=file_packager.py -DROOT=asset-root -DFILES=list.txt -DDATA=out.data
#         -DTABLE=out.js -P WebLateAssets.cmake
# FILES names one file a line, relative to ROOT; each lands at /assets/<name>.
file(STRINGS "${FILES}" names)
set(preload)
foreach(name IN LISTS names)
    list(APPEND preload "${ROOT}/${name}@/assets/${name}")
endforeach()
# The packager's own loader is not used (assets.js fetches the package when the page wants it);
# only its table is.
set(loader "${DATA}.loader.js")
execute_process(
    COMMAND python3 "${PACKAGER}" "${DATA}" --preload ${preload} "--js-output=${loader}"
            --separate-metadata --no-node
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE said)
if(failed)
    message(FATAL_ERROR "file_packager could not pack the late assets: ${said}")
endif()
file(READ "${loader}.metadata" table)
get_filename_component(package "${DATA}" NAME)
file(WRITE "${TABLE}" "Module.candyboxLateAssets = { package: '${package}', table: ${table} };\n")
file(REMOVE "${loader}" "${loader}.metadata")
