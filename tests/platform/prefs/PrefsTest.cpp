// The preference store: typed keys, exact round trips, persistence, recovery from damaged files and
// durability when the game is killed mid-write.
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        std::random_device entropy;
        path_ = fs::temp_directory_path() / ("gobble-prefs-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++counter) + "-" + std::to_string(entropy()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

// "k12" and the like. (Built by appending: GCC 12 warns falsely on "k" + std::to_string(i) at -O2.)
std::string Numbered(const char* prefix, int64_t n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files next to the store whose names start with "<file>.corrupt-".
std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(entry.path());
        }
    }
    return out;
}

void ExecRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(PrefsTest, AbsentKeysReadTheCallersDefault) {
    auto prefs = Prefs::InMemory();
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    EXPECT_EQ(prefs->GetInt("Coins", 250), 250);
    EXPECT_EQ(prefs->GetFloat("BGMVal"), 0.0f);
    EXPECT_EQ(prefs->GetFloat("BGMVal", 0.75f), 0.75f);
    EXPECT_EQ(prefs->GetString("Name"), "");
    EXPECT_EQ(prefs->GetString("Name", "guest"), "guest");
    EXPECT_FALSE(prefs->HasKey("Coins"));
    EXPECT_EQ(prefs->DumpJson(), "{}");
}

TEST(PrefsTest, KeysAreCaseSensitiveAndExact) {
    auto prefs = Prefs::InMemory();
    prefs->SetInt("Coins", 5);
    for (const char* other : {"coins", "COINS", "Coins ", " Coins", "Coin", "C_ins", "C%", ""}) {
        EXPECT_FALSE(prefs->HasKey(other)) << '"' << other << '"';
        EXPECT_EQ(prefs->GetInt(other, -1), -1) << '"' << other << '"';
    }
    EXPECT_EQ(prefs->GetInt("Coins"), 5);

    // Keys are data, never SQL: quotes and statement text are stored like any other key.
    const std::vector<std::string> odd = {"it's", "x'); DROP TABLE prefs; --", "\"q\"", "", "金币", "a\nb"};
    for (size_t i = 0; i < odd.size(); ++i) prefs->SetInt(odd[i], static_cast<int32_t>(i) + 100);
    for (size_t i = 0; i < odd.size(); ++i) EXPECT_EQ(prefs->GetInt(odd[i]), static_cast<int32_t>(i) + 100);
    EXPECT_EQ(prefs->GetInt("Coins"), 5);
}

TEST(PrefsTest, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
    auto prefs = Prefs::InMemory();
    prefs->SetInt("Skin", 3);
    EXPECT_EQ(prefs->GetFloat("Skin", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("Skin", "none"), "none");

    prefs->SetFloat("Skin", 0.5f);
    EXPECT_EQ(prefs->GetInt("Skin", -1), -1);
    EXPECT_EQ(prefs->GetFloat("Skin"), 0.5f);

    prefs->SetString("Skin", "7");
    EXPECT_EQ(prefs->GetInt("Skin", -1), -1);
    EXPECT_EQ(prefs->GetFloat("Skin", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("Skin"), "7");

    prefs->SetInt("Skin", 4);
    EXPECT_EQ(prefs->GetInt("Skin"), 4);
    EXPECT_EQ(prefs->DumpJson(), R"({"Skin": 4})");
}

TEST(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    auto prefs = Prefs::InMemory();
    prefs->SetInt("M_Limit", 0);  // a zero value is still a present key
    prefs->SetFloat("audVal", 1.0f);
    prefs->SetString("Name", "");
    EXPECT_TRUE(prefs->HasKey("M_Limit"));
    EXPECT_TRUE(prefs->HasKey("audVal"));
    EXPECT_TRUE(prefs->HasKey("Name"));

    prefs->DeleteKey("M_Limit");
    prefs->DeleteKey("NeverSet");
    EXPECT_FALSE(prefs->HasKey("M_Limit"));
    EXPECT_EQ(prefs->GetInt("M_Limit", 9), 9);
    EXPECT_TRUE(prefs->HasKey("audVal"));

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("audVal"));
    EXPECT_FALSE(prefs->HasKey("Name"));
    EXPECT_EQ(prefs->DumpJson(), "{}");
    prefs->SetInt("Coins", 1);
    EXPECT_EQ(prefs->GetInt("Coins"), 1);
}

TEST(PrefsTest, DumpJsonIsSortedTypedAndValid) {
    auto prefs = Prefs::InMemory();
    prefs->SetString("Name", "x");
    prefs->SetInt("Coins", 5);
    prefs->SetFloat("BGMVal", 0.5f);
    EXPECT_EQ(prefs->DumpJson(), R"({"BGMVal": 0.5, "Coins": 5, "Name": "x"})");

    prefs->DeleteAll();
    prefs->SetFloat("a", 0.1f);
    prefs->SetFloat("b", 3.0f);
    prefs->SetInt("c", std::numeric_limits<int32_t>::min());
    prefs->SetString("d\"\n", "tab\there \"quoted\" \\ 金币");
    prefs->SetFloat("e", std::numeric_limits<float>::infinity());
    const std::string text = prefs->DumpJson();
    const std::string start = R"({"a": 0.1, "b": 3.0, "c": -2147483648, "d)";
    EXPECT_EQ(text.substr(0, start.size()), start);

    const auto json = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << text;
    EXPECT_EQ(static_cast<float>(json["a"].get<double>()), 0.1f);
    EXPECT_TRUE(json["b"].is_number_float());
    EXPECT_EQ(json["d\"\n"].get<std::string>(), "tab\there \"quoted\" \\ 金币");
    EXPECT_TRUE(json["e"].is_null());
}

// Ints, floats and strings that a lossy encoding would change, written to a file store, read back in
// the same session and again after reopening.
TEST(PrefsTest, ValuesRoundTripExactlyThroughTheFile) {
    const std::vector<int32_t> ints = {
        0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 16777217};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       0.0f,
                                       3.0f,
                                       1.0f / 3.0f,
                                       16777216.0f,
                                       FLT_MIN,
                                       std::numeric_limits<float>::denorm_min(),
                                       FLT_MAX,
                                       -FLT_MAX,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<std::string> strings = {"",
                                              "007",
                                              "1e5",
                                              " 12",
                                              "0.10",
                                              "-0",
                                              "NULL",
                                              "金币 ✓",
                                              std::string("a\0b", 3),
                                              std::string(100000, 'z')};

    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const auto check = [&](const Prefs& prefs) {
        for (size_t i = 0; i < ints.size(); ++i) {
            EXPECT_EQ(prefs.GetInt(Numbered("i", i), 42), ints[i]) << i;
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            const float read = prefs.GetFloat(Numbered("f", i), 42.0f);
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << floats[i];
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(prefs.GetString(Numbered("s", i), "?"), strings[i]) << i;
        }
    };
    {
        CaptureLogSink log;
        auto prefs = Prefs::Open(file);
        for (size_t i = 0; i < ints.size(); ++i) prefs->SetInt(Numbered("i", i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) prefs->SetFloat(Numbered("f", i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) prefs->SetString(Numbered("s", i), strings[i]);
        check(*prefs);
        EXPECT_TRUE(log.lines().empty());
    }
    CaptureLogSink log;
    auto reopened = Prefs::Open(file);
    check(*reopened);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsTest, NanIsStoredWithoutTrouble) {
    CaptureLogSink log;
    auto prefs = Prefs::InMemory();
    prefs->SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(prefs->HasKey("odd"));
    EXPECT_TRUE(std::isnan(prefs->GetFloat("odd")));
    EXPECT_EQ(prefs->GetInt("odd", 3), 3);
    EXPECT_EQ(prefs->DumpJson(), R"({"odd": null})");
    EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsTest, OpenCreatesFoldersAndKeepsEverythingAcrossReopen) {
    TempDir dir;
    const fs::path file = dir.path() / "nested" / "deeper" / "prefs.db";
    {
        auto prefs = Prefs::Open(file);
        prefs->SetInt("Coins", 1200);
        prefs->SetFloat("BGMVal", 0.3f);
        prefs->SetString("Name", "runner");
        prefs->SetInt("Gone", 1);
        prefs->DeleteKey("Gone");
        // No Save(): every write is committed already.
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    EXPECT_EQ(prefs->DumpJson(), R"({"BGMVal": 0.3, "Coins": 1200, "Name": "runner"})");
    prefs->Save();
    EXPECT_EQ(prefs->GetInt("Coins"), 1200);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsTest, AnExistingEmptyFileIsAFreshStore) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    WriteAll(file, "");
    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    prefs->SetInt("Coins", 2);
    EXPECT_EQ(prefs->GetInt("Coins"), 2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(AsideFiles(file).empty());
}

struct DamagedFile {
    const char* name;
    void (*make)(const fs::path& file);
    friend void PrintTo(const DamagedFile& damaged, std::ostream* out) { *out << damaged.name; }
};

void RandomBytes(const fs::path& file) {
    std::mt19937 bytes(7);
    std::string data(10000, '\0');
    for (char& c : data) c = static_cast<char>(bytes());
    WriteAll(file, data);
}

void ShortText(const fs::path& file) {
    WriteAll(file, "{\"Coins\": 5}\n");
}

// A real store whose second page (the start of the key table) has been overwritten.
void DamagedPages(const fs::path& file) {
    {
        auto prefs = Prefs::Open(file);
        for (int i = 0; i < 2000; ++i) prefs->SetString(Numbered("key", i), std::string(40, 'v'));
    }
    std::string data = ReadAll(file);
    ASSERT_GT(data.size(), 3 * 4096u);
    std::fill(data.begin() + 4096, data.begin() + 2 * 4096, '\xA5');
    WriteAll(file, data);
}

void ForeignDatabase(const fs::path& file) {
    ExecRaw(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
}

// Our table name and columns, but not written by the game (no application id).
void LookalikeDatabase(const fs::path& file) {
    ExecRaw(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value)");
}

void NewerSchema(const fs::path& file) {
    { auto prefs = Prefs::Open(file); }
    ExecRaw(file, "PRAGMA user_version = 2");
}

class DamagedStoreTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    const std::string original = ReadAll(file);

    {
        CaptureLogSink log;
        auto prefs = Prefs::Open(file);
        ASSERT_EQ(log.lines().size(), 1u);
        const LogLine& line = log.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);

        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;
        EXPECT_EQ(ReadAll(aside[0]), original) << "the damaged file is kept as it was, for inspection";

        EXPECT_EQ(prefs->label(), file.string());
        EXPECT_EQ(prefs->DumpJson(), "{}");
        prefs->SetInt("Coins", 30);
        EXPECT_EQ(prefs->GetInt("Coins"), 30);
    }
    CaptureLogSink log;
    auto reopened = Prefs::Open(file);
    EXPECT_EQ(reopened->GetInt("Coins"), 30);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"RandomBytes", RandomBytes},
                                           DamagedFile{"ShortText", ShortText},
                                           DamagedFile{"DamagedPages", DamagedPages},
                                           DamagedFile{"ForeignDatabase", ForeignDatabase},
                                           DamagedFile{"LookalikeDatabase", LookalikeDatabase},
                                           DamagedFile{"NewerSchema", NewerSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsTest, RepeatedDamageNeverOverwritesAFileAlreadyMovedAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    CaptureLogSink log;
    WriteAll(file, std::string(5000, 'A'));
    Prefs::Open(file);
    WriteAll(file, std::string(5000, 'B'));
    Prefs::Open(file);

    const auto aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadAll(aside[0]), ReadAll(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], std::string(5000, 'A'));
    EXPECT_EQ(contents[1], std::string(5000, 'B'));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST(PrefsTest, AStoreThatCannotBeCreatedFallsBackToMemory) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    fs::create_directories(file / "inside");  // a folder where the file should be: nothing to move aside
    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    ASSERT_NE(prefs, nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_EQ(prefs->label(), ":memory:");
    prefs->SetInt("Coins", 8);
    EXPECT_EQ(prefs->GetInt("Coins"), 8);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(log.lines().size(), 2u);
}

// The table vanishing under a running game: each call reports one error line and reads its default.
TEST(PrefsTest, FailuresAtRunTimeLogOneErrorPerCallAndReadDefaults) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto prefs = Prefs::Open(file);
    prefs->SetInt("Coins", 5);
    ExecRaw(file, "DROP TABLE prefs");

    CaptureLogSink log;
    EXPECT_EQ(prefs->GetInt("Coins", -1), -1);
    EXPECT_EQ(log.lines().size(), 1u);
    prefs->SetInt("Coins", 6);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(prefs->GetFloat("BGMVal", 0.25f), 0.25f);
    EXPECT_EQ(prefs->GetString("Name", "d"), "d");
    EXPECT_FALSE(prefs->HasKey("Coins"));
    prefs->DeleteKey("Coins");
    prefs->DeleteAll();
    EXPECT_EQ(prefs->DumpJson(), "{}");
    EXPECT_EQ(log.lines().size(), 8u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetInt \"Coins\""));
}

// A child process writes a stream of keys and reports each write after it returns; it is killed in the
// middle of the stream. Every reported write must be in the file.
TEST(PrefsTest, EveryReportedWriteSurvivesAKilledProcess) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto prefs = Prefs::Open(file);
        for (int32_t i = 0; i < 10'000'000; ++i) {
            prefs->SetInt(Numbered("k", i), i);
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);

    constexpr int32_t kKillAfter = 500;
    int32_t reported = 0;
    bool killed = false;
    char buffer[4096];
    size_t pending = 0;  // bytes of a report split across reads
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer + pending, sizeof buffer - pending);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending += static_cast<size_t>(got);
        const size_t whole = pending / sizeof(int32_t);
        for (size_t i = 0; i < whole; ++i) {
            int32_t value;
            std::memcpy(&value, buffer + i * sizeof value, sizeof value);
            ASSERT_EQ(value, reported);
            ++reported;
        }
        std::memmove(buffer, buffer + whole * sizeof(int32_t), pending % sizeof(int32_t));
        pending %= sizeof(int32_t);
        if (!killed && reported >= kKillAfter) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    ASSERT_GE(reported, kKillAfter);

    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    int32_t missing = 0;
    for (int32_t i = 0; i < reported; ++i) {
        if (prefs->GetInt(Numbered("k", i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << reported << " reported writes";
}

// Environment variables are restored after each case.
class DefaultFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }
    static void Set(const std::string& name, const char* value) {
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultFolderTest, FollowsTheDataHomeRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/gobblerun"},
        {nullptr, "/home/u", "/home/u/.local/share/gobblerun"},
        {"", "/home/u", "/home/u/.local/share/gobblerun"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/gobblerun"},
        {nullptr, nullptr, "./gobblerun-data"},
        {nullptr, "", "./gobblerun-data"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace engine
