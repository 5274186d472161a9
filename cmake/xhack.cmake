# The Linux program: pellow, an XScreenSaver hack (src/xhack), its tests, its
# installation and its Debian package. Native builds only.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(X11 REQUIRED)
if(NOT X11_Xext_FOUND)
  message(FATAL_ERROR "pellow needs the X11 shared-memory extension library (Debian: libxext-dev)")
endif()

# The logos, drawn by the same script as Pellow.scr's, built into the program.
set(PELLOW_XHACK_GEN ${CMAKE_BINARY_DIR}/xhack)
set(PELLOW_XHACK_BMPS ${PELLOW_XHACK_GEN}/logo101.bmp ${PELLOW_XHACK_GEN}/logo102.bmp ${PELLOW_XHACK_GEN}/logo103.bmp)
add_custom_command(
  OUTPUT ${PELLOW_XHACK_GEN}/logos_data.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/src/resources/make_images.py ${PELLOW_XHACK_GEN}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/src/xhack/embed_logos.py ${PELLOW_XHACK_GEN}/logos_data.cpp
          ${PELLOW_XHACK_BMPS}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/make_images.py ${CMAKE_SOURCE_DIR}/src/xhack/embed_logos.py
  COMMENT "Drawing the logos for pellow")

add_library(pellow_xhack STATIC ${PELLOW_XHACK_CORE_SOURCES} ${PELLOW_XHACK_GEN}/logos_data.cpp)
target_link_libraries(pellow_xhack PUBLIC pellow_core)

add_executable(pellow ${CMAKE_SOURCE_DIR}/src/xhack/main.cpp ${CMAKE_SOURCE_DIR}/src/xhack/x11_display.cpp)
target_include_directories(pellow PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(pellow PRIVATE pellow_xhack ${X11_LIBRARIES} ${X11_Xext_LIB})

# Its platform-free tests (tests/xhack/*_xtest.cpp).
file(GLOB PELLOW_XHACK_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/xhack/*_xtest.cpp)
add_executable(xhack_tests ${PELLOW_XHACK_TESTS})
target_link_libraries(xhack_tests PRIVATE pellow_xhack GTest::gtest_main)
target_compile_definitions(xhack_tests PRIVATE PELLOW_XHACK_XML="${CMAKE_SOURCE_DIR}/src/xhack/pellow.xml")
add_test(NAME xhack_tests COMMAND xhack_tests)

# The program itself under Xvfb and inside the real XScreenSaver daemon, and
# its package (tests/xhack/*.sh). Once is enough: not again under the sanitizers.
if(NOT PELLOW_SANITIZE)
  file(GLOB PELLOW_XHACK_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/xhack/*.sh)
  foreach(script ${PELLOW_XHACK_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME xhack_${name} COMMAND bash ${script})
    set_tests_properties(xhack_${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
      ENVIRONMENT "PELLOW_BUILD=${CMAKE_BINARY_DIR};PELLOW_SOURCE=${CMAKE_SOURCE_DIR}")
  endforeach()
endif()

# Installed where XScreenSaver looks for hacks and their settings pages.
include(GNUInstallDirs)
install(TARGETS pellow RUNTIME DESTINATION libexec/xscreensaver)
install(FILES ${CMAKE_SOURCE_DIR}/src/xhack/pellow.xml DESTINATION share/xscreensaver/config)
# The folder of the generated files exists before anything is written there.
file(MAKE_DIRECTORY ${PELLOW_XHACK_GEN})
add_custom_command(
  OUTPUT ${PELLOW_XHACK_GEN}/pellow.6.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/src/xhack/pellow.6 > ${PELLOW_XHACK_GEN}/pellow.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/src/xhack/pellow.6)
add_custom_command(
  OUTPUT ${PELLOW_XHACK_GEN}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/src/xhack/changelog > ${PELLOW_XHACK_GEN}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/src/xhack/changelog)
add_custom_target(pellow_docs ALL DEPENDS ${PELLOW_XHACK_GEN}/pellow.6.gz ${PELLOW_XHACK_GEN}/changelog.gz)
install(FILES ${PELLOW_XHACK_GEN}/pellow.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/src/xhack/copyright ${PELLOW_XHACK_GEN}/changelog.gz
        DESTINATION share/doc/pellow-xscreensaver)

# cpack -G DEB: pellow-xscreensaver_<version>_<arch>.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellow-xscreensaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pellow developers <pellow@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flying logos screen saver for XScreenSaver")
set(CPACK_PACKAGE_DESCRIPTION "Pellow's logos fly across the desktop, bounce off its edges and off
each other, optionally leave trails, over a picture of the desktop or black.
This is the XScreenSaver hack of the Windows screen saver of the same name.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The bare window the Xvfb test gives the hack with -window-id.
add_executable(xhack_test_window ${CMAKE_SOURCE_DIR}/tests/xhack/test_window.cpp)
target_include_directories(xhack_test_window PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(xhack_test_window PRIVATE ${X11_LIBRARIES})
