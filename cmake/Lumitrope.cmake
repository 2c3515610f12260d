# Shared build rules for every Lumitrope target.

function(lumitrope_warnings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LUMITROPE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# lumitrope_library(<name> [INCLUDE_ROOT <dir>] [DEPS <targets...>] [EXTRA_DIRS <subdirs...>])
#
# One library per directory: every .cpp/.h/.ui/.qrc file in the directory (and in the
# listed EXTRA_DIRS) belongs to it. A directory without sources yet becomes an
# INTERFACE library so that dependents link against it unchanged once it fills up.
# INCLUDE_ROOT is the folder dependents include from; it defaults to the directory itself.
function(lumitrope_library name)
  cmake_parse_arguments(L "" "INCLUDE_ROOT" "DEPS;EXTRA_DIRS" ${ARGN})
  set(patterns *.cpp *.h *.ui *.qrc)
  set(globs)
  foreach(dir "." ${L_EXTRA_DIRS})
    foreach(p ${patterns})
      list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${p}")
    endforeach()
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${globs})
  set(cpp_files ${files})
  list(FILTER cpp_files INCLUDE REGEX "\\.cpp$")
  if(NOT L_INCLUDE_ROOT)
    set(L_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(cpp_files)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC "${L_INCLUDE_ROOT}")
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${PROJECT_SOURCE_DIR}/resources/ui")
    lumitrope_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${L_INCLUDE_ROOT}")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# lumitrope_test(<name> DEPS <targets...> [LABELS <labels...>] [DISPLAY])
#
# One GoogleTest executable from every .cpp in the calling directory. Tests run on
# Qt's offscreen platform unless DISPLAY is given (OpenGL and end-to-end window tests,
# which need a real X server: each run starts a private Xvfb).
function(lumitrope_test name)
  cmake_parse_arguments(T "DISPLAY" "" "DEPS;LABELS;SOURCES" ${ARGN})
  if(T_SOURCES)
    set(files ${T_SOURCES})
  else()
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${files})
  if(T_DISPLAY)
    target_link_libraries(${name} PRIVATE lumitrope_test_main_display ${T_DEPS})
    # Each run of a display test gets an X server of its own (see tests/support/own-display).
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/support/own-display")
  else()
    target_link_libraries(${name} PRIVATE lumitrope_test_main ${T_DEPS})
  endif()
  lumitrope_warnings(${name})
  set(properties TIMEOUT 300)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
