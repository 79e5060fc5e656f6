# The installed tree and the Debian package.
#   <prefix>/bin/parvelin                     the program
#   <prefix>/libexec/parvelin/PARVSORT.X      the sorter      } found from bin/ by the
#   <prefix>/share/parvelin/PARVELIN.HLP      the help file   } program (src/core/settings/ProgramFiles.h)
#   <prefix>/share/{applications,metainfo,mime/packages,icons/hicolor}   desktop integration
set(PARVELIN_APP_ID org.parvelin.Parvelin)
set(res ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS parvelin RUNTIME DESTINATION bin)
install(TARGETS parvsort RUNTIME DESTINATION libexec/parvelin)
install(FILES ${res}/PARVELIN.HLP DESTINATION share/parvelin)
install(FILES ${res}/${PARVELIN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${res}/${PARVELIN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${res}/${PARVELIN_APP_ID}.mime.xml DESTINATION share/mime/packages
        RENAME ${PARVELIN_APP_ID}.xml)
install(FILES ${res}/icons/parvelin.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${PARVELIN_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
    install(FILES ${res}/icons/parvelin-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${PARVELIN_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME parvelin)
set(CPACK_PACKAGE_VENDOR "The Parvelin developers")
set(CPACK_PACKAGE_CONTACT "The Parvelin developers <dev@parvelin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop outliner: notes as a tree of one-line items")
set(CPACK_PACKAGE_DESCRIPTION
    "Parvelin keeps notes as one tree of one-line items, reshaped with a handful of commands,\nkept in plain-text tree files and printed word-wrapped with a header and a footer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# Library dependencies come from dpkg-shlibdeps; Qt's platform plugins (the program cannot
# open a window without them) are loaded at run time and so are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback")
include(CPack)
