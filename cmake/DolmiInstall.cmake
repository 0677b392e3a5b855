# Installation the Linux way (program, desktop entry, icons, AppStream
# metainfo, manual page), the Debian package, and the tests that check them.
# Included from the top-level list after the program's targets exist.

if(NOT DOLMI_WITH_QT)
    return() # the fuzz build has no program to install
endif()

# DOLMI_APP_ID (set at the top) names the desktop entry, the icon and the
# metainfo alike.
set(dolmi_data_dir ${PROJECT_SOURCE_DIR}/data)
set(dolmi_icon_dir ${PROJECT_SOURCE_DIR}/src/res/icons)

if(TARGET dolmi)
    install(TARGETS dolmi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${dolmi_data_dir}/${DOLMI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dolmi_data_dir}/${DOLMI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The desktop's sizes, each drawn for its size by src/res/draw_pictures.py.
set(DOLMI_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS DOLMI_ICON_SIZES)
    install(FILES ${dolmi_icon_dir}/dolmi-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${DOLMI_APP_ID}.png)
endforeach()

# Debian installs manual pages compressed; -n keeps the archive reproducible.
set(dolmi_man_gz ${CMAKE_CURRENT_BINARY_DIR}/dolmi.1.gz)
add_custom_command(OUTPUT ${dolmi_man_gz}
    COMMAND gzip -9nc ${dolmi_data_dir}/dolmi.1 > ${dolmi_man_gz}
    DEPENDS ${dolmi_data_dir}/dolmi.1
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(dolmi_man ALL DEPENDS ${dolmi_man_gz})
install(FILES ${dolmi_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's maintainer: whoever builds it, as Debian's tools find them
# (DEBFULLNAME and DEBEMAIL), else the author of the source tree's last
# commit. A tree without either must be given DOLMI_MAINTAINER.
set(dolmi_maintainer "The Dolmi developers <dolmi@localhost>")
find_program(DOLMI_GIT git)
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(dolmi_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
elseif(DOLMI_GIT)
    execute_process(COMMAND ${DOLMI_GIT} -C ${PROJECT_SOURCE_DIR} log -1 "--format=%an <%ae>"
                    OUTPUT_VARIABLE dolmi_git_author OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE dolmi_git_status ERROR_QUIET)
    if(dolmi_git_status EQUAL 0 AND dolmi_git_author MATCHES "^[^<]+ <[^>]+@[^>]+>$")
        set(dolmi_maintainer "${dolmi_git_author}")
    endif()
endif()
set(DOLMI_MAINTAINER "${dolmi_maintainer}" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\"")

# The package's documents: the licence in Debian's machine-readable form and
# the change log, compressed as Debian installs them.
set(dolmi_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/dolmi)
install(FILES ${dolmi_data_dir}/copyright DESTINATION ${dolmi_doc_dir})
configure_file(${dolmi_data_dir}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(dolmi_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${dolmi_changelog_gz}
    COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${dolmi_changelog_gz}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    COMMENT "Compressing the change log"
    VERBATIM)
add_custom_target(dolmi_changelog ALL DEPENDS ${dolmi_changelog_gz})
install(FILES ${dolmi_changelog_gz} DESTINATION ${dolmi_doc_dir})

# The Debian package: dolmi_<version>_<host architecture>.deb.
find_program(DOLMI_DPKG dpkg)
if(DOLMI_DPKG)
    execute_process(COMMAND ${DOLMI_DPKG} --print-architecture
                    OUTPUT_VARIABLE dolmi_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    set(dolmi_deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dolmi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dolmi developers")
set(CPACK_PACKAGE_CONTACT "${DOLMI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place points with the mouse and keep them in a file")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Dolmi is a small single-document program: each left click in its window\n"
    "adds a point, drawn as a white disc with a black outline. The points are\n"
    "saved to a file of any name and opened again through the File menu, which\n"
    "also lists the four most recently used files. The menus, prompts and About\n"
    "box are Korean.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${dolmi_deb_arch})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries come from the binary; the Hangul glyphs come from a font that
# no library pulls in. Native Wayland needs Qt's Wayland plugin; without it
# the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Any one of Debian's Korean font packages draws the texts (package.KoreanFonts
# checks each); Noto CJK first, as the most complete, and the smaller ones
# after it. Qt finds its window-system plugins in qt6-qpa-plugins, which its
# libraries only recommend; the program shows no window without them.
set(DOLMI_KOREAN_FONTS fonts-noto-cjk fonts-nanum fonts-unfonts-core fonts-baekmuk)
list(JOIN DOLMI_KOREAN_FONTS " | " dolmi_korean_font_depends)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${dolmi_korean_font_depends}, qt6-qpa-plugins")
# Qt's own dialog texts in the user's language come from its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)

if(DOLMI_TESTS)
    set(dolmi_package_tests ${PROJECT_SOURCE_DIR}/tests/package)
    add_test(NAME package.DesktopEntry
             COMMAND bash ${dolmi_package_tests}/CheckDesktopEntry.sh
                     ${dolmi_data_dir}/${DOLMI_APP_ID}.desktop)
    add_test(NAME package.Metainfo
             COMMAND bash ${dolmi_package_tests}/CheckMetainfo.sh
                     ${dolmi_data_dir}/${DOLMI_APP_ID}.metainfo.xml)
    # Lays texts out as Qt draws them, and finds those without a glyph.
    add_executable(dolmi_glyph_check ${dolmi_package_tests}/GlyphCheck.cpp)
    target_link_libraries(dolmi_glyph_check PRIVATE Qt6::Gui)
    dolmi_warnings(dolmi_glyph_check)
    add_test(NAME package.KoreanFonts
             COMMAND bash ${dolmi_package_tests}/CheckKoreanFonts.sh $<TARGET_FILE:dolmi_glyph_check>
                     ${PROJECT_SOURCE_DIR}/src/res/dolmi.rc
                     ${PROJECT_SOURCE_DIR}/framework/resource/AfxStrings.rc
                     -- ${DOLMI_KOREAN_FONTS})
    add_test(NAME package.ManualPage
             COMMAND bash ${dolmi_package_tests}/CheckManualPage.sh ${dolmi_data_dir}/dolmi.1)
    add_test(NAME package.Install
             COMMAND bash ${dolmi_package_tests}/CheckInstall.sh ${CMAKE_BINARY_DIR} ${DOLMI_APP_ID})
    add_test(NAME package.DebianPackage
             COMMAND bash ${dolmi_package_tests}/CheckDebianPackage.sh ${CMAKE_BINARY_DIR}
                     ${DOLMI_APP_ID} dolmi_${PROJECT_VERSION}_${dolmi_deb_arch}.deb
                     $<IF:$<BOOL:${DOLMI_HARDENED}>,release,plain>)
    # Both run the install step of the same build tree.
    set_tests_properties(package.Install package.DebianPackage PROPERTIES RESOURCE_LOCK dolmi_install)
    dolmi_limit_tests(package.DesktopEntry package.Metainfo package.KoreanFonts package.ManualPage
        package.Install package.DebianPackage)
endif()
