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
foreach(size 16 32 48)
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
set(CPACK_PACKAGE_CONTACT "Dolmi developers <dolmi@dolmi.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place points with the mouse and keep them in a file")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dolmi.github.io/")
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
# Qt finds its window-system plugins in qt6-qpa-plugins, which its libraries
# only recommend; the program shows no window without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

if(DOLMI_TESTS)
    set(dolmi_package_tests ${PROJECT_SOURCE_DIR}/tests/package)
    add_test(NAME package.DesktopEntry
             COMMAND bash ${dolmi_package_tests}/CheckDesktopEntry.sh
                     ${dolmi_data_dir}/${DOLMI_APP_ID}.desktop)
    add_test(NAME package.Metainfo
             COMMAND appstreamcli validate --no-net --explain
                     ${dolmi_data_dir}/${DOLMI_APP_ID}.metainfo.xml)
    add_test(NAME package.ManualPage
             COMMAND bash ${dolmi_package_tests}/CheckManualPage.sh ${dolmi_data_dir}/dolmi.1)
    add_test(NAME package.Install
             COMMAND bash ${dolmi_package_tests}/CheckInstall.sh ${CMAKE_BINARY_DIR} ${DOLMI_APP_ID})
    add_test(NAME package.DebianPackage
             COMMAND bash ${dolmi_package_tests}/CheckDebianPackage.sh ${CMAKE_BINARY_DIR}
                     ${DOLMI_APP_ID} dolmi_${PROJECT_VERSION}_${dolmi_deb_arch}.deb)
    # Both run the install step of the same build tree.
    set_tests_properties(package.Install package.DebianPackage PROPERTIES RESOURCE_LOCK dolmi_install)
endif()
