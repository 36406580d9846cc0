#include "platform/core/Regional.h"
#include "platform/gui/Application.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

// Every test program runs with the platform's application object, on the offscreen platform
// unless the caller chose another one.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a session's runtime folder Qt makes one in the temporary folder and leaves it there:
    // this one goes with the program's folder. The programs a test starts inherit it.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime = TempDir::ProgramFolderPath() + "/runtime";
        ::mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    // Display text in every test follows the fixed English settings, whatever the machine's locale.
    SetRegion(TFormatSettings::English());
    return RUN_ALL_TESTS();
}
