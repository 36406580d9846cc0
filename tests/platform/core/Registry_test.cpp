/*
 * Tests the registry emulation, which keeps each root key in an INI file of its own (user.ini,
 * machine.ini, classes.ini) inside a folder chosen from the environment. Each test fixture points
 * PRAVIX_REGISTRY_DIR at a fresh temporary folder through EnvironmentGuard, which restores the
 * previous value afterwards. The tests cover key and value lookup that ignores case and separator
 * style, file encoding and hand-written files, the folder fallback through XDG_CONFIG_HOME and
 * HOME, and failure when the file cannot be written or read.
 */
#include "platform/core/Registry.h"
#include "platform/core/Streams.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <sys/stat.h>

namespace {

// Sets an environment variable for the life of the guard.
class EnvironmentGuard {
public:
    // Remembers whether the variable existed and what it held, so the destructor can restore it,
    // or remove it if it was unset.
    EnvironmentGuard(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~EnvironmentGuard() { Set(m_old); }
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Kept as a pointer, so the name must outlive the guard; every caller passes a string literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

class Registry : public testing::Test {
protected:
    TempDir m_temp;
    // Declared after m_temp, so the folder exists when the variable is set; members are destroyed
    // in reverse, so the variable is restored before the folder goes.
    EnvironmentGuard m_folder{"PRAVIX_REGISTRY_DIR", m_temp.Folder()};
};

const char kOpc[] = "SOFTWARE\\Pravix\\OPC";

}  // namespace

TEST_F(Registry, ValuesPersistFromOneKeyInstanceToTheNext)
{
    {
        auto key = OpenKey(HKEY_CURRENT_USER, kOpc, true);
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->WriteString("ComputerName", "Local"));
        EXPECT_TRUE(key->WriteString("UpdateRate", "500"));
        // Value names ignore case, so this overwrites UpdateRate and the later read gives 250.
        EXPECT_TRUE(key->WriteString("updaterate", "250"));  // same value, other case
    }
    EXPECT_TRUE(std::filesystem::exists(m_temp.Path("user.ini")));

    // Another instance, path written with "/" and in other case, sees the values.
    auto key = OpenKey(HKEY_CURRENT_USER, "/software/pravix/opc/", false);
    ASSERT_TRUE(key);
    // The path is normalised to backslashes, with the leading and trailing separators dropped; its
    // case is kept as passed.
    EXPECT_EQ(key->Path(), "software\\pravix\\opc");
    EXPECT_EQ(key->ReadString("COMPUTERNAME"), "Local");
    EXPECT_EQ(key->ReadString("UpdateRate"), "250");
    // A missing value reads as the empty string; ValueExists is what tells it apart from a stored
    // empty value.
    EXPECT_EQ(key->ReadString("GroupName"), "");
    EXPECT_FALSE(key->ValueExists("GroupName"));
    EXPECT_TRUE(key->ValueExists("ComputerName"));
}

TEST_F(Registry, MissingKeysOpenOnlyWhenCreatedAndParentsExist)
{
    EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, kOpc, false));
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path("user.ini")));  // looking creates nothing
    ASSERT_TRUE(OpenKey(HKEY_CURRENT_USER, kOpc, true));
    EXPECT_TRUE(OpenKey(HKEY_CURRENT_USER, kOpc, false));
    EXPECT_TRUE(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Pravix", false));
    // A key name must match a whole segment; a prefix of "Pravix" is not a key.
    EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Prav", false));
    EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Pravix\\OPC\\More", false));
    EXPECT_FALSE(OpenKey(HKEY_LOCAL_MACHINE, kOpc, false));  // each root is its own
}

TEST_F(Registry, RootsKeepTheirOwnFilesAndDefaultValuesHaveTheEmptyName)
{
    // The empty value name is the key's default value, the one "@" denotes in a hand-written file.
    OpenKey(HKEY_CLASSES_ROOT, ".htm", true)->WriteString("", "htmlfile");
    OpenKey(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", true)->WriteString("", "\"browser\" \"%1\"");
    OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pravix\\Themes", true)->WriteString("User Defined Theme Path", "/m");
    OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Pravix\\Themes", true)->WriteString("User Defined Theme Path", "/u");

    const std::string type = OpenKey(HKEY_CLASSES_ROOT, ".htm", false)->ReadString("");
    EXPECT_EQ(type, "htmlfile");
    // Chains two lookups: the default value of one key names the next key.
    EXPECT_EQ(OpenKey(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command", false)->ReadString(""), "\"browser\" \"%1\"");
    EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pravix\\Themes", false)->ReadString("User Defined Theme Path"),
              "/m");
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Pravix\\Themes", false)->ReadString("User Defined Theme Path"),
              "/u");
    for (const char* file : {"classes.ini", "machine.ini", "user.ini"})
        EXPECT_TRUE(std::filesystem::exists(m_temp.Path(file))) << file;
}

TEST_F(Registry, AnyTextSurvivesTheFile)
{
    const std::string texts[] = {
        "C:\\Themes\\", "say \"hi\"", "a=b; c # d", "  padded  ", "line 1\r\nline 2", "caf\xE9 \x80", "[not a key]", "",
    };
    auto key = OpenKey(HKEY_CURRENT_USER, kOpc, true);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The "#i" suffix makes each value name unique, and also gives the empty text a non-empty
        // name.
        EXPECT_TRUE(key->WriteString(texts[i] + "#" + std::to_string(i), texts[i]));
    }
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(key->ReadString(texts[i] + "#" + std::to_string(i)), texts[i]) << i;
    // The file is UTF-8: e-acute and the euro sign in their UTF-8 form.
    EXPECT_NE(ReadFileBytes(m_temp.Path("user.ini")).find("caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos);
}

TEST_F(Registry, HandWrittenFilesAreRead)
{
    // Starts with a byte-order mark, then a comment, a section written with "/", an unquoted name
    // with blanks around "=", a quoted pair, a line the parser cannot use, "@" for the default
    // value and a line with unbalanced quotes; the reads below must still find their values.
    std::ofstream(m_temp.Path("machine.ini"), std::ios::binary)
        << "\xEF\xBB\xBF; written by the installer\r\n"
           "[SOFTWARE/Pravix/Themes]\r\n"
           "Pravix Defined Theme Path = /usr/share/pravix/themes/\r\n"
           "\"User Defined Theme Path\"=\"~/themes\"\r\n"
           "a line without meaning\r\n"
           "@=default\r\n"
           "\"broken=\"value\r\n";
    auto key = OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pravix\\Themes", false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("Pravix Defined Theme Path"), "/usr/share/pravix/themes/");
    EXPECT_EQ(key->ReadString("User Defined Theme Path"), "~/themes");
    // "@" reads back as the empty value name, even though it comes after a line that was skipped.
    EXPECT_EQ(key->ReadString(""), "default");
    // Writing keeps what was there.
    EXPECT_TRUE(key->WriteString("Extra", "1"));
    EXPECT_EQ(key->ReadString("Pravix Defined Theme Path"), "/usr/share/pravix/themes/");
}

TEST_F(Registry, TheEnvironmentChoosesTheFolder)
{
    OpenKey(HKEY_CURRENT_USER, kOpc, true)->WriteString("ServerName", "Sim.1");
    TempDir other;
    {
        EnvironmentGuard elsewhere("PRAVIX_REGISTRY_DIR", other.Folder());
        EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, kOpc, false));
        // The file name is simply the folder plus the root's fixed file name.
        EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), other.Folder() + "/machine.ini");
    }
    // Once the inner guard has gone, the first folder is in force again and its value is still
    // there.
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, kOpc, false)->ReadString("ServerName"), "Sim.1");

    // Without the variable: the user's configuration folder, the system's for the machine
    // root, and no classes root at all.
    EnvironmentGuard unset("PRAVIX_REGISTRY_DIR", std::nullopt);
    EnvironmentGuard config("XDG_CONFIG_HOME", other.Path("config"));
    // With no folder variable, the machine root lives in a fixed system folder, not in
    // XDG_CONFIG_HOME.
    EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), "/etc/xdg/Pravix/machine.ini");
    EXPECT_TRUE(OpenKey(HKEY_CURRENT_USER, kOpc, true)->WriteString("ServerName", "Other"));
    EXPECT_TRUE(std::filesystem::exists(other.Path("config/Pravix/user.ini")));
    EXPECT_EQ(RegistryFileName(HKEY_CLASSES_ROOT), "");
    // With no file for the classes root, even opening with create fails.
    EXPECT_FALSE(OpenKey(HKEY_CLASSES_ROOT, ".htm", true));
    {
        EnvironmentGuard noConfig("XDG_CONFIG_HOME", std::nullopt);
        EnvironmentGuard home("HOME", "/home/sailor");
        EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/home/sailor/.config/Pravix/user.ini");
    }
}

TEST_F(Registry, AFileThatCannotBeWrittenFailsWithoutHarm)
{
    // A regular file stands where the registry folder should be, so no file can be created beneath
    // it.
    std::ofstream(m_temp.Path("blocker")) << "a file where a folder should be";
    EnvironmentGuard blocked("PRAVIX_REGISTRY_DIR", m_temp.Path("blocker"));
    EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, kOpc, true));
    EXPECT_FALSE(OpenKey(HKEY_CURRENT_USER, kOpc, false));
    // The root key, with an empty path, opens without any file, but writes to it fail and reads
    // give empty strings.
    auto root = OpenKey(HKEY_CURRENT_USER, "", false);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->WriteString("Name", "lost"));
    EXPECT_EQ(root->ReadString("Name"), "");
}

// A file the user may not read is not an empty one: it opens no key, reads no value and takes
// no write, and every key it holds stays.
TEST_F(Registry, AFileTheUserMayNotReadKeepsEveryKey)
{
    ASSERT_TRUE(OpenKey(HKEY_CURRENT_USER, kOpc, true)->WriteString("Kept", "yes"));
    const std::string path = RegistryFileName(HKEY_CURRENT_USER);
    const std::string before = ReadFileBytes(path);
    // Permission bits do not stop the superuser, so the folder is handed to an ordinary user and
    // the checks run as that user.
    GiveToOrdinaryUser(m_temp.Folder());
    // 0000 allows no access at all, and 0200 allows writing but not reading.
    for (const mode_t mode : {0000, 0200}) {
        SCOPED_TRACE(mode);
        const std::string seen = RunAsOrdinaryUser([&] {
            // The key is opened before access is taken away, so each call below runs against a
            // file that can no longer be read.
            auto key = OpenKey(HKEY_CURRENT_USER, kOpc, false);  // opened while the file could be read
            ::chmod(path.c_str(), mode);
            if (!key)
                return std::string("no key");
            return "write " + std::to_string(key->WriteString("Name", "lost")) + ", read \"" + key->ReadString("Kept") +
                   "\", exists " + std::to_string(key->ValueExists("Kept")) + ", open " +
                   std::to_string(OpenKey(HKEY_CURRENT_USER, kOpc, false).has_value()) + ", create " +
                   std::to_string(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Other", true).has_value());
        });
        EXPECT_EQ(seen, "write 0, read \"\", exists 0, open 0, create 0");
        // Read access is restored so the test can compare the bytes and see that nothing was
        // changed or lost.
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}
