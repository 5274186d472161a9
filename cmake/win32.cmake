# The Windows side: the resource script, Pellow.scr, and the tests that run under Wine.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# GCC 12 reports false -Wrestrict overlaps inside std::string's inline code
# (GCC bug 105329), on i686 only; the warning is off here, every other stays an error.
add_compile_options(-Wno-restrict)

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
enable_language(RC)

# Logos and icon are drawn by a script of ours at build time.
set(PELLOW_RES_DIR ${CMAKE_BINARY_DIR}/resources)
set(PELLOW_RES_FILES ${PELLOW_RES_DIR}/pellow.ico ${PELLOW_RES_DIR}/logo101.bmp
    ${PELLOW_RES_DIR}/logo102.bmp ${PELLOW_RES_DIR}/logo103.bmp)
add_custom_command(
  OUTPUT ${PELLOW_RES_FILES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/src/resources/make_images.py ${PELLOW_RES_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/make_images.py
  COMMENT "Drawing the logos and the icon")
add_custom_target(pellow_images DEPENDS ${PELLOW_RES_FILES})
# The version block and the manifest take their numbers from project(VERSION) in
# CMakeLists.txt; the manifest names no processor, so one text serves both builds.
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${PELLOW_RES_DIR}/pellow_version.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/src/resources/pellow.manifest.in ${PELLOW_RES_DIR}/pellow.manifest @ONLY)

# The resources go into an object library so the in-process tests load the very same bitmaps.
add_library(pellow_rc OBJECT ${CMAKE_SOURCE_DIR}/src/resources/pellow.rc)
add_dependencies(pellow_rc pellow_images)
target_include_directories(pellow_rc PRIVATE ${PELLOW_RES_DIR} ${CMAKE_SOURCE_DIR}/src/resources)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/resources/pellow.rc PROPERTIES
  OBJECT_DEPENDS "${PELLOW_RES_FILES};${PELLOW_RES_DIR}/pellow.manifest;${PELLOW_RES_DIR}/pellow_version.h")

set(PELLOW_SYSTEM_LIBS user32 gdi32 advapi32 shell32 comctl32 ole32 windowscodecs uuid)
add_library(pellow_win STATIC ${PELLOW_WIN_SOURCES})
target_link_libraries(pellow_win PUBLIC pellow_core ${PELLOW_SYSTEM_LIBS})

add_executable(Pellow WIN32 ${CMAKE_SOURCE_DIR}/src/app/entry_win.cpp $<TARGET_OBJECTS:pellow_rc>)
target_link_libraries(Pellow PRIVATE pellow_win)
target_link_options(Pellow PRIVATE -municode)
set_target_properties(Pellow PROPERTIES SUFFIX ".scr" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# GoogleTest from the sources Debian ships, built with this very toolchain.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main)
  target_compile_options(${t} PRIVATE -Wno-error)
endforeach()

# The platform-free tests once more, as i686 code: the physics must give the same results.
add_executable(core_tests ${PELLOW_HOST_TESTS})
target_link_libraries(core_tests PRIVATE pellow_core gtest_main)
add_test(NAME core_tests COMMAND core_tests)

# One in-process Wine test program per subsystem: tests/<subsystem>/*_wintest.cpp.
file(GLOB PELLOW_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${PELLOW_TEST_DIRS})
  file(GLOB wintests CONFIGURE_DEPENDS ${dir}/*_wintest.cpp)
  if(wintests)
    get_filename_component(sub ${dir} NAME)
    add_executable(wintests_${sub} ${wintests} ${CMAKE_SOURCE_DIR}/tests/common/wintest_main_win.cpp
                   $<TARGET_OBJECTS:pellow_rc>)
    target_include_directories(wintests_${sub} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(wintests_${sub} PRIVATE pellow_win gtest)
    add_test(NAME wine_${sub} COMMAND wintests_${sub})
  endif()
endforeach()
# The Linux hack's scene, compared frame by frame with the Windows sprites.
if(TARGET wintests_xhack)
  target_sources(wintests_xhack PRIVATE ${PELLOW_XHACK_CORE_SOURCES})
endif()

# Small Windows programs the end-to-end scripts drive: tests/tools/<name>.cpp -> <name>.exe.
file(GLOB PELLOW_TOOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp)
foreach(src ${PELLOW_TOOLS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${PELLOW_SYSTEM_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endforeach()

# End-to-end scripts: tests/e2e/*.sh, each run against the built Pellow.scr.
file(GLOB PELLOW_E2E CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
# The packaging scripts (package_*.sh) run in the packaging configuration, cmake/package.cmake.
list(FILTER PELLOW_E2E EXCLUDE REGEX "/package_[^/]*\\.sh$")
# The huge desktop is about the 32-bit address space: the 64-bit program has
# room for its snapshot there, so the test means nothing for it.
# The wallpaper's end-to-end script runs with the 32-bit program only: on a
# fresh 64-bit prefix it once ended without saying where (the ERR trap in it now
# tells); the 64-bit build still runs the wallpaper's in-process tests.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(FILTER PELLOW_E2E EXCLUDE REGEX "/saver_huge\\.sh$")
  list(FILTER PELLOW_E2E EXCLUDE REGEX "/saver_wallpaper\\.sh$")
endif()
foreach(script ${PELLOW_E2E})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name} COMMAND bash ${script})
  set_tests_properties(e2e_${name} PROPERTIES
    ENVIRONMENT "PELLOW_BUILD=${CMAKE_BINARY_DIR};PELLOW_SOURCE=${CMAKE_SOURCE_DIR}")
endforeach()

# GDI benchmark under Wine (bench/*_winbench.cpp), run by scripts/bench.
file(GLOB PELLOW_WIN_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_winbench.cpp)
foreach(src ${PELLOW_WIN_BENCHES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src} $<TARGET_OBJECTS:pellow_rc>)
  target_link_libraries(${name} PRIVATE pellow_win)
endforeach()
