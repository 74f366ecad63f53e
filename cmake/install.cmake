# What `cmake --install` puts where: the program, its icons, desktop entry and
# manual page, and the udev rule that lets the logged-in user open the pager
# without root. Everything installed is built by the default target.
include(GNUInstallDirs)

# udev reads rules from /usr/lib/udev/rules.d (the distribution's) and
# /etc/udev/rules.d (the administrator's), not from under /usr/local. "auto"
# decides by the prefix the install uses (`cmake --install --prefix` too).
set(TELVANOR_UDEV_RULES_DIR "auto" CACHE STRING
    "Directory for the udev rule, absolute or relative to the install prefix; auto: by the prefix; empty: no rule")

# The desktop icons are the window icon, drawn for 32 and 48 pixels and
# converted when the program is built.
set(telvanor_icon_sizes 32 48 64 128 256)
set(telvanor_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(telvanor_icon_files "")
foreach(size ${telvanor_icon_sizes})
  list(APPEND telvanor_icon_files ${telvanor_icon_dir}/${size}x${size}/telvanor.png)
endforeach()
add_executable(telvanor_icon_png data/icon_png.cpp)
target_include_directories(telvanor_icon_png PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
target_link_libraries(telvanor_icon_png PRIVATE wx_interface)
add_custom_command(
  OUTPUT ${telvanor_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:telvanor_icon_png> ${telvanor_icon_dir} ${telvanor_icon_sizes}
  DEPENDS telvanor_icon_png
  COMMENT "Window icon as telvanor.png in ${telvanor_icon_sizes} pixels")
add_custom_target(telvanor_icon ALL DEPENDS ${telvanor_icon_files})

# Where the rule goes is decided first, and a folder the user may not write
# stops the install before it copies anything: a half install would leave no
# manifest to uninstall it by. A prefix in the home folder gets no rule (udev
# reads none from there, and the rule's folders take root).
install(CODE "
  set(telvanor_udev_option \"${TELVANOR_UDEV_RULES_DIR}\")
  set(telvanor_udev_dir \"\")
  set(telvanor_home \"\$ENV{HOME}\")
  if(telvanor_udev_option STREQUAL \"auto\")
    if(NOT telvanor_home STREQUAL \"\" AND NOT telvanor_home STREQUAL \"/\")
      cmake_path(IS_PREFIX telvanor_home \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE telvanor_in_home)
    endif()
    if(telvanor_in_home)
      message(STATUS \"No udev rule for an install into the home folder; as root, copy ${PROJECT_SOURCE_DIR}/data/70-telvanor.rules to /etc/udev/rules.d/ to open the pager without root\")
    elseif(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(telvanor_udev_dir \"/usr/lib/udev/rules.d\")
    else()
      set(telvanor_udev_dir \"/etc/udev/rules.d\")
    endif()
  elseif(NOT telvanor_udev_option STREQUAL \"\")
    cmake_path(ABSOLUTE_PATH telvanor_udev_option BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\"
               OUTPUT_VARIABLE telvanor_udev_dir)
  endif()
  if(NOT telvanor_udev_dir STREQUAL \"\")
    set(telvanor_existing \"\$ENV{DESTDIR}\${telvanor_udev_dir}\")
    while(NOT EXISTS \"\${telvanor_existing}\" AND NOT telvanor_existing STREQUAL \"\")
      cmake_path(GET telvanor_existing PARENT_PATH telvanor_existing)
    endwhile()
    if(telvanor_existing STREQUAL \"\")
      set(telvanor_existing .)
    endif()
    execute_process(COMMAND test -w \"\${telvanor_existing}\" RESULT_VARIABLE telvanor_unwritable)
    if(telvanor_unwritable)
      message(FATAL_ERROR \"The udev rule goes to \${telvanor_udev_dir}, which this user may not write; nothing was installed. \"
                          \"Install as root, or to a prefix in your home folder (cmake --install <build> --prefix ~/.local), \"
                          \"or configure with -DTELVANOR_UDEV_RULES_DIR= to leave the rule out.\")
    endif()
  endif()
")

install(TARGETS telvanor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(size ${telvanor_icon_sizes})
  install(FILES ${telvanor_icon_dir}/${size}x${size}/telvanor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(telvanor_desktop_source \"${PROJECT_SOURCE_DIR}/data/telvanor.desktop\")
  set(telvanor_desktop_build \"${PROJECT_BINARY_DIR}/desktop-entry\")
  set(CMAKE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(CMAKE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT cmake/desktop_entry.cmake)
install(FILES data/telvanor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(CODE "
  if(NOT telvanor_udev_dir STREQUAL \"\")
    file(INSTALL DESTINATION \"\${telvanor_udev_dir}\" TYPE FILE
         FILES \"${PROJECT_SOURCE_DIR}/data/70-telvanor.rules\")
  endif()
")

if(TELVANOR_TESTS)
  add_test(NAME install
           COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install ${PROJECT_BINARY_DIR} ${CMAKE_INSTALL_PREFIX}
                   "${TELVANOR_UDEV_RULES_DIR}" ${PROJECT_SOURCE_DIR}/src/window/telvanor_icon.xpm
                   ${PROJECT_SOURCE_DIR}/data/telvanor_icon_48.xpm)
  # The README's install once more as a user who is not root, on a machine
  # without GoogleTest. It builds the program with the default compiler, so
  # it runs in the normal build only.
  if(NOT TELVANOR_SANITIZE)
    add_test(NAME install_as_user
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-user-install ${PROJECT_SOURCE_DIR}
                     ${PROJECT_BINARY_DIR}/user-install)
    set_tests_properties(install_as_user PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)
  endif()
endif()
