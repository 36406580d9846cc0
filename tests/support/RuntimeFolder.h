#pragma once
// Qt wants a session's runtime folder. Without one it makes one in the temporary folder and
// leaves it there, so a test or fuzz program gives it one inside the scratch folder that it
// removes at exit; the programs it starts inherit it.

#include <cstdlib>
#include <string>

#include <sys/stat.h>

inline void PutRuntimeFolderIn(const std::string& scratchFolder)
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    const std::string runtime = scratchFolder + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}
