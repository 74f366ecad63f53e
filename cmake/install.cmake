# What `cmake --install` puts where: the program, its icons, desktop entry and
# manual page, and the udev rule that lets the logged-in user open the pager
# without root. Everything installed is built by the default target.
include(GNUInstallDirs)

# udev reads rules from /usr/lib/udev/rules.d (the distribution's) and
# /etc/udev/rules.d (the administrator's), not from under /usr/local. "auto"
# decides by the prefix the install uses (`cmake --install --prefix` too).
set(TELVANOR_UDEV_RULES_DIR "auto" CACHE STRING
    "Directory for the udev rule, absolute or relative to the install prefix; auto: by the prefix; empty: no rule")

# The desktop icons are the window icon, converted when the program is built.
set(telvanor_icon_sizes 32 48 64 128 256)
set(telvanor_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(telvanor_icon_files "")
foreach(size ${telvanor_icon_sizes})
  list(APPEND telvanor_icon_files ${telvanor_icon_dir}/${size}x${size}/telvanor.png)
endforeach()
add_executable(telvanor_icon_png data/icon_png.cpp)
target_include_directories(telvanor_icon_png PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(telvanor_icon_png PRIVATE wx_interface)
add_custom_command(
  OUTPUT ${telvanor_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:telvanor_icon_png> ${telvanor_icon_dir} ${telvanor_icon_sizes}
  DEPENDS telvanor_icon_png
  COMMENT "Window icon as telvanor.png in ${telvanor_icon_sizes} pixels")
add_custom_target(telvanor_icon ALL DEPENDS ${telvanor_icon_files})

install(TARGETS telvanor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(size ${telvanor_icon_sizes})
  install(FILES ${telvanor_icon_dir}/${size}x${size}/telvanor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES data/telvanor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/telvanor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TELVANOR_UDEV_RULES_DIR STREQUAL "auto")
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(telvanor_udev_dir \"\${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d\")
    else()
      set(telvanor_udev_dir \"/etc/udev/rules.d\")
    endif()
    file(INSTALL DESTINATION \"\${telvanor_udev_dir}\" TYPE FILE
         FILES \"${CMAKE_SOURCE_DIR}/data/70-telvanor.rules\")")
elseif(NOT TELVANOR_UDEV_RULES_DIR STREQUAL "")
  install(FILES data/70-telvanor.rules DESTINATION ${TELVANOR_UDEV_RULES_DIR})
endif()

if(TELVANOR_TESTS)
  add_test(NAME install
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-install ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_PREFIX}
                   "${TELVANOR_UDEV_RULES_DIR}" ${CMAKE_SOURCE_DIR}/src/mainwindow/telvanor_icon.xpm)
endif()
