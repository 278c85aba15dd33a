/*
 * Compares a file's doubly hashed digest with a known value; the comparison is exact, so
 * lower-case expected text never matches.
 */
#include "front/companions/integrity_check.h"

#include "front/companions/md5.h"

namespace velk {

bool FileIntegrityCheck(WideView fileName, std::string_view expected) {
    return Attempt([&] {
        const std::string digest = MD5DigestToHex(MD5File(fileName));
        return MD5DigestToHex(MD5String(digest + digest)) == expected;
    });
}

}  // namespace velk
