# `cmake --install` and the CPack archive: the two programs in bin/, the game's content (with the UI
# font) in share/gobblerun/data. An installed program finds that content beside itself
# (app::InstalledContentDir), so the tree runs from wherever it is unpacked or moved.

install(TARGETS gobblerun-headless RUNTIME DESTINATION bin)
if(TARGET gobblerun)
  install(TARGETS gobblerun RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/gobblerun/data)

# The window's CJK font goes along as the content's own, unless the content ships one already.
file(GLOB _gobble_own_font ${CMAKE_SOURCE_DIR}/data/fonts/ui.*)
set(_gobble_system_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
if(TARGET gobblerun AND NOT _gobble_own_font AND EXISTS ${_gobble_system_font})
  install(FILES ${_gobble_system_font} DESTINATION share/gobblerun/data/fonts RENAME ui.ttc)
  if(EXISTS /usr/share/doc/fonts-wqy-microhei/copyright)
    install(FILES /usr/share/doc/fonts-wqy-microhei/copyright DESTINATION share/gobblerun/data/fonts
            RENAME ui.ttc.copyright)
  endif()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/gobblerun)

set(CPACK_PACKAGE_NAME gobblerun)
set(CPACK_PACKAGE_VENDOR "Gobble Run team")
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gobble Run, a 3D runner: the game window and the headless runner")
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME gobblerun-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_NAME})
include(CPack)
