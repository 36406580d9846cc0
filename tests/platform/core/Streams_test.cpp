/*
 * Tests the stream classes: TMemoryStream for its position, size, seeking, copying and file round
 * trips, TFileStream for its open modes, ReadFileBytes on files of any size and on a pipe, the
 * errors raised when a file cannot be opened or created, and little-endian float32 helpers. The
 * Streams fixture hands out paths inside a temporary folder and writes raw bytes with
 * std::ofstream, independently of the classes under test.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

class Streams : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp.Path(name); }
    static void WriteRaw(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    TempDir m_temp;
};

// Allocates count bytes, then shrinks the string to what Read returned, so a short read near the
// end gives a shorter string.
std::string ReadAll(TStream& stream, long long count)
{
    std::string bytes(static_cast<std::size_t>(count), '\0');
    bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), count)));
    return bytes;
}

}  // namespace

TEST(MemoryStream, PositionSizeSeekAndReadWrite)
{
    TMemoryStream s;
    s.WriteBuffer("hello world");
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Position(), 11);

    // Size 11 minus 5 gives position 6, the start of "world".
    EXPECT_EQ(s.Seek(-5, soEnd), 6);
    EXPECT_EQ(ReadAll(s, 100), "world");  // a short read returns what there is
    EXPECT_EQ(s.Read(nullptr, 1), 0);

    s.SetPosition(0);
    s.WriteBuffer("J");
    // Writing "J" at 0 leaves the position at 1, and adding 2 gives 3.
    EXPECT_EQ(s.Seek(2, soCurrent), 3);
    EXPECT_EQ(s.Bytes(), "Jello world");

    // The position becomes 13, two past the end at 11, so bytes 11 and 12 become zero and "!"
    // takes byte 13, giving size 14.
    s.Seek(2, soEnd);  // writing beyond the end fills the gap with zero bytes
    s.WriteBuffer("!");
    EXPECT_EQ(s.Bytes(), std::string("Jello world\0\0!", 14));

    s.SetSize(5);
    // Shrinking below the position pulls the position back to the new size, here from 14 to 5.
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.Bytes(), "Jello");

    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, ExactReadPastTheEndRaises)
{
    TMemoryStream s;
    s.WriteBuffer("abc");
    s.SetPosition(1);
    char buffer[4];
    try {
        // Three bytes from position 1 leave two, but four are asked for; ReadBuffer throws where
        // Read would return a short count.
        s.ReadBuffer(buffer, 4);
        FAIL() << "no exception";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST(MemoryStream, CopyFromWithZeroCountTakesTheWholeSource)
{
    TMemoryStream source;
    source.WriteBuffer("0123456789");
    TMemoryStream target;
    target.WriteBuffer(">");
    // A count of 0 copies the whole source from its start, even though the position sat at the end
    // after writing, and returns 10.
    EXPECT_EQ(target.CopyFrom(source, 0), 10);
    source.SetPosition(4);
    target.CopyFrom(source, 3);
    EXPECT_EQ(target.Bytes(), ">0123456789456");
    // Position 7 after the copy of "456" leaves 3 bytes, so asking for 10 throws.
    EXPECT_THROW(target.CopyFrom(source, 10), EStreamError);  // only 3 bytes left
}

TEST_F(Streams, MemoryStreamFileRoundTripReplacesTheFile)
{
    const std::string path = Path("data.bin");
    // The old file is longer than the new content, so a leftover tail would show if SaveToFile did
    // not truncate.
    WriteRaw(path, std::string(1000, 'x'));  // longer than what replaces it
    TMemoryStream out;
    const std::string bytes("\0\r\n\xFF tail", 8);
    out.WriteBuffer(bytes);
    out.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path), bytes);

    TMemoryStream in;
    in.WriteBuffer("old");
    in.LoadFromFile(path);
    EXPECT_EQ(in.Bytes(), bytes);
    // LoadFromFile replaces the earlier "old" bytes and rewinds to 0.
    EXPECT_EQ(in.Position(), 0);
}

// A file is read whole whatever its size tells: read into place at the size it has when
// opened, and on beyond it while a writer still writes (a pipe tells no size at all).
TEST_F(Streams, ReadFileBytesReadsEveryByteWhateverTheSizeTells)
{
    const auto pattern = [](std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 251);
        return bytes;
    };
    // Sizes around 64 KiB and one of 3 MiB check the chunk boundaries of the read.
    for (const std::size_t size : {0, 1, 65535, 65536, 65537, 3 << 20}) {
        const std::string path = Path("sized.bin");
        WriteRaw(path, pattern(size));
        EXPECT_TRUE(ReadFileBytes(path) == pattern(size)) << size;
    }

    const std::string pipe = Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string streamed = pattern(300000);
    // Opening a FIFO for writing blocks until the reader opens it, so the writer runs in its own
    // thread while ReadFileBytes reads.
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        for (std::size_t at = 0; at < streamed.size(); at += 1000)
            out.write(streamed.data() + at, 1000).flush();
    });
    const std::string read = ReadFileBytes(pipe);
    // Joined only after the read returns, which happens once the writer closes its end.
    writer.join();
    EXPECT_TRUE(read == streamed) << read.size();
}

TEST_F(Streams, OpenErrorsCarryTheNameAndTheSystemReason)
{
    const std::string missing = Path("missing.dat");
    // All four paths must raise EFOpenError with the same text: the file name and the system's
    // reason.
    const std::function<void()> opens[] = {
        [&] { TFileStream(missing, fmOpenRead); },
        [&] { TFileStream(missing, fmOpenReadWrite); },
        [&] { ReadFileBytes(missing); },
        [&] { TMemoryStream().LoadFromFile(missing); },
    };
    for (const auto& open : opens) {
        try {
            open();
            ADD_FAILURE() << "no exception";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missing));  // opening for read-write does not create

    const std::string noFolder = Path("no/such/folder.dat");
    try {
        TMemoryStream().SaveToFile(noFolder);
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + noFolder + "\". No such file or directory");
    }
    // A folder opens as a path but is still refused as a file.
    EXPECT_THROW(TFileStream(Path("."), fmOpenRead), EFOpenError);  // a folder is no file
}

TEST_F(Streams, FileStreamCreateTruncatesAndReadWriteAppendsAtTheEnd)
{
    const std::string path = Path("log.bin");
    WriteRaw(path, "previous content");
    {
        // fmCreate truncates the existing 16 bytes to nothing.
        TFileStream file(path, fmCreate);
        EXPECT_EQ(file.Size(), 0);
        file.WriteBuffer("first");
    }
    {
        TFileStream file(path, fmOpenReadWrite);
        // Read-write starts at position 0, not at the end; appending needs the explicit seek.
        EXPECT_EQ(file.Position(), 0);
        EXPECT_EQ(file.Seek(0, soEnd), 5);
        file.WriteBuffer(",second");
        // "first" (5 bytes) plus ",second" (7 bytes) gives 12.
        EXPECT_EQ(file.Size(), 12);
        EXPECT_EQ(file.Position(), 12);
    }
    TFileStream file(path, fmOpenRead);
    EXPECT_EQ(ReadAll(file, 100), "first,second");
    // A stream opened with fmOpenRead throws on any write.
    EXPECT_THROW(file.WriteBuffer("x"), EStreamError);  // read only
    file.SetPosition(6);
    EXPECT_EQ(ReadAll(file, 3), "sec");
}

TEST(Float32, LittleEndianBytesWhateverTheHost)
{
    struct Case {
        float value;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {1.0f, 0x3F800000u}, {-2.5f, 0xC0200000u}, {1e38f, 0x7E967699u}, {2e38f, 0x7F167699u}, {0.0f, 0u},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        WriteFloat32LE(s, c.value);
        // The expected bytes are built least significant first, which is the little-endian order
        // whatever the host's order is.
        const std::string expected{char(c.bits), char(c.bits >> 8), char(c.bits >> 16), char(c.bits >> 24)};
        EXPECT_EQ(s.Bytes(), expected) << c.value;
        s.SetPosition(0);
        // Compared as bit patterns via bit_cast, so the read must give back the exact bits, not
        // just an equal float.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadFloat32LE(s)), c.bits);
    }
    TMemoryStream shortStream;
    shortStream.WriteBuffer("abc");
    shortStream.SetPosition(0);
    // Three bytes are one short of a float32, so the read throws rather than returning a partial
    // value.
    EXPECT_THROW(ReadFloat32LE(shortStream), EStreamError);
}
