# What `cmake --install` lays out under the prefix, and the Debian package `cpack -G DEB` makes of
# it. Only the games and what they read are installed: no tests, benchmarks or tools.
#
#   bin/candybox, bin/candybox-sim
#   share/candybox/                          the asset root (the font's notice beside the font)
#   share/applications/<id>.desktop          the desktop entry
#   share/metainfo/<id>.metainfo.xml         what software centres show
#   share/icons/hicolor/NxN/apps/candybox.png
#   share/doc/candybox/                      the licences

set(CANDYBOX_APP_ID io.github.candybox.CandyBox)

install(TARGETS candybox candybox-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CANDYBOX_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/candybox
        PATTERN .complete EXCLUDE)
install(FILES packaging/${CANDYBOX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${CANDYBOX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CANDYBOX_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        PATTERN .complete EXCLUDE)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CANDYBOX_ASSET_DIR}/fonts/wqy-microhei.copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright.wqy-microhei)

# --- the Debian package --------------------------------------------------------------------
set(CPACK_PACKAGE_NAME candybox)
set(CPACK_PACKAGE_VENDOR "Candy Box developers")
set(CPACK_PACKAGE_CONTACT "Candy Box developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tap-to-pop candy game")
set(CPACK_PACKAGE_DESCRIPTION
    "Candies of five colours fall into a walled box; tap one to pop it with every touching candy of its colour when the group has three or more. 45 levels, an endless mode, three skills and items.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Candy Box developers")
# The libraries the binaries link come from dpkg-shlibdeps (dpkg-dev); the font is read at run
# time through fontconfig, which finds the shipped copy, so it needs no package of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
