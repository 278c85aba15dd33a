# A script that the build runs: writes OUTPUT, the source file with the check values of the two companion modules.

# Unless the variable has a value, gives it the one that FileIntegrityCheck computes for the file.
function(default_to_check_value variable file)
    if("${${variable}}" STREQUAL "")
        file(MD5 ${file} digest)
        string(TOUPPER ${digest} digest)
        string(MD5 value ${digest}${digest})
        string(TOUPPER ${value} value)
        set(${variable} ${value} PARENT_SCOPE)
    endif()
endfunction()

default_to_check_value(IJL_DIGEST ${IJL_FILE})
default_to_check_value(RAW_DIGEST ${RAW_FILE})

file(WRITE ${OUTPUT} "#include \"front/companions/integrity_check.h\"

const std::string_view velk::kIjlDigest = \"${IJL_DIGEST}\";
const std::string_view velk::kRawDigest = \"${RAW_DIGEST}\";
")
