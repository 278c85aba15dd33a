include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS VelkImage VelkPlatform EXPORT VelkImage INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/velk TYPE INCLUDE)
# As plain files, which nothing strips or rewrites: the library checks two of them against their digests.
install(PROGRAMS $<TARGET_FILE:VelkImaging> $<TARGET_FILE:velk_ijl> $<TARGET_FILE:velk_raw>
    DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/VelkImage)
install(EXPORT VelkImage NAMESPACE VelkImage:: FILE VelkImageConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(VelkImageConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelkImageConfigVersion.cmake DESTINATION ${package_folder})

# The file finds the headers from its own place, so the prefix may be chosen when installing, and moved afterwards.
file(RELATIVE_PATH headers_from_libraries ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/velkimage.pc.in velkimage.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkimage.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
