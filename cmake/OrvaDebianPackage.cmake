# The Debian package orva-kit (cpack -G DEB in the build folder): everything
# `cmake --install` puts in place, under /usr, with its dependencies
# declared, so that
#   apt-get install ./orva-kit_22.0.4_amd64.deb
# installs it with what it needs on a fresh Debian machine.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orva-kit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "OrvaSuite")
set(CPACK_PACKAGE_CONTACT "OrvaSuite developers <developers@orvasuite.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OrvaSuite add-on kit: the BW_ kit, the add-on glue, orva-host and the tools")
set(CPACK_PACKAGE_DESCRIPTION
    "Everything an add-on of the OrvaSuite is built and tested with: the BW_ kit, the add-on glue and the \
host runtime with their headers and the OrvaKit CMake package (find_package(OrvaKit)), orva-host (a headless \
host that loads add-on bundles and plays scripts), orva-validate (the validator an add-on runs in CI), the \
tools orva-settings, orva-versions and orva-mkpdf, and the OrvaSuiteLibrary add-on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # orva-kit_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs and the runtime link (libcurl, libstdc++, ...),
# as dpkg-shlibdeps reads them off the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The two font families orva-validate's fit check (and orva-mkpdf) measure
# texts in; dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-vlgothic")
# What building an add-on with the package takes; running orva-host and the
# tools does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake (>= 3.20), g++")
set(CPACK_STRIP_FILES OFF)
include(CPack)
