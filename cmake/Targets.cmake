set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Adds every source file below the given folders to a target.
function(velk_add_folders target)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    target_sources(${target} PRIVATE ${sources})
endfunction()

# Makes a library find its siblings wherever the folder is moved, without being rewritten when it is installed.
function(velk_lives_beside_siblings target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# Leaves only the given symbols in a library's dynamic symbol table.
function(velk_export_only target)
    list(JOIN ARGN "; " symbols)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: ${symbols}; local: *; };\n")
    target_link_options(${target} PRIVATE LINKER:--version-script=${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# A module that the library loads at run time, built from the sources below the current folder. Tests and
# fuzzers link the same code as ${target}Objects.
function(velk_add_module target)
    cmake_parse_arguments(PARSE_ARGV 1 module "" FILE "EXPORTS;LINKS")
    add_library(${target}Objects OBJECT)
    velk_add_folders(${target}Objects ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target}Objects PUBLIC VelkPlatform velk_internal_headers ${module_LINKS})

    add_library(${target} MODULE)
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${module_FILE})
    target_link_libraries(${target} PRIVATE ${target}Objects)
    velk_export_only(${target} ${module_EXPORTS})
    velk_lives_beside_siblings(${target})
endfunction()
