# The packaging configuration (preset "package"): building it runs
# scripts/package, which makes the installer and the two zips in dist/, and
# builds the inspector of both Windows builds; its tests check the files and
# install, start and uninstall Pellow in a 64-bit and a 32-bit Wine prefix of
# their own (tests/e2e/package_*.sh).
set(PELLOW_DIST ${CMAKE_SOURCE_DIR}/dist)
set(PELLOW_SETUP ${PELLOW_DIST}/Pellow-${PROJECT_VERSION}-setup.exe)

add_custom_target(packages ALL
  COMMAND ${CMAKE_COMMAND} -E env PELLOW_DIST=${PELLOW_DIST} ${CMAKE_SOURCE_DIR}/scripts/package
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_SOURCE_DIR}/build/win32 --target pellowtool
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_SOURCE_DIR}/build/win64 --target pellowtool
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  USES_TERMINAL
  COMMENT "Building the installer and the zips")

set(PELLOW_PACKAGE_ENV
  "PELLOW_SOURCE=${CMAKE_SOURCE_DIR}" "PELLOW_DIST=${PELLOW_DIST}" "PELLOW_VERSION=${PROJECT_VERSION}")

# The files themselves.
add_test(NAME package_files COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/package_files.sh)
set_tests_properties(package_files PROPERTIES ENVIRONMENT "${PELLOW_PACKAGE_ENV}")

# Signing with a certificate made for the test; the signed installer is tried in the 64-bit prefix.
add_test(NAME package_signing
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-wine ${CMAKE_BINARY_DIR}/win64
          bash ${CMAKE_SOURCE_DIR}/tests/e2e/package_signing.sh)
set_tests_properties(package_signing PROPERTIES ENVIRONMENT "${PELLOW_PACKAGE_ENV}")

# Install and uninstall under Wine, each in a prefix of its own inside this build tree.
foreach(bits 64 32)
  add_test(NAME package_install_win${bits}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-wine ${CMAKE_BINARY_DIR}/win${bits}
            bash ${CMAKE_SOURCE_DIR}/tests/e2e/package_install.sh)
  set_tests_properties(package_install_win${bits} PROPERTIES ENVIRONMENT
    "${PELLOW_PACKAGE_ENV};PELLOW_SETUP=${PELLOW_SETUP};PELLOW_TOOL_EXE=${CMAKE_SOURCE_DIR}/build/win${bits}/tools/pellowtool.exe")
endforeach()

# The installer's and the uninstaller's pages, clicked through in the 64-bit prefix.
add_test(NAME package_wizard_win64
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-wine ${CMAKE_BINARY_DIR}/win64
          bash ${CMAKE_SOURCE_DIR}/tests/e2e/package_wizard.sh)
set_tests_properties(package_wizard_win64 PROPERTIES ENVIRONMENT
  "${PELLOW_PACKAGE_ENV};PELLOW_SETUP=${PELLOW_SETUP};PELLOW_TOOL_EXE=${CMAKE_SOURCE_DIR}/build/win64/tools/pellowtool.exe")
