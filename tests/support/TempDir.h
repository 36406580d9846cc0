#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
//
// The folders of a test program live in one folder of the program in the temporary folder
// ($TMPDIR, else /tmp), removed when the program exits. A death test's child runs its test
// again and may be killed on purpose before it removes anything: it makes its folders in its
// parent's, so they go with the parent's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

class TempDir {
public:
    TempDir()
    {
        static int count = 0;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's names hold slashes ("Cases/RecordFailureTest"); each folder
        // stays one level below the program's.
        std::string name = std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                           std::to_string(::getpid()) + "_" + std::to_string(++count);
        std::replace(name.begin(), name.end(), '/', '_');
        m_folder = ProgramFolder::Get().Path() / name;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { std::filesystem::remove_all(m_folder); }

    // The program's folder, where every TempDir of the program lives; made when first asked for.
    static std::string ProgramFolderPath() { return ProgramFolder::Get().Path().string(); }

    std::string Folder() const { return m_folder.string(); }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    // Writes the bytes to a new file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

private:
    // The program's folder, named after the process that removes it: the program itself, or
    // for a death test's child (started again with gtest's internal flag) its parent.
    class ProgramFolder {
    public:
        static const ProgramFolder& Get()
        {
            static const ProgramFolder folder;
            return folder;
        }
        ProgramFolder(const ProgramFolder&) = delete;
        ProgramFolder& operator=(const ProgramFolder&) = delete;
        ~ProgramFolder()
        {
            // A death test's child that calls exit() destroys its copy too.
            if (::getpid() == m_owner) {
                std::error_code ignored;
                std::filesystem::remove_all(m_path, ignored);
            }
        }
        const std::filesystem::path& Path() const { return m_path; }

    private:
        ProgramFolder()
            : m_owner(IsDeathTestChild() ? ::getppid() : ::getpid()),
              m_path(std::filesystem::temp_directory_path() / ("pravix_tests_" + std::to_string(m_owner)))
        {
            std::filesystem::create_directories(m_path);
        }
        static bool IsDeathTestChild()
        {
            std::ifstream in("/proc/self/cmdline", std::ios::binary);
            const std::string arguments{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            return arguments.find("--gtest_internal_run_death_test") != std::string::npos;
        }

        pid_t m_owner;
        std::filesystem::path m_path;
    };

    std::filesystem::path m_folder;
};

// The names in a folder, sorted: what a test expects to find there, and nothing more.
inline std::vector<std::string> FolderContent(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
