# Run by `cmake --install`: installs the desktop entry with the installed
# program's full path as its command, so that the menu starts it whether or
# not the prefix's bin folder is on the PATH (~/.local/bin often is not until
# the next login). Needs telvanor_desktop_source and telvanor_desktop_build.
set(telvanor_program "${CMAKE_INSTALL_BINDIR}")
cmake_path(ABSOLUTE_PATH telvanor_program BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
cmake_path(APPEND telvanor_program telvanor)
# The desktop entry's quoting: a path with other characters goes in double
# quotes with \ " ` $ escaped, and each \ doubled once more for the file.
if(telvanor_program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(telvanor_exec "${telvanor_program}")
else()
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" telvanor_exec "${telvanor_program}")
  string(REPLACE "\\" "\\\\" telvanor_exec "${telvanor_exec}")
  set(telvanor_exec "\"${telvanor_exec}\"")
endif()
file(READ "${telvanor_desktop_source}" telvanor_entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${telvanor_exec}" telvanor_entry "${telvanor_entry}")
file(MAKE_DIRECTORY "${telvanor_desktop_build}")
file(WRITE "${telvanor_desktop_build}/telvanor.desktop" "${telvanor_entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications" TYPE FILE
     FILES "${telvanor_desktop_build}/telvanor.desktop")
