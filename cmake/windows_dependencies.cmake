# The libraries of the Windows build, compiled from the sources scripts/windows-deps prepares
# from Debian's source packages. Each gets the target name its Debian package gives it on
# Linux, so the rest of the build names them the same way on both systems.
set(FERNO_WINDOWS_DEPS "${PROJECT_SOURCE_DIR}/build-windows-deps" CACHE PATH
    "Sources prepared by scripts/windows-deps")
if(NOT EXISTS "${FERNO_WINDOWS_DEPS}/complete")
  message(FATAL_ERROR "Run scripts/windows-deps first (no sources in ${FERNO_WINDOWS_DEPS})")
endif()
set(deps_include "${FERNO_WINDOWS_DEPS}/include")
# Windows 10 and later.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

add_library(ferno_nlohmann_json INTERFACE)
target_include_directories(ferno_nlohmann_json SYSTEM INTERFACE "${deps_include}")
add_library(nlohmann_json::nlohmann_json ALIAS ferno_nlohmann_json)

add_library(ferno_sqlite3 STATIC "${FERNO_WINDOWS_DEPS}/src/sqlite3.c")
target_include_directories(ferno_sqlite3 SYSTEM PUBLIC "${deps_include}")
# The same options Debian builds its library with where they matter to FERNO.
target_compile_definitions(ferno_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_ENABLE_JSON1 SQLITE_DEFAULT_FOREIGN_KEYS=0
  SQLITE_ENABLE_COLUMN_METADATA SQLITE_ENABLE_FTS5 SQLITE_ENABLE_DBSTAT_VTAB)
add_library(PkgConfig::SQLITE3 ALIAS ferno_sqlite3)

add_library(ferno_simdjson STATIC "${FERNO_WINDOWS_DEPS}/src/simdjson.cpp")
target_include_directories(ferno_simdjson SYSTEM PUBLIC "${deps_include}")
add_library(simdjson::simdjson ALIAS ferno_simdjson)

file(GLOB zlib_sources "${FERNO_WINDOWS_DEPS}/src/zlib/*.c")
add_library(ferno_zlib STATIC ${zlib_sources})
target_include_directories(ferno_zlib SYSTEM PUBLIC "${FERNO_WINDOWS_DEPS}/src/zlib")
add_library(ZLIB::ZLIB ALIAS ferno_zlib)

# cpp-httplib in its header-only form, on Winsock.
add_library(ferno_httplib INTERFACE)
target_include_directories(ferno_httplib SYSTEM INTERFACE "${deps_include}")
target_link_libraries(ferno_httplib INTERFACE ws2_32 crypt32)
add_library(PkgConfig::HTTPLIB ALIAS ferno_httplib)

# GoogleTest from the sources Debian's googletest package installs.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
