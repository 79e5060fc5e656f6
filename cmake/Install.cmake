# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree and the Debian package.
#   <prefix>/bin/parvelin                     the program
#   <prefix>/libexec/parvelin/PARVSORT.X      the sorter      } found from bin/ by the
#   <prefix>/share/parvelin/PARVELIN.HLP      the help file   } program (src/core/settings/ProgramFiles.h)
#   <prefix>/share/parvelin/translations/     parvelin_<locale>.qm, the translations
#   <prefix>/share/{applications,metainfo,mime/packages,icons/hicolor}   desktop integration
#   <prefix>/share/man/man1/parvelin.1.gz     the manual page
#   <prefix>/share/doc/parvelin/{copyright,changelog.gz}   licence and history (Debian's format)
set(PARVELIN_APP_ID org.parvelin.Parvelin)
set(res ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS parvelin RUNTIME DESTINATION bin)
install(TARGETS parvsort RUNTIME DESTINATION libexec/parvelin)
# A stripped install (--strip, and so the package) also drops the compiler's .comment and the
# .note section, which the program does not need at run time (.note.gnu.build-id stays).
find_program(PARVELIN_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program bin/parvelin libexec/parvelin/PARVSORT.X)
            execute_process(COMMAND \"${PARVELIN_OBJCOPY}\" --remove-section=.comment
                                    --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
install(FILES ${res}/PARVELIN.HLP DESTINATION share/parvelin)
install(FILES ${PARVELIN_QM_FILES} DESTINATION share/parvelin/translations)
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

# The manual page and the changelog are installed compressed, as Debian keeps them (gzip -9 -n:
# no name or time stamp inside, so the same sources give the same package).
set(PARVELIN_GZIPPED)
foreach(file debian/parvelin.1 debian/changelog)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
        COMMAND gzip -9 -n -c ${res}/${file} > ${CMAKE_BINARY_DIR}/${name}.gz
        DEPENDS ${res}/${file} VERBATIM)
    list(APPEND PARVELIN_GZIPPED ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(parvelin_docs ALL DEPENDS ${PARVELIN_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/parvelin.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${res}/debian/copyright
        DESTINATION share/doc/parvelin)

set(CPACK_PACKAGE_NAME parvelin)
set(CPACK_PACKAGE_VENDOR "The Parvelin developers")
set(CPACK_PACKAGE_CONTACT "The Parvelin developers <dev@parvelin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop outliner: notes as a tree of one-line items")
# Debian wants the long description's lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Parvelin keeps notes as one tree of one-line items, reshaped with a handful\nof commands, kept in plain-text tree files and printed word-wrapped with a\nheader and a footer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# Library dependencies come from dpkg-shlibdeps; Qt's platform plugins (the program cannot
# open a window without them) are loaded at run time and so are named here; Qt's own
# translations (its dialogs in the user's language) are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, qt6-translations-l10n")
include(CPack)
