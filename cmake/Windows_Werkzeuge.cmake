# The compilers for 64-bit Windows (mingw-w64 with POSIX threads, which the
# C++ threads and Qt need), for the cross build of Qt and of Kullerreihe.
# The Windows Qt is looked for where scripts/windows-build puts it, unless
# KULLERREIHE_QT_WINDOWS names another folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(Ziel x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${Ziel}-gcc-posix)
set(CMAKE_CXX_COMPILER ${Ziel}-g++-posix)
set(CMAKE_RC_COMPILER ${Ziel}-windres)

# Qt's tools (moc, uic, rcc) run on this machine: Debian's own, of the same
# Qt version.
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")

if(DEFINED ENV{KULLERREIHE_QT_WINDOWS})
  set(Qt_Windows "$ENV{KULLERREIHE_QT_WINDOWS}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(Qt_Windows "$ENV{XDG_CACHE_HOME}/kullerreihe/qt-windows")
else()
  set(Qt_Windows "$ENV{HOME}/.cache/kullerreihe/qt-windows")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${Ziel})
if(EXISTS "${Qt_Windows}/lib/cmake/Qt6")
  list(APPEND CMAKE_FIND_ROOT_PATH "${Qt_Windows}")
  list(APPEND CMAKE_PREFIX_PATH "${Qt_Windows}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
