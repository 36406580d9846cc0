// The build-time resource compiler: broken pixel art must stop the build with a message that
// points at the place, never slip into the program as a wrong picture.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Result of one tool run: status is the wait status from pclose, or -1 if popen failed, and output
// holds stdout and stderr together.
struct ToolRun {
    int status;
    std::string output;
};

class ResourceCompiler : public testing::Test {
protected:
    void SetUp() override
    {
        // The tool is looked for two folders above the test executable, in platform/; when it is
        // absent, the test is skipped rather than failed.
        m_tool = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "platform" /
                 "pravix_resource_compiler";
        if (!std::filesystem::exists(m_tool))
            GTEST_SKIP() << "no resource compiler at " << m_tool;
        // Both folders are made up front; where a file sits decides how it is compiled, since .txt
        // files under bitmaps are pixel art.
        std::filesystem::create_directories(m_temp.Path("bitmaps"));
        std::filesystem::create_directories(m_temp.Path("forms"));
    }

    std::string Write(const std::string& name, const std::string& content)
    {
        std::ofstream(m_temp.Path(name), std::ios::binary) << content;
        return m_temp.Path(name);
    }

    ToolRun Compile(const std::vector<std::string>& files)
    {
        // The first argument is the generated source file, and each input is single-quoted for the
        // shell.
        std::string command = m_tool.string() + " " + m_temp.Path("out.cpp");
        for (const std::string& file : files)
            command += " '" + file + "'";
        // Merges stderr into the pipe so the error messages land in output.
        command += " 2>&1";
        ToolRun run{-1, {}};
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            // Reads until fread returns 0, then pclose waits for the tool to exit.
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                run.output.append(buffer, n);
            run.status = ::pclose(pipe);
        }
        return run;
    }

    std::string Generated() const
    {
        std::ifstream in(m_temp.Path("out.cpp"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TempDir m_temp;
    std::filesystem::path m_tool;
};

}  // namespace

TEST_F(ResourceCompiler, BrokenInputFailsWithTheFileAndPlace)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    };
    // All cases share one temporary folder, but each run is given only its own case's files.
    const Case cases[] = {
        {{{"bitmaps/RAGGED.txt", "......\r\n.....\r\n"}}, "RAGGED.txt:2: row is 5 pixels wide, the first row 6"},
        {{{"bitmaps/BADCHAR.txt", "..\n.Z\n"}}, "BADCHAR.txt:2:2: \"Z\" is not a palette character"},
        {{{"bitmaps/EMPTY.txt", "\n\n"}}, "EMPTY.txt: no pixel rows"},
        {{{"bitmaps/GAP.txt", "..\n\n..\n"}}, "GAP.txt:2: row is 0 pixels wide"},
        {{{"bitmaps/Twice.txt", ".\n"}, {"forms/TWICE.dfm.txt", "object"}}, "resource name TWICE is taken by"},
        {{{"forms/bad-name.txt", "x"}}, "resource names use letters, digits and \"_\" only"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const auto& [name, content] : c.files)
            paths.push_back(Write(name, content));
        const ToolRun run = Compile(paths);
        // Each case needs both a failing status and the expected message in the output.
        EXPECT_NE(run.status, 0) << c.message;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(ResourceCompiler, OtherFilesAreStoredByteForByteUnderTheirUpperCaseStem)
{
    // A .txt outside "bitmaps" is text, not pixel art.
    const ToolRun run =
        Compile({Write("forms/Main.dfm.txt", std::string("A\0\xFF", 3)), Write("bitmaps/dot.txt", "W\n")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string source = Generated();
    // Stored bytes appear as unsigned decimals, so "A", NUL and 0xFF come out as 65,0,255.
    EXPECT_NE(source.find("65,0,255,"), std::string::npos);
    EXPECT_NE(source.find("{\"DOT\", kData0, 122}"), std::string::npos);  // 118 + one padded row
    // DOT gets kData0 and MAIN gets kData1, although main was passed first; the size 3 is the raw
    // byte count.
    EXPECT_NE(source.find("{\"MAIN\", kData1, 3}"), std::string::npos);
}
