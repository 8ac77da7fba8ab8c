# What `cmake --install` puts under the prefix, and the Debian package CPack builds from it.
include(GNUInstallDirs)

set(TAVIMOR_MAINTAINER "tavimor maintainers <maintainers@tavimor.example.org>"
    CACHE STRING "Maintainer named in the Debian package")

find_program(GZIP_PROGRAM gzip REQUIRED)

# Manual pages and the changelog carry the version; Debian wants them compressed
# without a time stamp (-n) so that two builds give the same bytes.
set(tavimor_docs "")
function(tavimor_gzipped_doc source output)
  set(plain ${CMAKE_BINARY_DIR}/doc/${output})
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${plain} > ${plain}.gz
    DEPENDS ${plain} ${source}
    VERBATIM)
  set(tavimor_docs ${tavimor_docs} ${plain}.gz PARENT_SCOPE)
endfunction()

string(TIMESTAMP TAVIMOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
tavimor_gzipped_doc(${CMAKE_SOURCE_DIR}/man/tavimor.1.in tavimor.1)
tavimor_gzipped_doc(${CMAKE_SOURCE_DIR}/man/tavimor.cfg.5.in tavimor.cfg.5)
tavimor_gzipped_doc(${CMAKE_SOURCE_DIR}/packaging/changelog.in changelog)
add_custom_target(docs ALL DEPENDS ${tavimor_docs})

install(TARGETS tavimor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/doc/tavimor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/tavimor.cfg.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES README.md packaging/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/node examples/husky-point DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN .keep EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen area manager for FidoNet sysops")
# Debian wants the long description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "tavimor shows the echomail and file areas that a FidoNet uplink offers,\n"
  "one list for each of the node's addresses. The sysop marks areas to order\n"
  "or cancel; on confirmation tavimor writes the request netmail to the\n"
  "uplink's AreaFix or FileScan robot (into a *.MSG folder or a JAM or Squish\n"
  "netmail base), updates the area list and adds or removes the areas in the\n"
  "tosser's configuration: Squish, AREA.BBS, husky fidoconfig or CrashMail II\n"
  "prefs. It reads the robots' answers, and has commands for scripts as well.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVIMOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
