# Run at install: registers the installed spreadsheet server library in the installation's
# registry store, <prefix>/share/tabrix/registry (below DESTDIR when one is set, as when CPack
# stages a package). The registration names the library where it will be run from:
# <prefix>/lib, without DESTDIR.
# Expects TABRIX_REGISTER_PROGRAM (the build's register_server) and TABRIX_SERVER_FILE_NAME;
# TABRIX_SERVER_CHOICE, when set, registers the library as that choice of the server.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
get_filename_component(store "$ENV{DESTDIR}${prefix}/share/tabrix/registry" ABSOLUTE)
set(library "${prefix}/lib/${TABRIX_SERVER_FILE_NAME}")
set(choice_options)
if(TABRIX_SERVER_CHOICE)
  set(choice_options --choice "${TABRIX_SERVER_CHOICE}")
endif()
message(STATUS "Registering: Excel.Application ${TABRIX_SERVER_CHOICE} = ${library} in ${store}")
execute_process(COMMAND "${TABRIX_REGISTER_PROGRAM}" --store "${store}" ${choice_options}
                        Excel.Application "${library}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "register_server failed (${result})")
endif()
