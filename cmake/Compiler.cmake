set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${VELK_WARNINGS_AS_ERRORS})

add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers
    -fno-semantic-interposition
    # Pixels are read through whatever type suits their format.
    -fno-strict-aliasing
    # Fused multiply-adds would make rounded results depend on the processor.
    -ffp-contract=off
    # Unique symbols would pin the libraries in the host's process for good.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fno-gnu-unique>
    # GCC 12 reports these inside the standard library's own string and vector code.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-restrict$<SEMICOLON>-Wno-stringop-overflow$<SEMICOLON>-Wno-array-bounds>)

if(VELK_SANITIZERS)
    add_compile_options(-fsanitize=${VELK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(VELK_SANITIZED _GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VELK_SANITIZERS})
else()
    add_link_options(LINKER:--no-undefined LINKER:--as-needed)
endif()

if(VELK_FUZZING)
    add_compile_options(-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
    # Large pictures only slow the search. This still holds the base picture of a Photo-CD.
    add_compile_definitions(VELK_FUZZING VELK_MAX_PICTURE_BYTES=1310720)
endif()
