# Shared build rules for the project's own targets.

set(TAVOLLE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Where `cmake --install` puts the demo game's folder, below the prefix.
include(GNUInstallDirs)
set(TAVOLLE_DEMO_DESTINATION ${CMAKE_INSTALL_DATADIR}/tavolle/demo)

if(TAVOLLE_SANITIZE OR TAVOLLE_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVOLLE_TSAN)
  if(TAVOLLE_SANITIZE OR TAVOLLE_FUZZ)
    message(FATAL_ERROR "ThreadSanitizer does not combine with the other sanitizers")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TAVOLLE_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings on for our own code, and errors (the fuzz build uses clang, whose extra
# warnings are reported but do not stop it).
function(tavolle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT TAVOLLE_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tavolle_library(<name> [SOURCES files...] [DEPS targets...])
# A static library of one folder; an interface library while the folder has no sources yet.
# Sources are found by the folder's own CMakeLists (usually a CONFIGURE_DEPENDS glob).
function(tavolle_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${TAVOLLE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    tavolle_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${TAVOLLE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The .cpp files directly inside the calling folder.
macro(tavolle_folder_sources var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
endmacro()

# tavolle_screen(<name> [DEPS targets...])
# The library of one screen folder (screens/<name>/): its .cpp files over the game's context,
# linked into tavolle_screens, which app/ links.
function(tavolle_screen name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tavolle_library(tavolle_screen_${name} SOURCES ${sources} DEPS tavolle_game ${ARG_DEPS})
  target_link_libraries(tavolle_screens INTERFACE tavolle_screen_${name})
endfunction()
