/*
 * Tests the MD5 code, the file check built on digests, and the loading of the two decoder modules
 * that ship beside the library. The module tests copy a real module into a scratch folder, intact
 * or with one bit changed, and see whether it is accepted. They also fix when a folder is searched
 * and how long the answer is kept.
 */
#include "front/companions/integrity_check.h"

#include <gtest/gtest.h>

#include "front/companions/ijl_decoder.h"
#include "front/companions/md5.h"
#include "front/raw/raw_binding.h"
#include "support/files.h"

namespace velk {
namespace {

TEST(MD5, GivesTheKnownDigests) {
    const std::pair<std::string, const char*> cases[] = {
        // The test suite of RFC 1321.
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // The longest text whose length fits in its last block, and the shortest whose length does not.
        {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {std::string(1'000'000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5DigestToHex(MD5String(text)), digest);
        TMemoryViewStream stream(AsBytes(text));
        // MD5Stream has to cover the whole stream wherever its position is, even past the end, as
        // with the two shortest texts.
        stream.SetPosition(2);
        EXPECT_EQ(MD5DigestToHex(MD5Stream(stream)), digest);
        // In pieces that straddle the blocks.
        MD5Context context;
        const ByteView bytes = AsBytes(text);
        // MD5 works in blocks of 64 bytes, which 7 does not divide: the tenth piece covers bytes
        // 63 to 69 and so crosses the first edge. For the empty text Update is not called at all,
        // and Final must still give the digest.
        for (size_t at = 0; at < bytes.size(); at += 7)
            context.Update(bytes.subspan(at, std::min<size_t>(7, bytes.size() - at)));
        EXPECT_EQ(MD5DigestToHex(context.Final()), digest) << text.size();
    }
}

TEST(FileIntegrityCheck, WantsTheDigestOfTheDoubledDigestInUpperCase) {
    const ScratchFolder folder;
    const WideString empty = folder.Write("empty", {}).u16string();
    EXPECT_TRUE(FileIntegrityCheck(empty, "00D4C36433BC4719D88AB49FB1726E36"));
    // The comparison minds the case, so the same digest in small letters is refused.
    EXPECT_FALSE(FileIntegrityCheck(empty, "00d4c36433bc4719d88ab49fb1726e36"));
    // A file that cannot be opened gives false, not an exception.
    EXPECT_FALSE(FileIntegrityCheck((folder / "missing").u16string(), "00D4C36433BC4719D88AB49FB1726E36"));
}

void CopyModule(const std::string& name, const ScratchFolder& folder, bool altered) {
    Bytes module = ReadFile(LibraryFolder() + name);
    // The loader itself would not mind this byte.
    if (altered) module.back() ^= 1;
    folder.Write(name, module);
}

TEST(CompanionModules, TheJpegDecoderBesideTheLibraryIsTheOnlyOneTried) {
    const ScratchFolder folder;
    // Joining an empty name to the folder adds the trailing separator that LibraryFolder, to which
    // names are simply appended, has as well.
    EXPECT_FALSE(LoadIJLLibrary(folder / "", folder / "").Module);
    // The second folder is searched because the first holds no module.
    EXPECT_TRUE(LoadIJLLibrary(folder / "", LibraryFolder()).Module);
    CopyModule("IJL15.DLL", folder, true);
    // Once the first folder holds a module that is refused, the intact one in the second must not
    // be used instead.
    EXPECT_FALSE(LoadIJLLibrary(folder / "", LibraryFolder()).Module);

    const IjlBinding ijl = LoadIJLLibrary(LibraryFolder(), folder / "");
    EXPECT_TRUE(ijl.Write && ijl.GetLibVersion && ijl.ErrorStr);
}

TEST(CompanionModules, TheRawDecoderIsCheckedOnce) {
    const ScratchFolder folder;
    // Neither binding looks for the module yet: the folder is still empty here, and the second
    // binding succeeds later all the same.
    RawBinding rejecting(folder / ""), accepting(folder / "");
    CopyModule("VelkRAW.DLL", folder, true);
    EXPECT_FALSE(rejecting.EnsureLibrary());
    CopyModule("VelkRAW.DLL", folder, false);
    // The intact module has now replaced the altered one, but this binding keeps its first answer.
    EXPECT_FALSE(rejecting.EnsureLibrary());
    EXPECT_TRUE(accepting.EnsureLibrary());
    // With the file gone, only a remembered success can make the next call true.
    std::filesystem::remove(folder / "VelkRAW.DLL");
    EXPECT_TRUE(accepting.EnsureLibrary());
}

}  // namespace
}  // namespace velk
