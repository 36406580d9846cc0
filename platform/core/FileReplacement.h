#pragma once
// Replaces a file in one step. The new content goes to a temporary file in the same folder,
// is flushed to the disk and only then renamed over the old file, so a save that fails (a full
// disk) or a process stopped half-way leaves the old file as it was, byte for byte. Files the
// system appends to (recordings, logs) do not go this way.
//
// A target that exists and is not a regular file (a pipe, a character or block device) cannot
// be written aside and holds no content to keep: it is opened and written as it is, the way
// `cp` writes there, and stays what it was. A pipe that nobody reads is refused rather than
// waited for; a reader that goes away makes the write fail with "Broken pipe". A folder is
// refused ("Is a directory") before anything is written.
//
// What a careful save respects: a file the user may not write is refused ("Permission
// denied"), as opening it to write would be. One the user may not read is refused too, though
// it may open for writing (mode 0200): a save replaces all of it, and its owner has hidden
// that content from this user, who cannot know what would be lost. Either is left as it was.
// The new file keeps the old one's mode and, where the user may give it, its owner; a link is
// followed to the file it names, made or not. The rename splits hard links: the other names
// keep the old content. A save also removes the temporaries that killed saves of the same file
// left beside it; to find them, every save lists its whole folder (about 39 ms a save in a
// folder of 100,000 files, against 7 ms in an empty one).
//
//     TFileReplacement file(path);
//     file.Write(text);
//     file.Commit();  // without it the destructor removes the temporary and the old file stays

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

// What the user is doing, in the words of the message that names a folder the user may not
// add files to ("a save writes the new file there first").
enum TReplacementPurpose { rpSave, rpPrint };

class TFileReplacement {
public:
    // `path` as the file system names it; `shownName` is the name the errors report. Raises
    // EFCreateError "Cannot create file "%s". <the system's reason>" when the file is refused
    // or the temporary cannot be made; a folder the user may not add files to is named in
    // full in the message.
    explicit TFileReplacement(const std::string& path);
    TFileReplacement(const std::string& path, const std::string& shownName, TReplacementPurpose purpose = rpSave);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Each raises EFCreateError with the system's reason ("No space left on device"); the
    // temporary is gone by then and the old file untouched.
    void Write(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void Fail();
    void OpenInPlace(const std::string& path);
    void OpenTemporary(const std::string& path, TReplacementPurpose purpose);
    void KeepOwnerAndMode();
    ssize_t WriteSome(const char* bytes, std::size_t count);

    std::string m_target;
    std::string m_temporary;  // none when the target is written in place
    bool m_inPlace = false;
    std::string m_shownName;
    int m_fd = -1;
    long long m_written = 0;
};

// The whole replacement in one call.
void ReplaceFile(const std::string& path, std::string_view bytes);
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName);

// Seams for tests; inactive unless a test sets them. A write limit makes every write beyond
// `bytes` bytes of one replacement fail with the error number `error` (a full disk is
// ENOSPC); a negative limit switches it off. The hook runs after the temporary is complete
// and synced, just before the rename (a test stops the process there).
namespace FileReplacementTestHooks {
void SetWriteLimit(long long bytes, int error);
void SetBeforeRename(void (*hook)());
}  // namespace FileReplacementTestHooks
