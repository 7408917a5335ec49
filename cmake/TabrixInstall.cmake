# Installation and the Debian package. `cmake --install build --prefix P` gives
#
#   P/bin/                    examhost, tabrix                             run path $ORIGIN/../lib
#   P/lib/                    libTabrix.so, libTabrixSpreadsheet.so and the platform's shared
#                             libraries                                    run path $ORIGIN
#   P/include/tabrix/tabrix.h the host's header: the nine exports and the notifications
#   P/share/doc/tabrix/       README.md and samples/
#   P/share/tabrix/registry/  the installation's registry store, holding the registration of
#                             "Excel.Application" with the installed P/lib/libTabrixSpreadsheet.so
#   P/lib/libTabrixLibreOffice.so  when the office's SDK was found: the LibreOffice spreadsheet,
#                             registered as the choice "libreoffice" of "Excel.Application"
#
# The lib folder is "lib", whatever GNUInstallDirs would choose: the run paths and the
# installation's store (platform/com/server_registration.h) are found relative to it.
# `cpack -G DEB` in the build folder packs the same tree under /usr: the package tabrix, and
# tabrix-libreoffice with the LibreOffice spreadsheet (it depends on the office, which the
# module's own package does not need).

# Installing and packing need only what is installed (make run's target `programs`), not the
# tests and benchmarks that the build's `all` holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tabrix)

set(TABRIX_INSTALLED_PROGRAMS examhost tabrix)
set(TABRIX_INSTALLED_LIBRARIES Tabrix TabrixSpreadsheet platform_com platform_win)

# In a system lib folder the platform's libraries carry the project's name.
set_target_properties(platform_com PROPERTIES OUTPUT_NAME tabrix_platform_com)
set_target_properties(platform_win PROPERTIES OUTPUT_NAME tabrix_platform_win)

set_target_properties(${TABRIX_INSTALLED_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
set_target_properties(${TABRIX_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
# The build folder has the same bin/ and lib/ layout, so the build's files carry the installed
# run paths too: a build run path padded for the rewrite at installation has empty entries,
# which make the loader look in the current folder for every library.
set_target_properties(${TABRIX_INSTALLED_PROGRAMS} ${TABRIX_INSTALLED_LIBRARIES}
                      PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
install(TARGETS ${TABRIX_INSTALLED_PROGRAMS} RUNTIME DESTINATION bin)
install(TARGETS ${TABRIX_INSTALLED_LIBRARIES} LIBRARY DESTINATION lib)
install(FILES ${PROJECT_SOURCE_DIR}/include/tabrix/tabrix.h DESTINATION include/tabrix)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/tabrix)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION share/doc/tabrix/samples
        USE_SOURCE_PERMISSIONS)

# The registration of the installed server library, written by the build's register_server.
install(CODE "
  set(TABRIX_REGISTER_PROGRAM \"$<TARGET_FILE:register_server>\")
  set(TABRIX_SERVER_FILE_NAME \"$<TARGET_FILE_NAME:TabrixSpreadsheet>\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/TabrixRegisterInstalled.cmake\")
")

set(CPACK_COMPONENTS_ALL tabrix)
if(TABRIX_LIBREOFFICE_FOUND)
  # The platform's libraries beside it, the office's in its program folder.
  set_target_properties(TabrixLibreOffice PROPERTIES BUILD_WITH_INSTALL_RPATH ON
                        INSTALL_RPATH "$ORIGIN;${TABRIX_OFFICE_PROGRAM_DIR}")
  install(TARGETS TabrixLibreOffice LIBRARY DESTINATION lib COMPONENT libreoffice)
  install(CODE "
    set(TABRIX_REGISTER_PROGRAM \"$<TARGET_FILE:register_server>\")
    set(TABRIX_SERVER_FILE_NAME \"$<TARGET_FILE_NAME:TabrixLibreOffice>\")
    set(TABRIX_SERVER_CHOICE libreoffice)
    include(\"${PROJECT_SOURCE_DIR}/cmake/TabrixRegisterInstalled.cmake\")
  " COMPONENT libreoffice)
  list(APPEND CPACK_COMPONENTS_ALL libreoffice)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tabrix developers <tabrix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "spreadsheet module of an examination system, with its host stand-in and tools")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_TABRIX_PACKAGE_NAME tabrix)
set(CPACK_DEBIAN_LIBREOFFICE_PACKAGE_NAME tabrix-libreoffice)
set(CPACK_COMPONENT_LIBREOFFICE_DESCRIPTION
    "LibreOffice Calc as the spreadsheet of the tabrix module (TABRIX_SPREADSHEET=libreoffice)")
# The library links the office's own libraries from its program folder, which dpkg-shlibdeps
# cannot map to packages: the office's package brings them.
set(CPACK_DEBIAN_LIBREOFFICE_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIBREOFFICE_PACKAGE_DEPENDS "tabrix (= ${PROJECT_VERSION}), libreoffice-calc")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The package carries no debugging information: the build tree keeps it.
set(CPACK_STRIP_FILES ON)
find_program(TABRIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TABRIX_DPKG_SHLIBDEPS)
  # Depends from the libraries the binaries really use.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # What dpkg-shlibdeps finds on Debian 12: the C and C++ runtimes, libuuid1, libminizip1
  # (which brings zlib1g; nothing links zlib directly), libdeflate0, and Qt with libxcb1 for
  # examhost's display.
  set(CPACK_DEBIAN_TABRIX_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libdeflate0 (>= 1.0), libgcc-s1 (>= 4.2), libminizip1 (>= 1.1), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.1.2), libqt6widgets6 (>= 6.3.0), libstdc++6 (>= 12), libuuid1 (>= 2.16), libxcb1")
endif()
include(CPack)
