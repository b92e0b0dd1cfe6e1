# ferno.exe, the Windows program: the loopback server in a GUI-subsystem program (no console)
# that shows the interface in Edge's app mode. Included by this directory's CMakeLists.txt.
add_library(ferno_edge_launch STATIC edge_launch.cpp)
target_include_directories(ferno_edge_launch PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(ferno_edge_launch PRIVATE ${ferno_app_warnings})

set(FERNO_ICON ${PROJECT_SOURCE_DIR}/assets/icons/icon.ico)
configure_file(ferno.rc ${CMAKE_CURRENT_BINARY_DIR}/ferno.rc @ONLY)

add_executable(ferno WIN32
  windows_main.cpp
  single_instance.cpp
  windows_file_dialogs.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/ferno.rc
)
target_link_libraries(ferno PRIVATE ferno_loopback_server ferno_edge_launch ole32 shell32 uuid advapi32)
target_compile_options(ferno PRIVATE ${ferno_app_warnings})
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/ferno.rc APPEND PROPERTY OBJECT_DEPENDS ${FERNO_ICON})
