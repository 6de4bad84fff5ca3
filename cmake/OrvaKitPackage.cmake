# The OrvaKit CMake package that `cmake --install` (and the .deb) carries:
# the exported targets, a relocatable config with its version file, and the
# bundle function with its scripts. An add-on of the suite needs only
#   find_package(OrvaKit 22.0 CONFIG REQUIRED)
include(CMakePackageConfigHelpers)

install(EXPORT OrvaKitTargets NAMESPACE Orva:: DESTINATION ${ORVA_INSTALL_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvaKitConfig.cmake.in
    ${PROJECT_BINARY_DIR}/OrvaKitConfig.cmake
    INSTALL_DESTINATION ${ORVA_INSTALL_CMAKE_DIR}
    PATH_VARS ORVA_INSTALL_KIT_RESOURCES_DIR)
# 22.0.x: the host release an add-on is built for, and the kit's interface
# within it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvaKitConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/OrvaKitConfig.cmake
    ${PROJECT_BINARY_DIR}/OrvaKitConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaAddonBundle.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaBundleResources.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaResourceBlocks.cmake
    DESTINATION ${ORVA_INSTALL_CMAKE_DIR})
