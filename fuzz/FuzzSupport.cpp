/*
 * Support shared by the fuzz targets: splitting text into lines, a FILE over memory, reading
 * repository samples, a scratch folder for the process, and starting the platform once. The
 * scratch folder and the platform start are function-local statics, so each is made on first use.
 * StartPlatform puts the runtime folder inside the scratch folder, so the scratch folder is
 * created first.
 */
#include "fuzz/FuzzSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/core/Regional.h"
#include "platform/gui/Application.h"
#include "tests/support/RuntimeFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // When no LF remains, find returns npos and substr takes the rest; "a\n" gives just "a",
        // with no empty line after it.
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
    return lines;
}

FilePtr OpenMemoryFile(std::string_view bytes)
{
    // fmemopen refuses a zero-length buffer; /dev/null is the empty file.
    if (bytes.empty())
        return FilePtr(std::fopen("/dev/null", "rb"));
    // fmemopen takes a non-const pointer, hence the cast; the stream is read-only, and the bytes
    // must outlive the FILE.
    return FilePtr(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
}

std::string SampleFile(const std::string& relativePath)
{
    std::ifstream in(std::string(PRAVIX_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz: missing sample file %s\n", relativePath.c_str());
        std::abort();
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

class TScratchFolder {
public:
    TScratchFolder()
    {
        // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so
        // pattern then holds its path.
        std::string pattern = (std::filesystem::temp_directory_path() / "pravix_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: scratch folder");
            std::abort();
        }
        m_path = pattern;
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    ~TScratchFolder()
    {
        std::error_code ignored;
        // The error-code overload of remove_all keeps a failed cleanup from throwing out of the
        // destructor.
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

const std::string& ScratchFolder()
{
    static const TScratchFolder folder;
    return folder.Path();
}

void StartPlatform()
{
    static const bool started = [] {
        // The last argument 0 keeps any QT_QPA_PLATFORM value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        PutRuntimeFolderIn(ScratchFolder());
        // argc and argv are static so that they outlive this call after being handed to the
        // application.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        Application->Initialize(argc, argv);
        SetRegion(TFormatSettings::English());
        // The first text loads the font configuration, which can take seconds on a busy
        // machine: done here, it is not charged to an input as a hang.
        TBitmap warmUp;
        warmUp.SetSize(8, 8);
        warmUp.Canvas().TextOut(0, 0, "x");
        return true;
    }();
    (void)started;
}
