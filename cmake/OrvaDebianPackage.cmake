# The Debian packages (cpack in the build folder), one per part of what
# `cmake --install` puts in place, under /usr, as Debian's tools expect
# them:
#   liborva-runtime22  the host runtime library (its soname's package) and
#                      its network module
#   orva-kit           orva-host, orva-validate, the tools, their manual
#                      pages and the OrvaSuiteLibrary add-on
#   orva-kit-dev       the kit's headers and static libraries, the .so link,
#                      the OrvaKit CMake package and the kit's resources, the
#                      developers' guide and the example add-on
# Each is stripped; its debug symbols go into NAME-dbgsym_VERSION_ARCH.ddeb.
# So that
#   apt-get install ./build/package/*.deb
# installs them with what they need on a fresh Debian machine.
set(orva_runtime_package liborva-runtime${PROJECT_VERSION_MAJOR})
set(orva_packages
    "${ORVA_COMPONENT_LIBRARY}|${orva_runtime_package}"
    "programs|orva-kit"
    "${ORVA_COMPONENT_DEVELOPMENT}|orva-kit-dev")

# A build folder configured before the libraries went to the multiarch
# folder still names "lib".
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    message(WARNING "The libraries are installed in ${CMAKE_INSTALL_LIBDIR}, not in Debian's multiarch folder "
                    "lib/${CMAKE_LIBRARY_ARCHITECTURE}: the Debian packages want a build folder configured "
                    "afresh (cmake --preset package).")
endif()

# Every install rule belongs to one of the packages: a component of its own
# would be left out of them without a word.
get_cmake_property(orva_components COMPONENTS)
foreach(component ${orva_components})
    if(NOT "${orva_packages}" MATCHES "(^|;)${component}\\|")
        message(FATAL_ERROR "Files are installed as the component \"${component}\", which no Debian package "
                            "carries: install them as one of ${orva_packages} (cmake/OrvaDebianPackage.cmake)")
    endif()
endforeach()

# The changelog's latest entry is this release: a new version needs its entry.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog orva_changelog_top LIMIT_COUNT 1)
if(NOT orva_changelog_top MATCHES "^orva-kit \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog begins with \"${orva_changelog_top}\": "
                        "write the entry of ${PROJECT_VERSION} above it")
endif()

# Every package's documents: the copyright file (the project's licence, and
# those of what its files carry: the fonts of the guides, the header-only
# libraries of the programs) and the changelog, compressed.
set(orva_changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
orva_gzip(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${orva_changelog_gz})
add_custom_target(orva_debian_changelog ALL DEPENDS ${orva_changelog_gz})
foreach(pair ${orva_packages})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${orva_changelog_gz}
        DESTINATION ${ORVA_INSTALL_DOC_ROOT}/${package} COMPONENT ${component})
    string(TOUPPER ${component} upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endforeach()

# The library's shlibs (what an add-on or a program linked with it depends
# on) and the trigger that runs ldconfig once per installation.
set(ORVA_RUNTIME_SOVERSION ${PROJECT_VERSION_MAJOR})
set(ORVA_RUNTIME_PACKAGE ${orva_runtime_package})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/shlibs.in ${PROJECT_BINARY_DIR}/debian/shlibs @ONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/debian/shlibs ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${ORVA_COMPONENT_LIBRARY} programs ${ORVA_COMPONENT_DEVELOPMENT})
set(CPACK_PACKAGE_NAME orva-kit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "OrvaSuite")
set(CPACK_PACKAGE_CONTACT "OrvaSuite developers <developers@orvasuite.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # NAME_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SOURCE orva-kit)
# Each package depends on those it needs of the three, at this version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The libraries the programs and the runtime link (libcurl, libstdc++, ...),
# as dpkg-shlibdeps reads them off the binaries; the runtime library is
# found in the build, and its package is a dependency of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/host/runtime)
# Stripped, each binary's debug symbols in the -dbgsym package, found by its
# build id.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The two font families the fit check (orva-validate's, orva-pictures') and
# orva-mkpdf measure
# texts in; dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-vlgothic")
# What building an add-on with the kit takes.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "cmake (>= 3.20), g++")

set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "OrvaSuite add-on kit: the host runtime library
The runtime of orva-host and of the add-ons it loads: one run loop, one
dialog manager, the text codecs, files, HTTP and the resource reader, shared
by the host and every add-on module.")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "OrvaSuite add-on kit: orva-host, orva-validate and the tools
What an add-on of the OrvaSuite is run and tested with: orva-host (a headless
host that loads add-on bundles and plays scripts), orva-validate (the
validator an add-on runs in CI), orva-pictures (every window of an add-on
drawn in each of its languages, and the fit check), the tools orva-settings,
orva-versions, orva-mkpdf and orva-strings with their manual pages, and the
OrvaSuiteLibrary add-on.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "OrvaSuite add-on kit: headers, libraries and the CMake package
What an add-on of the OrvaSuite is built with: the BW_ kit and the add-on
glue (static libraries) with their headers and those of the host API, the
OrvaKit CMake package (find_package(OrvaKit)), the kit's own resources, the
developers' guide and the example add-on in /usr/share/doc/orva-kit-dev.")

include(CPack)
cpack_add_component(${ORVA_COMPONENT_LIBRARY} DISPLAY_NAME "Host runtime library")
cpack_add_component(programs DISPLAY_NAME "orva-host, orva-validate and the tools"
    DEPENDS ${ORVA_COMPONENT_LIBRARY})
cpack_add_component(${ORVA_COMPONENT_DEVELOPMENT} DISPLAY_NAME "Development files"
    DEPENDS ${ORVA_COMPONENT_LIBRARY} programs)
