# Installing like a desktop game: the programs in bin/, the content in share/morrowhilldon/
# (where the installed program looks first, see game/base/GameInfo.h), the menu entry, the
# AppStream metainfo, the icon in the hicolor theme and a man page made from --help.
# CPack packs the same tree as a .deb and a .tar.gz (`cpack` in the build folder).
set(MORROWHILLDON_APP_ID com.tamberwick.Morrowhilldon)

install(TARGETS morrowhilldon morrowhilldon-tools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${MORROWHILLDON_INSTALL_CONTENT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MORROWHILLDON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${MORROWHILLDON_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${MORROWHILLDON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${MORROWHILLDON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon is a sprite like the game's others (make-sprites draws it from its description).
install(FILES ${PROJECT_SOURCE_DIR}/content/Sprites/Icon/Morrowhilldon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME morrowhilldon.png)

# The man page is the program's own --help and --version, in section 6 (games).
find_program(HELP2MAN help2man REQUIRED)
set(man_page ${PROJECT_BINARY_DIR}/packaging/morrowhilldon.6)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=6 --source=Tamberwick
          "--name=sword-and-shield action role-playing game" --output=${man_page} $<TARGET_FILE:morrowhilldon>
  DEPENDS morrowhilldon
  COMMENT "Writing the man page from morrowhilldon --help")
add_custom_target(morrowhilldon_man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME morrowhilldon)
set(CPACK_PACKAGE_VENDOR Tamberwick)
set(CPACK_PACKAGE_CONTACT "Tamberwick <games@tamberwick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sword-and-shield action role-playing game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY morrowhilldon)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' Debian packages come from dpkg-shlibdeps; the font is looked up by
# fontconfig while the game runs, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
include(CPack)
