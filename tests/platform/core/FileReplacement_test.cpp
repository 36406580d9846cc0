#include "platform/core/FileReplacement.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kOld = "the old file\r\nwith two lines\r\n";

// Every save of the platform that replaces a whole file, writing `bytes`.
struct TSaver {
    const char* Name;
    std::function<void(const std::string& path, const std::string& bytes)> Save;
};

const std::vector<TSaver>& Savers()
{
    static const std::vector<TSaver> savers = {
        {"TStrings::SaveToFile",
         [](const std::string& path, const std::string& bytes) {
             TStringList lines;
             lines.SetText(bytes);
             lines.SaveToFile(path);
         }},
        {"TMemoryStream::SaveToFile",
         [](const std::string& path, const std::string& bytes) {
             TMemoryStream stream;
             stream.WriteBuffer(bytes);
             stream.SaveToFile(path);
         }},
        {"WriteFileBytes",
         [](const std::string& path, const std::string& bytes) { WriteFileBytes(path, bytes.data(), bytes.size()); }},
        {"ReplaceFile", [](const std::string& path, const std::string& bytes) { ReplaceFile(path, bytes); }},
    };
    return savers;
}

// The message of the save, or "" when it succeeded.
std::string SaveMessage(const TSaver& saver, const std::string& path, const std::string& bytes)
{
    try {
        saver.Save(path, bytes);
    } catch (const EFCreateError& e) {
        return e.Message();
    }
    return "";
}

class FileReplacementTest : public testing::Test {
protected:
    ~FileReplacementTest() override
    {
        FileReplacementTestHooks::SetWriteLimit(-1, 0);
        FileReplacementTestHooks::SetBeforeRename(nullptr);
    }
    TempDir dir;
};

}  // namespace

TEST_F(FileReplacementTest, EverySaveReplacesTheWholeFileAndLeavesNothingBeside)
{
    const std::string text = "line one\r\nline two\r\n";
    for (const TSaver& saver : Savers()) {
        SCOPED_TRACE(saver.Name);
        const std::string path = dir.Write("target.txt", kOld + kOld + kOld);  // longer than the new text
        EXPECT_EQ(SaveMessage(saver, path, text), "");
        EXPECT_EQ(ReadFileBytes(path), text);
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"target.txt"});
    }
}

// A disk that fills at the start, in the middle or at the last byte: the old file stays byte
// for byte, the temporary is gone, and the message names the real reason.
TEST_F(FileReplacementTest, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    const std::string text(100000, 'x');
    for (const TSaver& saver : Savers())
        for (long long limit : {0LL, 1LL, 4096LL, 99999LL}) {
            SCOPED_TRACE(std::string(saver.Name) + " after " + std::to_string(limit) + " bytes");
            const std::string path = dir.Write("settings.ipl", kOld);
            FileReplacementTestHooks::SetWriteLimit(limit, ENOSPC);
            EXPECT_EQ(SaveMessage(saver, path, text), "Cannot create file \"" + path + "\". No space left on device");
            FileReplacementTestHooks::SetWriteLimit(-1, 0);
            EXPECT_EQ(ReadFileBytes(path), kOld);
            EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"settings.ipl"});
        }
}

TEST_F(FileReplacementTest, AFolderThatCannotTakeTheFileSaysWhy)
{
    const std::string path = dir.Path("missing/settings.ipl");
    for (const TSaver& saver : Savers()) {
        SCOPED_TRACE(saver.Name);
        EXPECT_EQ(SaveMessage(saver, path, "x"), "Cannot create file \"" + path + "\". No such file or directory");
    }
    EXPECT_EQ(SaveMessage(Savers().back(), "", "x"), "Cannot create file \"\". No such file or directory");
    EXPECT_TRUE(FolderContent(dir.Folder()).empty());
}

// A save that is never committed (an error while the content was still being made) leaves
// the old file and no temporary.
TEST_F(FileReplacementTest, AnUncommittedReplacementIsDropped)
{
    const std::string path = dir.Write("a.txt", kOld);
    {
        TFileReplacement file(path);
        file.Write("half of it");
    }
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"a.txt"});
}

// The user's access rights and links stay: a replaced file keeps its mode, and a link keeps
// naming the file it named, which gets the new content.
TEST_F(FileReplacementTest, ModeAndLinksStay)
{
    const std::string path = dir.Write("private.txt", kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const std::string link = dir.Path("link.txt");
    std::filesystem::create_symlink("private.txt", link);
    ReplaceFile(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The process killed after the new content is complete and synced but before the rename:
// the old file is whole, and the next save replaces it although a temporary was left.
TEST_F(FileReplacementTest, AKillBeforeTheRenameKeepsTheOldFile)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::string path = dir.Write("zuvpravix.rbs", kOld);
    for (const TSaver& saver : Savers()) {
        SCOPED_TRACE(saver.Name);
        EXPECT_EXIT(
            {
                FileReplacementTestHooks::SetBeforeRename([] { ::kill(::getpid(), SIGKILL); });
                saver.Save(path, "the new file\r\n");
            },
            testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(ReadFileBytes(path), kOld);
    }
    ReplaceFile(path, "after the kills");
    EXPECT_EQ(ReadFileBytes(path), "after the kills");
}

// The same with a real failure of the system rather than the seam: a file size limit makes
// the kernel refuse the write part-way.
TEST_F(FileReplacementTest, ARealWriteFailurePartWayKeepsTheOldFile)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::string path = dir.Write("data.txt", kOld);
    // In the child: files of at most 1000 bytes.
    const auto saveBeyondTheLimit = [&] {
        const TFileSizeLimit limit(1000);
        const std::string message = SaveMessage(Savers()[2], path, std::string(5000, 'y'));
        std::_Exit(message == "Cannot create file \"" + path + "\". File too large" ? 7 : 1);
    };
    EXPECT_EXIT(saveBeyondTheLimit(), testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"data.txt"});
}

// The registry stand-in replaces its file the same way and reports the failure as false.
TEST_F(FileReplacementTest, TheRegistryFileStaysWholeOnAFullDisk)
{
    const std::string path = dir.Write("user.ini", "[SOFTWARE\\Pravix]\n\"Kept\"=\"yes\"\n");
    const std::string old = ReadFileBytes(path);
    ::setenv("PRAVIX_REGISTRY_DIR", dir.Folder().c_str(), 1);
    auto key = OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Pravix", false);
    ASSERT_TRUE(key);
    FileReplacementTestHooks::SetWriteLimit(3, ENOSPC);
    EXPECT_FALSE(key->WriteString("Name", "value"));
    FileReplacementTestHooks::SetWriteLimit(-1, 0);
    ::unsetenv("PRAVIX_REGISTRY_DIR");
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"user.ini"});
}
