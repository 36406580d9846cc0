// What a save respects and what it cleans up: a file the user protected is refused and left
// byte for byte; a folder the user may not add files to is named; a pipe or a device is
// written into, never replaced; links are followed to files not yet made; every name the file
// system takes saves; temporaries of killed saves are removed by the next save of the same
// file, never those of a save still running.

#include "platform/core/FileReplacement.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "tests/support/FifoReader.h"
#include "tests/support/NullDevice.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kOld = "the old file\r\nwith two lines\r\n";

// The message of the save, or "" when it succeeded.
std::string SaveMessage(const std::string& path, const std::string& bytes)
{
    try {
        ReplaceFile(path, bytes);
    } catch (const EFCreateError& e) {
        return e.Message();
    }
    return "";
}

struct stat StatusOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Reads a file whatever mode a test gave it (the test's user owns it, or is root).
std::string BytesOf(const std::string& path)
{
    ::chmod(path.c_str(), 0644);
    return ReadFileBytes(path);
}

}  // namespace

// The user's own protection holds against a save: a file the user may not write, or may not
// read, is refused as opening it would be, and its bytes, mode and owner stay. A file the user
// may write saves, which shows the refusals come from the modes.
TEST(FileReplacementGuards, AFileTheUserProtectedIsRefusedAndKeptByteForByte)
{
    struct TCase {
        const char* Name;
        mode_t Mode;
        bool RootsFile;  // under root: a file root owns in the user's folder
        bool Saves;
    };
    const TCase cases[] = {
        {"read-only, the user's", 0444, false, false}, {"read-only, root's", 0444, true, false},
        {"no rights at all", 0000, false, false},      {"write-only", 0200, false, false},
        {"read and write", 0644, false, true},
    };
    TempDir dir;
    GiveToOrdinaryUser(dir.Folder());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.Write("settings.ipl", kOld);
        if (!c.RootsFile)
            GiveToOrdinaryUser(path);
        ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
        const struct stat before = StatusOf(path);
        const std::string message = RunAsOrdinaryUser([&] { return SaveMessage(path, "the new file"); });
        const struct stat after = StatusOf(path);
        if (c.Saves) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(BytesOf(path), "the new file");
        } else {
            EXPECT_EQ(message, "Cannot create file \"" + path + "\". Permission denied");
            EXPECT_EQ(after.st_ino, before.st_ino);  // the very file, not a copy
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(BytesOf(path), kOld);
        }
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"settings.ipl"});
        std::filesystem::remove(path);
    }
}

// The rename needs the folder: a writable file there still cannot be saved, and the message
// says which folder, in full however the file was named, and why.
TEST(FileReplacementGuards, AFolderTheUserCannotWriteIsNamedInFullInTheRefusal)
{
    TempDir dir;
    const std::string folder = dir.Path("locked");
    std::filesystem::create_directory(folder);
    const std::string path = dir.Write("locked/settings.ipl", kOld);
    GiveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    struct TCase {
        const char* Named;
        std::string WorkingFolder;
    };
    const TCase cases[] = {{"settings.ipl", folder}, {"./settings.ipl", folder}, {"locked/settings.ipl", dir.Folder()}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Named);
        const std::string message = RunAsOrdinaryUser([&] {
            return ::chdir(c.WorkingFolder.c_str()) == 0 ? SaveMessage(c.Named, "the new file") : "no such folder";
        });
        EXPECT_EQ(message, "Cannot create file \"" + std::string(c.Named) + "\". The folder \"" + folder +
                               "\" does not let this user add files (Permission denied); a save writes the new file "
                               "there first");
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(BytesOf(path), kOld);
    EXPECT_EQ(FolderContent(folder), std::vector<std::string>{"settings.ipl"});
}

// A pipe or a device has no content to keep and cannot be written aside: the save is written
// into it, as `cp` writes there, and it stays what it was. A pipe that nobody reads, or whose
// reader quits, says so and leaves the program running; a folder is refused.
TEST(FileReplacementGuards, APipeOrADeviceIsWrittenIntoAndStaysWhatItWas)
{
    TempDir dir;
    const std::string pipe = dir.Path("pipe"), lonePipe = dir.Path("lone-pipe"), device = dir.Path("null");
    // More than the pipe holds at once: the save waits on its reader.
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + i % 26);
    {
        SCOPED_TRACE("a pipe with a reader");
        TFifoReader reader(pipe);
        ASSERT_TRUE(reader.Reading());
        EXPECT_EQ(SaveMessage(pipe, bytes), "");
        EXPECT_TRUE(reader.Stop() == bytes);
        EXPECT_TRUE(S_ISFIFO(StatusOf(pipe).st_mode));
    }
    {
        SCOPED_TRACE("a reader that quits early");
        std::filesystem::remove(pipe);
        TFifoReader reader(pipe, 1000);
        EXPECT_EQ(SaveMessage(pipe, bytes), "Cannot create file \"" + pipe + "\". Broken pipe");
        EXPECT_TRUE(S_ISFIFO(StatusOf(pipe).st_mode));
    }
    {
        SCOPED_TRACE("a pipe nobody reads");
        ASSERT_EQ(::mkfifo(lonePipe.c_str(), 0600), 0);
        EXPECT_EQ(SaveMessage(lonePipe, "x"), "Cannot create file \"" + lonePipe + "\". No such device or address");
        EXPECT_TRUE(S_ISFIFO(StatusOf(lonePipe).st_mode));
    }
    {
        SCOPED_TRACE("a folder");
        std::filesystem::create_directory(dir.Path("folder"));
        EXPECT_EQ(SaveMessage(dir.Path("folder"), "x"),
                  "Cannot create file \"" + dir.Path("folder") + "\". Is a directory");
        EXPECT_TRUE(FolderContent(dir.Path("folder")).empty());
    }
    if (MakeNullDevice(device)) {
        SCOPED_TRACE("a device");
        EXPECT_EQ(SaveMessage(device, bytes), "");
        EXPECT_TRUE(S_ISCHR(StatusOf(device).st_mode));
        EXPECT_EQ(StatusOf(device).st_rdev, kNullDevice);
    }
    ::unlink(device.c_str());
    std::vector<std::string> left = FolderContent(dir.Folder());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "lone-pipe", "pipe"})) << "nothing was written beside them";
}

// Root may write a file of any mode, and saves over it as it would write it; the file stays
// its owner's, with its mode.
TEST(FileReplacementGuards, RootSavesOverAReadOnlyFileAndLeavesItItsOwners)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root may write a read-only file";
    TempDir dir;
    const std::string path = dir.Write("settings.ipl", kOld);
    GiveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(SaveMessage(path, "the new file"), "");
    const struct stat after = StatusOf(path);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(after.st_uid, kOrdinaryUser);
    EXPECT_EQ(after.st_gid, kOrdinaryUser);
    EXPECT_EQ(ReadFileBytes(path), "the new file");
}

// The temporary's name always fits, however long the file's name: new and existing files of
// every length up to the longest name save, and nothing stays beside them.
TEST(FileReplacementGuards, EveryNameTheFileSystemTakesSaves)
{
    TempDir dir;
    for (const std::size_t length : {1u, 200u, 230u, 231u, 246u, 247u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const std::string path = dir.Path(name);
        EXPECT_EQ(SaveMessage(path, "made"), "");
        EXPECT_EQ(SaveMessage(path, "replaced"), "");
        EXPECT_EQ(ReadFileBytes(path), "replaced");
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{name});
        std::filesystem::remove(path);
    }
}

// A link is followed to the file it names, whether that file is made yet or not; the link
// stays a link. A loop of links is refused and makes nothing.
TEST(FileReplacementGuards, ALinkIsFollowedToTheFileItNamesMadeOrNot)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sub"));
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links;  // link, what it names
        std::string Named;                                       // the file written, in the folder
    };
    const std::vector<TCase> cases = {
        {"relative, to a file not made", {{"link", "notyet.txt"}}, "notyet.txt"},
        {"absolute, into a folder", {{"link", dir.Path("sub/notyet.txt")}}, "sub/notyet.txt"},
        {"relative, into a folder", {{"link", "sub/notyet.txt"}}, "sub/notyet.txt"},
        {"a chain of links",
         {{"link", "second"}, {"second", "sub/third"}, {"sub/third", "../notyet.txt"}},
         "notyet.txt"},
        {"to a file that exists", {{"link", "made.txt"}}, "made.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Named == "made.txt")
            dir.Write("made.txt", kOld);
        for (const auto& [link, named] : c.Links)
            std::filesystem::create_symlink(named, dir.Path(link));
        EXPECT_EQ(SaveMessage(dir.Path("link"), "the new file"), "");
        for (const auto& link : c.Links)
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(link.first))) << link.first;
        EXPECT_EQ(ReadFileBytes(dir.Path(c.Named)), "the new file");
        std::filesystem::remove(dir.Path(c.Named));
        for (const auto& link : c.Links)
            std::filesystem::remove(dir.Path(link.first));
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"sub"});
        EXPECT_TRUE(FolderContent(dir.Path("sub")).empty());
    }
    std::filesystem::create_symlink("loop-b", dir.Path("loop-a"));
    std::filesystem::create_symlink("loop-a", dir.Path("loop-b"));
    EXPECT_EQ(SaveMessage(dir.Path("loop-a"), "x"),
              "Cannot create file \"" + dir.Path("loop-a") + "\". Too many levels of symbolic links");
    EXPECT_EQ(FolderContent(dir.Folder()), (std::vector<std::string>{"loop-a", "loop-b", "sub"}));
}

namespace {

int g_readyPipe = -1;

// Saves in a forked child that stops at the rename, its temporary complete: killed there on
// the spot, or, when `waitForKill`, told the parent and waited to be killed.
pid_t SaveInAChildStoppedAtTheRename(const std::string& path, bool waitForKill)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        g_readyPipe = ready[1];
        FileReplacementTestHooks::SetBeforeRename(waitForKill ? +[] {
            (void)!::write(g_readyPipe, "r", 1);
            for (;;)
                ::pause();
        }
                                                              : +[] { ::kill(::getpid(), SIGKILL); });
        try {
            ReplaceFile(path, "the new file");
        } catch (...) {
        }
        ::_exit(1);  // only reached when the save failed before the rename
    }
    ::close(ready[1]);
    char signal = 0;
    if (waitForKill && ::read(ready[0], &signal, 1) != 1)
        ADD_FAILURE() << "the child did not reach the rename";
    ::close(ready[0]);
    return pid;
}

// Collects the child, killed at the rename: its pid then names no running process.
void Collect(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

}  // namespace

// A kill at the rename leaves a complete temporary beside the file. The next save of the same
// file removes it, but keeps the one a save still running writes, and those of other files;
// once that save is killed too, the next save leaves the file alone in its folder.
TEST(FileReplacementGuards, ASaveRemovesTheTemporariesOfKilledSavesOfTheSameFile)
{
    TempDir dir;
    for (const std::string& name : {std::string("zuvpravix.rbs"), std::string(255, 'n')}) {
        SCOPED_TRACE(name.size());
        const std::string path = dir.Write(name, kOld);
        const std::string other = dir.Write("other.rbs", kOld);
        for (int kill = 0; kill < 3; ++kill)
            Collect(SaveInAChildStoppedAtTheRename(path, false));
        Collect(SaveInAChildStoppedAtTheRename(other, false));
        // Each killed save, too, removed what the kill before it left: one is left per file.
        EXPECT_EQ(FolderContent(dir.Folder()).size(), 2u + 1u + 1u);
        EXPECT_EQ(ReadFileBytes(path), kOld);

        const pid_t running = SaveInAChildStoppedAtTheRename(path, true);
        EXPECT_EQ(SaveMessage(path, "saved beside a running save"), "");
        EXPECT_EQ(ReadFileBytes(path), "saved beside a running save");
        EXPECT_EQ(FolderContent(dir.Folder()).size(), 2u + 1u + 1u);  // the running save's, the other file's
        ::kill(running, SIGKILL);
        Collect(running);

        EXPECT_EQ(SaveMessage(path, "after the kills"), "");
        EXPECT_EQ(SaveMessage(other, "after the kills"), "");
        std::vector<std::string> alone{name, "other.rbs"};
        std::sort(alone.begin(), alone.end());
        EXPECT_EQ(FolderContent(dir.Folder()), alone);
        std::filesystem::remove(path);
        std::filesystem::remove(other);
    }
}
