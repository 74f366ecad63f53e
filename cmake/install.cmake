# What `cmake --install` puts where: the program, its icon and desktop entry,
# and the udev rule that lets the logged-in user open the pager without root.
include(GNUInstallDirs)

# udev reads rules from /usr/lib/udev/rules.d (the distribution's) and
# /etc/udev/rules.d (the administrator's), not from under /usr/local.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(telvanor_udev_default "lib/udev/rules.d")
else()
  set(telvanor_udev_default "/etc/udev/rules.d")
endif()
set(TELVANOR_UDEV_RULES_DIR "${telvanor_udev_default}" CACHE STRING
    "Directory for the udev rule, absolute or relative to the install prefix; empty: no rule")
if(IS_ABSOLUTE "${TELVANOR_UDEV_RULES_DIR}" OR TELVANOR_UDEV_RULES_DIR STREQUAL "")
  set(telvanor_udev_full_dir "${TELVANOR_UDEV_RULES_DIR}")
else()
  set(telvanor_udev_full_dir "${CMAKE_INSTALL_PREFIX}/${TELVANOR_UDEV_RULES_DIR}")
endif()

# The desktop icon is the window icon, converted when the program is built.
add_executable(telvanor_icon_png data/icon_png.cpp)
target_include_directories(telvanor_icon_png PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(telvanor_icon_png PRIVATE wx_interface)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/telvanor.png
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:telvanor_icon_png> ${CMAKE_BINARY_DIR}/telvanor.png
  DEPENDS telvanor_icon_png
  COMMENT "Window icon as telvanor.png")
add_custom_target(telvanor_icon ALL DEPENDS ${CMAKE_BINARY_DIR}/telvanor.png)

configure_file(data/telvanor.desktop.in ${CMAKE_BINARY_DIR}/telvanor.desktop @ONLY)

install(TARGETS telvanor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/telvanor.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_BINARY_DIR}/telvanor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(NOT TELVANOR_UDEV_RULES_DIR STREQUAL "")
  install(FILES data/70-telvanor.rules DESTINATION ${TELVANOR_UDEV_RULES_DIR})
endif()

if(TELVANOR_TESTS)
  add_test(NAME install
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-install ${CMAKE_BINARY_DIR}
                   ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}
                   ${CMAKE_SOURCE_DIR}/src/mainwindow/telvanor_icon.xpm "${telvanor_udev_full_dir}")
endif()
