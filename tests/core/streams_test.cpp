/*
 * Exercises the file streams on real files in scratch folders, and the buffered streams over
 * streams in memory whose content can be inspected. The buffers are only 4 bytes long, so that
 * short texts already cross their edges. Besides the bytes that arrive, the tests pin down which
 * exception a refused open, read or write raises, and when.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "core/streams/buffered_streams.h"
#include "core/streams/file_store.h"
#include "core/streams/wide_file_stream.h"
#include "support/files.h"

namespace velk {
namespace {

TEST(WideFileStream, OpensOnlyRegularFilesByTheirExactName) {
    const ScratchFolder folder;
    const WideString photo = folder.Write("照片\uFFFD", AsBytes("x")).u16string();
    EXPECT_EQ(TWideFileStream(photo).ReadToEnd(), BytesOf("x"));
    // Opening a pipe for reading normally waits for a writer, so a stream that opened it before
    // looking at its kind could hang here.
    mkfifo((folder / "pipe").c_str(), 0600);

    // The photo's name ends in U+FFFD, the character that lossy conversions put in place of a lone
    // surrogate. Such a conversion would open the photo under this wrong name, and a name cut at
    // its null character would do the same.
    const WideString loneSurrogate = photo.substr(0, photo.size() - 1) + u'\xD800';
    for (const WideString& name :
         {loneSurrogate, photo + u'\0', (folder / "pipe").u16string(), WideExtractFilePath(photo)})
        EXPECT_THROW(TWideFileStream{name}, ERangeError);
    EXPECT_THAT([] { TWideFileStream(u"missing"); }, testing::ThrowsMessage<ERangeError>("Cannot create file missing"));

    EXPECT_TRUE(WideFileExists(photo));
    EXPECT_FALSE(WideFileExists(WideExtractFilePath(photo)));
    // FileExistsAny accepts folders as well, unlike WideFileExists.
    EXPECT_TRUE(FileExistsAny(WideExtractFilePath(photo)));
    EXPECT_TRUE(WideFileExists(WideParamStr(0)));
}

TEST(WideFileStream, TakesTheAccessOfItsMode) {
    const ScratchFolder folder;
    const WideString name = folder.Write("a", AsBytes("xyz")).u16string();
    EXPECT_THROW(TWideFileStream(name).WriteBuffer(AsBytes("A")), EInOutError);
    // Write opens the file without emptying it, so "yz" survives behind the new byte. The stream
    // is a temporary and is gone before the file is read.
    TWideFileStream(name, FileMode::Write).WriteBuffer(AsBytes("A"));
    EXPECT_EQ(ReadFile(folder / "a"), BytesOf("Ayz"));

    // Create empties a file that exists, and its stream can read as well as write.
    TWideFileStream created(name, FileMode::Create);
    EXPECT_EQ(created.GetSize(), 0);
    created.WriteBuffer(AsBytes("new"));
    created.SetPosition(0);
    EXPECT_EQ(created.ReadToEnd(), BytesOf("new"));
    EXPECT_THROW(TWideFileStream((folder / "missing" / "a").u16string(), FileMode::Create), ERangeError);
}

TEST(BufferedReadStream, ReadsLikeTheWrappedStreamFromItsBase) {
    // The stream's position 0 is the wrapped stream's position at construction, here 2, which
    // leaves 18 - 2 = 16 bytes.
    TMemoryStream wrapped(BytesOf("..0123456789abcdef"));
    wrapped.SetPosition(2);
    TBufferedReadStream stream(wrapped, 4, true);
    EXPECT_EQ(stream.GetSize(), 16);
    // The pieces end inside a buffer, cross from one into the next, and exceed the buffer's 4
    // bytes.
    for (const std::string_view piece : {"012", "34", "56789ab"})
        EXPECT_EQ(stream.ReadAtMost(piece.size()), BytesOf(piece));
    stream.SetPosition(4);
    EXPECT_EQ(stream.ReadAtMost(2), BytesOf("45"));

    // 13 wrapped bytes leave 11 after the base, so only those at 9 and 10 can still be read.
    wrapped.SetSize(13);
    stream.SetPosition(9);
    EXPECT_EQ(stream.ReadAtMost(3), BytesOf("9a")) << "a short read gives no stale bytes";
    EXPECT_THROW(stream.Write(AsBytes("x")), Exception);
}

TEST(BufferedWriteStream, WritesWholeBuffersAndReportsAFailedFlush) {
    // The disk takes 6 bytes. Of the first five, four go out as a full buffer and one waits,
    // though the position counts it. Two more make three waiting, which still fit the buffer, so
    // the failure shows only in Flush, when 4 + 3 exceeds 6.
    FullDiskStream disk(6);
    TBufferedWriteStream stream(disk, 4);
    stream.WriteBuffer(AsBytes("01234"));
    EXPECT_EQ(AsText(disk.Memory()), "0123");
    EXPECT_EQ(stream.GetPosition(), 5);
    stream.WriteBuffer(AsBytes("56"));
    EXPECT_THROW(stream.Flush(), EInOutError);
}

TEST(FileStore, LendsWindowsAndReportsWhatItCannotRead) {
    TFileStore store, copy;
    EXPECT_FALSE(store.OpenTempFile("IMG", UINT64_MAX / 2));
    ASSERT_TRUE(store.OpenTempFile("IMG", 4) && copy.OpenTempFile("IMG", 4));
    CopyBytes(AsBytes("ab"), store.MapWindow(afWrite, 2, 0));
    CopyBytes(AsBytes("cd"), store.MapWindow(afWrite, 2, 2));
    // What is written into a window lent for reading must not reach the store, as the copy below
    // shows.
    CopyBytes(AsBytes("--"), store.MapWindow(afRead, 2, 1));
    store.CopyTo(copy, 4, 0);
    EXPECT_EQ(AsText(copy.MapWindow(afRead, 4, 0)), "abcd");
    // Four bytes from offset 1 would end at 5, beyond the 4 bytes of the store.
    EXPECT_THROW(copy.MapWindow(afRead, 4, 1), EInOutError);
}

TEST(TemporaryFileStream, IsPrivateAndNeverReplacesAFile) {
    const ScratchFolder folder;
    EXPECT_THROW(TTemporaryFileStream{folder.Write("taken", {})}, EInOutError);
    TTemporaryFileStream stream(folder / "new");
    struct stat status {};
    // The status is asked of the descriptor because the open file has no name in the folder, as
    // the last check shows.
    fstat(stream.Handle().Descriptor(), &status);
    EXPECT_EQ(status.st_mode & ALLPERMS, 0600u);
    EXPECT_THAT(folder.Names(), testing::ElementsAre("taken"));
}

}  // namespace
}  // namespace velk
