// The preference store: typed keys, exact round trips, persistence, recovery from damaged files and
// durability when the game is killed mid-write.
#include "platform/prefs/Prefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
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
#include <functional>
#include <iterator>
#include <limits>
#include <map>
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
    // The process id keeps test processes running at once apart, the counter separates folders
    // made by one process, and the random number covers a process id used again while an old
    // folder remains. Creating the folder throws on failure, so a test does not go on without it.
    TempDir() {
        static int counter = 0;
        std::random_device entropy;
        path_ = fs::temp_directory_path() / ("gobble-prefs-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++counter) + "-" + std::to_string(entropy()));
        fs::create_directories(path_);
    }
    // The error_code overload is needed here: an exception leaving a destructor would end the
    // whole test program. A folder that cannot be removed is simply left behind.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The destructor deletes the folder by path, so a copy going out of scope would remove it
    // while the first object still uses it.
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

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care check the size or know that the file exists.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever was there. The length comes from the string, so zero bytes inside it are
// written too, and the stream closes on return, so the next Open finds the full contents.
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
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. SQLite's companion files are left out so that one moved store counts
        // once even if its log moved with it. The result follows directory order, which is
        // unspecified.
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
    // The reads above passed defaults such as 250. Neither this nor the empty dump may show them,
    // since reading a default must not store it.
    EXPECT_FALSE(prefs->HasKey("Coins"));
    EXPECT_EQ(prefs->DumpJson(), "{}");
}

TEST(PrefsTest, KeysAreCaseSensitiveAndExact) {
    auto prefs = Prefs::InMemory();
    prefs->SetInt("Coins", 5);
    // Near misses of "Coins": other case, a space at either end, a missing letter, and "C_ins" and
    // "C%", which would match it if the lookup used SQL's LIKE. The empty key is looked up here
    // while absent and stored further down.
    for (const char* other : {"coins", "COINS", "Coins ", " Coins", "Coin", "C_ins", "C%", ""}) {
        EXPECT_FALSE(prefs->HasKey(other)) << '"' << other << '"';
        EXPECT_EQ(prefs->GetInt(other, -1), -1) << '"' << other << '"';
    }
    EXPECT_EQ(prefs->GetInt("Coins"), 5);

    // Keys are data, never SQL: quotes and statement text are stored like any other key.
    const std::vector<std::string> odd = {"it's", "x'); DROP TABLE prefs; --", "\"q\"", "", "金币", "a\nb"};
    // All keys are written before the first is read, each with its own number (the empty key,
    // fourth in the list, gets 103), so two keys falling together would show as a wrong value.
    // "Coins" still reading 5 afterwards shows that the statement text in the second key did not
    // run.
    for (size_t i = 0; i < odd.size(); ++i) prefs->SetInt(odd[i], static_cast<int32_t>(i) + 100);
    for (size_t i = 0; i < odd.size(); ++i) EXPECT_EQ(prefs->GetInt(odd[i]), static_cast<int32_t>(i) + 100);
    EXPECT_EQ(prefs->GetInt("Coins"), 5);
}

TEST(PrefsTest, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
    auto prefs = Prefs::InMemory();
    // Each setter replaces the type together with the value, and a read of another type does not
    // convert: the string "7" read as an int gives -1, not 7. The dump at the end has a single
    // entry, so no row of an earlier type stays behind.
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
    // Deleting a key that was never set does nothing, and the keys around it stay.
    prefs->DeleteKey("NeverSet");
    EXPECT_FALSE(prefs->HasKey("M_Limit"));
    // The stored value was 0, so a default of 9 tells a deleted key from one that still reads its
    // old zero.
    EXPECT_EQ(prefs->GetInt("M_Limit", 9), 9);
    EXPECT_TRUE(prefs->HasKey("audVal"));

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("audVal"));
    EXPECT_FALSE(prefs->HasKey("Name"));
    EXPECT_EQ(prefs->DumpJson(), "{}");
    prefs->SetInt("Coins", 1);
    EXPECT_EQ(prefs->GetInt("Coins"), 1);
}

// Reads are answered from what the store last gave back, so each change must reach a value read before it.
TEST(PrefsTest, AValueReadBeforeAChangeReadsTheChange) {
    TempDir dir;
    auto prefs = Prefs::Open(dir / "prefs.db");
    // The key is first read while absent, so a remembered "not there" must give way to the 5
    // written next. The steps after it do the same for a changed value, a changed type and a
    // deleted key.
    EXPECT_EQ(prefs->GetInt("Coins", -1), -1);
    prefs->SetInt("Coins", 5);
    EXPECT_EQ(prefs->GetInt("Coins"), 5);
    prefs->SetInt("Coins", 6);
    EXPECT_EQ(prefs->GetInt("Coins"), 6);
    prefs->SetString("Coins", "six");
    EXPECT_EQ(prefs->GetInt("Coins", -1), -1);
    EXPECT_EQ(prefs->GetString("Coins"), "six");
    prefs->DeleteKey("Coins");
    EXPECT_EQ(prefs->GetString("Coins", "none"), "none");

    prefs->SetFloat("audVal", 0.5f);
    EXPECT_EQ(prefs->GetFloat("audVal"), 0.5f);
    {
        // A batch has its writes pending until it ends, yet the read inside must already give 0.25
        // and not the remembered 0.5. The read after the scope shows that ending the batch does
        // not bring the old value back.
        PrefsBatch batch(*prefs);
        prefs->SetFloat("audVal", 0.25f);
        EXPECT_EQ(prefs->GetFloat("audVal"), 0.25f);
    }
    EXPECT_EQ(prefs->GetFloat("audVal"), 0.25f);
    prefs->DeleteAll();
    EXPECT_EQ(prefs->GetFloat("audVal", -1.0f), -1.0f);

    // What was read is also what a fresh process finds in the file.
    prefs->SetInt("Level", 3);
    EXPECT_EQ(prefs->GetInt("Level"), 3);
    // Closes the store before the file is opened again. With the first one still alive, the second
    // Open would find the save in use and take the path for a copy that keeps nothing.
    prefs.reset();
    EXPECT_EQ(Prefs::Open(dir / "prefs.db")->GetInt("Level"), 3);
}

TEST(PrefsTest, DumpJsonIsSortedTypedAndValid) {
    auto prefs = Prefs::InMemory();
    prefs->SetString("Name", "x");
    prefs->SetInt("Coins", 5);
    prefs->SetFloat("BGMVal", 0.5f);
    // The keys were set as Name, Coins, BGMVal and come out sorted, so the dump does not depend on
    // the order of writes and can be compared as text.
    EXPECT_EQ(prefs->DumpJson(), R"({"BGMVal": 0.5, "Coins": 5, "Name": "x"})");

    prefs->DeleteAll();
    // The float 0.1f must print as 0.1 and not with the digits of its double value, and 3.0f must
    // keep its ".0", or a reader would take it for an int. The least int prints all its digits.
    prefs->SetFloat("a", 0.1f);
    prefs->SetFloat("b", 3.0f);
    prefs->SetInt("c", std::numeric_limits<int32_t>::min());
    prefs->SetString("d\"\n", "tab\there \"quoted\" \\ 金币");
    prefs->SetFloat("e", std::numeric_limits<float>::infinity());
    const std::string text = prefs->DumpJson();
    // Only the text up to the fourth key is compared literally. From there on the characters need
    // escaping, and a JSON parser checks them, so any valid way to escape them passes.
    const std::string start = R"({"a": 0.1, "b": 3.0, "c": -2147483648, "d)";
    EXPECT_EQ(text.substr(0, start.size()), start);

    // With false as the last argument, malformed text gives a discarded value instead of an
    // exception, and the ASSERT can then print the text.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << text;
    // The text 0.1 parses to the double nearest 0.1, and narrowing that gives exactly 0.1f, so
    // plain equality holds.
    EXPECT_EQ(static_cast<float>(json["a"].get<double>()), 0.1f);
    EXPECT_TRUE(json["b"].is_number_float());
    EXPECT_EQ(json["d\"\n"].get<std::string>(), "tab\there \"quoted\" \\ 金币");
    // JSON has no number for infinity, so it is written as null to keep the text valid.
    EXPECT_TRUE(json["e"].is_null());
}

// Ints, floats and strings that a lossy encoding would change, written to a file store, read back in
// the same session and again after reopening.
TEST(PrefsTest, ValuesRoundTripExactlyThroughTheFile) {
    // 16777217 is 2^24 + 1, the first positive int a float cannot hold. A store that passed ints
    // through a float would give back 16777216.
    const std::vector<int32_t> ints = {
        0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 16777217};
    // Both zeros are here because they differ only in the sign bit. The least denormal and FLT_MAX
    // lie at the ends of the range, where rounding or too few printed digits would change them,
    // and the infinities have no plain decimal form.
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
    // Several of these look like numbers, and a column with numeric affinity would rewrite them,
    // "007" to 7 for instance. The string with a zero byte is built with its length, 3, since the
    // literal alone would end after the "a". The last one is far longer than a 4096-byte page.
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
    // The defaults 42, 42.0f and "?" occur in none of the lists, so a missing key cannot pass for
    // a stored value.
    const auto check = [&](const Prefs& prefs) {
        for (size_t i = 0; i < ints.size(); ++i) {
            EXPECT_EQ(prefs.GetInt(Numbered("i", i), 42), ints[i]) << i;
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            const float read = prefs.GetFloat(Numbered("f", i), 42.0f);
            // Compares bits, because -0.0f == 0.0f is true and would hide a lost sign.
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
    // SQLite turns a NaN bound as a double into NULL, so the key must still count as present and
    // read as NaN. It must do so without the warning that a NULL stored as an int draws in the
    // next test.
    EXPECT_TRUE(prefs->HasKey("odd"));
    EXPECT_TRUE(std::isnan(prefs->GetFloat("odd")));
    EXPECT_EQ(prefs->DumpJson(), R"({"odd": null})");
    EXPECT_TRUE(log.lines().empty());
    // Read as an int it is a float all the same: the default, with the one warning of any other kind.
    EXPECT_EQ(prefs->GetInt("odd", 3), 3);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// Values a hand-edited save may hold where the game reads another kind.
TEST(PrefsTest, AValueOfTheWrongKindReadsTheDefaultWithOneWarningUntilRewritten) {
    enum Read { Int, Float, String };
    struct Case {
        const char* row;  // the SQL values of (key, type, value)
        Read read;
        const char* found;  // in the warning
    };
    // There are three sorts of rows. Some hold a value that does not fit their type column, such
    // as text or a blob under 'int'. Two hold ints outside 32 bits: 1099511627776 is 2^40, and
    // -2147483649 is one below the least int32. The others are sound rows of another type than the
    // one read.
    const Case cases[] = {
        {"'Coins', 'int', 'lots'", Int, "the text \"lots\" stored as int"},
        {"'Coins', 'int', X'00FF10'", Int, "a blob of 3 bytes stored as int"},
        {"'Coins', 'int', 1099511627776", Int, "the int 1099511627776"},
        {"'Coins', 'int', -2147483649", Int, "the int -2147483649"},
        {"'Coins', 'int', 2.5", Int, "the number 2.5 stored as int"},
        {"'Coins', 'int', NULL", Int, "nothing (NULL) stored as int"},
        {"'Coins', 'string', '5'", Int, "the string \"5\""},
        {"'Coins', 'float', 2.5", Int, "the float 2.5"},
        {"'BGMVal', 'float', 'loud'", Float, "the text \"loud\" stored as float"},
        {"'BGMVal', 'int', 1", Float, "the int 1"},
        {"'Name', 'string', 7", String, "the number 7 stored as string"},
        {"'Name', 'string', X'00'", String, "a blob of 1 bytes stored as string"},
    };
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The temporary store creates the table, marks the file as the game's own and closes again at
    // the end of the statement. A table made by hand would not do, since Open moves such a file
    // aside, as the LookalikeDatabase case shows.
    Prefs::Open(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each case leaves exactly one row in the table. It is planted before this round's store
        // opens and after the last round's store has closed, so the row is in the file from the
        // start of the session.
        ExecRaw(file, (std::string("DELETE FROM prefs; INSERT INTO prefs VALUES (") + c.row + ")").c_str());
        const std::string key = c.read == Int ? "Coins" : c.read == Float ? "BGMVal" : "Name";
        CaptureLogSink log;
        auto prefs = Prefs::Open(file);
        const auto read = [&] {
            switch (c.read) {
                case Int:
                    EXPECT_EQ(prefs->GetInt(key, 7), 7);
                    break;
                case Float:
                    EXPECT_EQ(prefs->GetFloat(key, 0.5f), 0.5f);
                    break;
                case String:
                    EXPECT_EQ(prefs->GetString(key, "runner"), "runner");
                    break;
            }
        };
        read();
        // The second read must give the same default silently. The warning belongs to the stored
        // value, not to each read, or a value read every frame would flood the log.
        read();
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        // The one line has to name the key, what was found and the default used instead, so that a
        // player who edited the save can find the mistake.
        EXPECT_NE(warnings[0].find('"' + key + '"'), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.found), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.read == Int     ? "reading 7"
                                   : c.read == Float ? "reading 0.5"
                                                     : "reading \"runner\""),
                  std::string::npos)
            << warnings[0];

        // Written again by the game, the key reads its value; a bad value written later warns again.
        prefs->SetInt(key, 9);
        prefs->SetFloat(key, 0.25f);
        prefs->SetString(key, "again");
        prefs->SetInt(key, 9);
        EXPECT_EQ(prefs->GetInt(key), 9);
        EXPECT_EQ(log.lines().size(), 1u);
        // Rewriting the key ended its silence, so a string where an int is read counts as a new
        // finding and brings the second line.
        prefs->SetString(key, "x");
        EXPECT_EQ(prefs->GetInt(key, 1), 1);
        EXPECT_EQ(log.lines().size(), 2u);
    }
}

TEST(PrefsTest, AnIntBelowItsLeastReadsTheLeastWithOneWarning) {
    auto prefs = Prefs::InMemory();
    prefs->SetInt("Coins", -40);
    prefs->SetInt("Level", -1);
    CaptureLogSink log;
    EXPECT_EQ(prefs->GetInt("Coins"), -40) << "no least until one is set";
    // The least applies when the key is read: the stored -40 comes back as 0 with a warning, and
    // the warning still quotes -40. "Level" has no least and keeps reading -1.
    prefs->SetLeast("Coins", 0);
    prefs->SetLeast("Missing", 0);
    // Two passes, so that a warning given on every read would be counted twice.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(prefs->GetInt("Coins"), 0);
        EXPECT_EQ(prefs->GetInt("Level"), -1);
        EXPECT_EQ(prefs->GetInt("Missing", -3), -3) << "an absent key still reads the caller's default";
    }
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Coins\" holds the int -40"), std::string::npos) << warnings[0];
    EXPECT_EQ(log.lines().size(), 1u);
    // The bound is inclusive: 0 equals the least and reads back without a warning, as does 12
    // above it.
    prefs->SetInt("Coins", 0);
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    prefs->SetInt("Coins", 12);
    EXPECT_EQ(prefs->GetInt("Coins"), 12);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PrefsTest, OpenCreatesFoldersAndKeepsEverythingAcrossReopen) {
    TempDir dir;
    const fs::path file = dir.path() / "nested" / "deeper" / "prefs.db";
    {
        auto prefs = Prefs::Open(file);
        prefs->SetInt("Coins", 1200);
        prefs->SetFloat("BGMVal", 0.3f);
        prefs->SetString("Name", "runner");
        // Written and deleted in one session, so the reopened store shows that deletions reach the
        // file as well as writes.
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

TEST(PrefsTest, ABatchCommitsAtItsOutermostEndAndAKillBeforeThatKeepsNoneOfIt) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    enum KillAt { InInnerBatch, BetweenEnds, AfterOuterEnd };
    for (KillAt killAt : {InInnerBatch, BetweenEnds, AfterOuterEnd}) {
        SCOPED_TRACE(killAt);
        // Sets each round back to 1000. The temporary store is closed before the fork, so the
        // child can take the save for itself and inherits no open SQLite connection, which must
        // not be carried across a fork.
        Prefs::Open(file)->SetInt("Coins", 1000);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto prefs = Prefs::Open(file);
            // The nesting has two levels, and only the outer end commits. Killed in the inner
            // batch or between the two ends, the child leaves Coins at 1000 and no Hat1; killed
            // after the outer end, it leaves 700 and Hat1. SIGKILL runs no destructor, so nothing
            // can commit on the way out.
            prefs->BeginBatch();
            prefs->SetInt("Coins", 700);
            prefs->BeginBatch();
            prefs->SetInt("Hat1", 1);
            if (killAt == InInnerBatch) raise(SIGKILL);
            prefs->EndBatch();
            // Reads inside the batch see its writes.
            if (prefs->GetInt("Hat1") != 1 || prefs->GetInt("Coins") != 700) _exit(3);
            if (killAt == BetweenEnds) raise(SIGKILL);
            prefs->EndBatch();
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        auto prefs = Prefs::Open(file);
        const bool kept = killAt == AfterOuterEnd;
        EXPECT_EQ(prefs->GetInt("Coins"), kept ? 700 : 1000);
        EXPECT_EQ(prefs->HasKey("Hat1"), kept);
        // The next round has to start without the key, or its HasKey check would see what this
        // round left.
        prefs->DeleteKey("Hat1");
    }
}

TEST(PrefsTest, AnExistingEmptyFileIsAFreshStore) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // SQLite takes a file of zero bytes for a new database, so this must not count as damage: no
    // log line and nothing moved aside.
    WriteAll(file, "");
    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    prefs->SetInt("Coins", 2);
    EXPECT_EQ(prefs->GetInt("Coins"), 2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(AsideFiles(file).empty());
}

// One way to spoil a store, run by DamagedStoreTest as a parameter. GoogleTest finds PrintTo by
// argument lookup and prints the name in place of the raw bytes of the struct.
struct DamagedFile {
    const char* name;
    void (*make)(const fs::path& file);
    friend void PrintTo(const DamagedFile& damaged, std::ostream* out) { *out << damaged.name; }
};

void RandomBytes(const fs::path& file) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 bytes(7);
    std::string data(10000, '\0');
    for (char& c : data) c = static_cast<char>(bytes());
    WriteAll(file, data);
}

void ShortText(const fs::path& file) {
    // Only 13 bytes, fewer than the 100 of an SQLite header, so this is a file cut off before its
    // header could be complete.
    WriteAll(file, "{\"Coins\": 5}\n");
}

// A real store whose second page (the start of the key table) has been overwritten.
void DamagedPages(const fs::path& file) {
    {
        auto prefs = Prefs::Open(file);
        for (int i = 0; i < 2000; ++i) prefs->SetString(Numbered("key", i), std::string(40, 'v'));
    }
    std::string data = ReadAll(file);
    // The 2000 values of 40 characters alone come to 80000 bytes, well above the 12288 asked for
    // here. Bytes 4096 to 8191 are then overwritten. The first page stays whole, so the header
    // still looks like the game's own and the damage lies only in the content.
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
    // All other marks of the game stay as Open wrote them, so this file differs from a healthy
    // store in its schema version alone.
    ExecRaw(file, "PRAGMA user_version = 2");
}

class DamagedStoreTest : public ::testing::TestWithParam<DamagedFile> {};

// Open must notice each kind of damage itself, move the file aside and go on with an empty store
// under the same name. The contents are read before Open so that the moved file can be compared
// byte for byte. The reopen at the end shows that the new store is a real file that is not taken
// for damaged in its turn.
TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    const std::string original = ReadAll(file);

    {
        CaptureLogSink log;
        auto prefs = Prefs::Open(file);
        // An ASSERT, because the next line takes the first element of the list.
        ASSERT_EQ(log.lines().size(), 1u);
        const LogLine& line = log.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << "one line: " << line.text;

        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;
        EXPECT_EQ(ReadAll(aside[0]), original) << "the damaged file is kept as it was, for inspection";

        // The label is the path and not ":memory:", so the replacement is kept on disk.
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

// Two damaged files follow each other under one name, and the second move must find a name of its
// own. The contents are sorted because the folder may list the two files in either order.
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
    // The inner folder keeps the outer one from being empty, and both must still be there at the
    // end. With neither a file nor a new store possible at this path, Open reports two errors and
    // returns a working store labelled ":memory:" instead of null.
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

// ---- Save folders and files that refuse writes ----
//
// Permission bits do not bind root, and the tests often run as root. So every case runs in a child
// process that, when started as root, drops to the unprivileged "nobody" account first; the fixture
// hands the folder to that account so its permission bits are what decides. A read-only filesystem is
// made real with a read-only bind mount in a mount namespace of the child's own.

struct Identity {
    uid_t uid;
    gid_t gid;
};

// Who the child runs as: "nobody" when the tests run as root, else the tester.
Identity Unprivileged() {
    // 65534 is the usual id of "nobody" on Linux. A tester who is not root keeps their own ids, so
    // PlayInAChild has nothing to drop.
    if (::geteuid() == 0) return {65534, 65534};
    return {::geteuid(), ::getegid()};
}

bool WriteText(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    // The flush pushes the text out now, so an error from the write itself shows in the result.
    // The files under /proc refuse bad input at the write, not when they are opened.
    return static_cast<bool>(out.flush());
}

// Remounts `folder` read-only for this process only; "" on success, else why not.
std::string MountReadOnly(const fs::path& folder) {
    // Read before unshare, because in a new user namespace without a mapping the process sees only
    // the overflow id.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // A user namespace lets an account without privileges mount things inside it, so that is tried
    // first. Where the system forbids it, a mount namespace alone still works for root.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // The order matters: the kernel lets an unprivileged process write gid_map only after
        // setgroups has been denied. Each map holds one line, for instance "1000 1000 1": the id
        // inside, the id outside and a count of one, so the process keeps its own ids.
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
            return "cannot map the user namespace";
        }
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare: ") + std::strerror(errno);
    }
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::string("statvfs: ") + std::strerror(errno);
    // A remount inside a user namespace must keep the locked flags of the mount it copies.
    unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY;
    if (info.f_flag & ST_NOSUID) flags |= MS_NOSUID;
    if (info.f_flag & ST_NODEV) flags |= MS_NODEV;
    if (info.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
    // Three steps that build on each other. Mounts are made private first, so nothing spreads to
    // the parent namespace. Binding the folder onto itself then makes it a mount point. Only the
    // remount makes it read-only, since the kernel ignores that flag when a bind is first made.
    // The chain stops at the first failure, so errno belongs to that call.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, flags, nullptr) != 0) {
        return std::string("mount: ") + std::strerror(errno);
    }
    return {};
}

// Each line becomes a pair with the level name at index 0 and the text at index 1, which is how
// UnwritableStoreTest takes the report apart.
nlohmann::json LinesJson(const CaptureLogSink& log) {
    nlohmann::json lines = nlohmann::json::array();
    for (const LogLine& line : log.lines()) lines.push_back({LogLevelName(line.level), line.text});
    return lines;
}

// What a run of the game sees: the store as opened, after a few writes, and opened again.
nlohmann::json PlayASession(const fs::path& file) {
    // Runs in the child and checks nothing itself; it only records, and the parent judges. The log
    // is cleared between the stages, so that lines from opening, writing and reopening stay apart.
    // The inner scope closes the first store, or the second Open would meet a save in use.
    nlohmann::json out;
    CaptureLogSink log;
    {
        auto prefs = Prefs::Open(file);
        out["label"] = prefs->label();
        out["read"] = nlohmann::json::parse(prefs->DumpJson());
        out["openLines"] = LinesJson(log);
        log.Clear();
        prefs->SetInt("Coins", 5);
        prefs->SetString("Name", "changed");
        prefs->DeleteKey("BGMVal");
        prefs->SetFloat("New", 1.5f);
        prefs->Save();
        out["coins"] = prefs->GetInt("Coins", -1);
        out["afterWrites"] = nlohmann::json::parse(prefs->DumpJson());
        out["writeLines"] = LinesJson(log);
    }
    log.Clear();
    auto again = Prefs::Open(file);
    out["reopened"] = nlohmann::json::parse(again->DumpJson());
    out["reopenLines"] = LinesJson(log);
    return out;
}

// Runs PlayASession in a child process as `who`, behind a read-only mount of `mountFolder` when it is
// given. The report says "skip" with the reason when the child could not take that place.
nlohmann::json PlayInAChild(const fs::path& file, Identity who, const fs::path& mountFolder) {
    int fds[2];
    if (::pipe(fds) != 0) return {{"skip", "pipe"}};
    const pid_t child = ::fork();
    if (child < 0) return {{"skip", "fork"}};
    if (child == 0) {
        ::close(fds[0]);
        nlohmann::json report;
        std::string problem;
        // The mount comes before the change of account, because as "nobody" the process could no
        // longer make it when it depends on root.
        if (!mountFolder.empty()) problem = MountReadOnly(mountFolder);
        // Groups go first, then the group id, and the user id last: once that is no longer root,
        // the other two calls would be refused. Setting the real, effective and saved ids together
        // leaves no way back to root, whose access ignores permission bits.
        if (problem.empty() && ::geteuid() != who.uid &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(who.gid, who.gid, who.gid) != 0 ||
             ::setresuid(who.uid, who.uid, who.uid) != 0)) {
            problem = std::string("cannot drop to an unprivileged account: ") + std::strerror(errno);
        }
        report = problem.empty() ? PlayASession(file) : nlohmann::json{{"skip", problem}};
        const std::string text = report.dump();
        size_t done = 0;
        // A pipe may take only part of the text in one call, so writing goes on from where the
        // last call stopped. Exit code 2 turns a failed write into a "crashed" report.
        while (done < text.size()) {
            const ssize_t wrote = ::write(fds[1], text.data() + done, text.size() - done);
            if (wrote <= 0) ::_exit(2);
            done += static_cast<size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads until every write end is closed, which works because the parent has closed its own.
    // This has to come before waitpid: with a report larger than the pipe holds, the child would
    // wait for a reader while the parent waited for the child.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Neither this report nor the discarded value from a failed parse contains "read", so both
    // fail the caller's ASSERT instead of passing for a skip.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"crashed", status}};
    return nlohmann::json::parse(text, nullptr, false);
}

// Every file and folder under `root` by relative name, with the size and a digest of each file.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Two snapshots compare with ==, so a file added, removed, renamed or changed makes them
    // differ. The digest only has to be the same within one process, and both snapshots are taken
    // in the parent.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            out[name] = "folder";
            continue;
        }
        const std::string bytes = ReadAll(entry.path());
        out[name] = std::to_string(bytes.size()) + " bytes, digest " +
                    std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

void SetModes(const fs::path& path, fs::perms mode) {
    std::error_code ec;
    fs::permissions(path, mode, ec);
}

// A store with a few values, closed cleanly.
const char* const kSaved = R"({"BGMVal": 0.3, "Coins": 1200, "Name": "runner"})";

// These values and kSaved must change together, since the table of cases names kSaved as what such
// a file holds.
void SavedStore(const fs::path& file) {
    auto prefs = Prefs::Open(file);
    prefs->SetInt("Coins", 1200);
    prefs->SetFloat("BGMVal", 0.3f);
    prefs->SetString("Name", "runner");
}

void EmptyFile(const fs::path& file) {
    WriteAll(file, "");
}

// The last commits of a game that was killed live only in the write-ahead log.
void StoreOfAKilledGame(const fs::path& file) {
    SavedStore(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaving with _exit skips the destructor, so the store is not closed and SQLite does not
        // fold its log into the main file. That file alone still says Coins 1200; only with the
        // log does it give the 1300 and Level 7 of kKilledGame. The parent checks that the log is
        // not empty, or the case would test nothing.
        auto prefs = Prefs::Open(file);
        prefs->SetInt("Coins", 1300);
        prefs->SetInt("Level", 7);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Chooses which checks the test makes at the end. In all four the store stays usable within the
// session; they differ in what is read, what is logged and what is on disk afterwards.
enum class Outcome {
    SavedValuesNotKept,  // one warning; the saved values read, writes seen in-process only
    DefaultsNotKept,     // one warning; nothing to read, writes seen in-process only
    MovedAside,          // one error; the file moved aside once, a fresh store that keeps writes
    DamagedButStuck,     // two errors; a damaged file that cannot be moved is left as it was
};

struct Unwritable {
    const char* name;
    void (*make)(const fs::path& file);  // nullptr: no file
    // Given to everything directly in the folder, so a write-ahead log left by a killed game gets
    // the same mode as its store.
    fs::perms fileMode;                  // for the store file and its companions
    fs::perms folderMode;
    bool inFolderToCreate;  // the store lies in a folder that does not exist yet
    bool readOnlyMount;
    // Parsed only for SavedValuesNotKept and null in the rows with another outcome, where the
    // session starts from an empty store.
    const char* saved;  // what the file holds, as DumpJson gives it
    Outcome outcome;
    friend void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.name; }
};

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadWrite = kReadOnly | fs::perms::owner_write;
constexpr fs::perms kOpenFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
// Without write permission on the folder, files in it cannot be created, renamed or deleted,
// whatever their own modes say. Read and execute stay, so files can still be listed and reached.
constexpr fs::perms kClosedFolder = kOpenFolder & ~fs::perms::owner_write;
constexpr const char* kKilledGame = R"({"BGMVal": 0.3, "Coins": 1300, "Level": 7, "Name": "runner"})";

class UnwritableStoreTest : public ::testing::TestWithParam<Unwritable> {
protected:
    // Runs after an early return or a skip as well, and before the members are destroyed, so the
    // folder is open again by the time dir_ removes it.
    void TearDown() override { RestoreModes(); }
    // Opens everything again, for the snapshot and so a tester who is not root can remove the folder.
    void RestoreModes() {
        // The top folder is opened first, and each folder below it when the iterator reaches it,
        // before stepping inside.
        SetModes(folder_, kOpenFolder);
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ec)) {
            SetModes(entry.path(), entry.is_directory() ? kOpenFolder : kReadWrite);
        }
    }
    // Must stay declared above folder_, which is initialised from it.
    TempDir dir_;
    fs::path folder_ = dir_ / "saves";
};

TEST_P(UnwritableStoreTest, KeepsHealthyFilesAndWarnsOnce) {
    const Unwritable& c = GetParam();
    fs::create_directories(folder_);
    const fs::path file = c.inFolderToCreate ? folder_ / "more" / "prefs.db" : folder_ / "prefs.db";
    if (c.make) c.make(file);
    // An ASSERT failing inside the maker leaves only the maker, so the test has to stop here by
    // itself.
    if (HasFatalFailure()) return;
    const auto before = Snapshot(folder_);
    const std::string original = c.make ? ReadAll(file) : "";

    // A read-only mount binds root too, so that case keeps the tester's own account.
    const Identity who = c.readOnlyMount ? Identity{::geteuid(), ::getegid()} : Unprivileged();
    if (::geteuid() != who.uid) {
        // Owner bits apply only to the owner, so the folder and all it holds must belong to the
        // account the child will use. Otherwise the group or other bits would decide.
        ASSERT_EQ(::lchown(folder_.c_str(), who.uid, who.gid), 0);
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            ASSERT_EQ(::lchown(entry.path().c_str(), who.uid, who.gid), 0);
        }
    }
    for (const auto& entry : fs::directory_iterator(folder_)) SetModes(entry.path(), c.fileMode);
    SetModes(folder_, c.folderMode);

    const nlohmann::json run = PlayInAChild(file, who, c.readOnlyMount ? folder_ : fs::path());
    // Done before anything is checked, because the snapshot and the byte comparison have to read
    // files that a case may have left without any permissions.
    RestoreModes();
    // Some systems and containers allow neither the mount nor the change of account. The case is
    // then skipped with the child's reason, since it could not be set up.
    if (run.contains("skip")) GTEST_SKIP() << run["skip"].get<std::string>();
    ASSERT_TRUE(run.is_object() && run.contains("read")) << run.dump();

    const auto levels = [](const nlohmann::json& lines) {
        std::vector<std::string> out;
        for (const auto& line : lines) out.push_back(line[0]);
        return out;
    };
    // An empty list gives an empty text, so a missing line fails the search for the path below
    // instead of indexing into nothing.
    const std::string firstLine = run["openLines"].empty() ? "" : run["openLines"][0][1].get<std::string>();
    EXPECT_NE(firstLine.find(file.string()), std::string::npos) << firstLine;
    EXPECT_TRUE(run["writeLines"].empty()) << "writes log nothing: " << run["writeLines"].dump();
    EXPECT_EQ(run["coins"], 5);

    // Repeats the edits of PlayASession on what the store should have started with. From
    // kKilledGame, for example, it arrives at Coins 5, Level 7, Name "changed" and New 1.5, with
    // BGMVal gone. 1.5 is exact in binary, so it survives the trip through text.
    auto written =
        c.outcome == Outcome::SavedValuesNotKept ? nlohmann::json::parse(c.saved) : nlohmann::json::object();
    written["Coins"] = 5;
    written["Name"] = "changed";
    written.erase("BGMVal");
    written["New"] = 1.5;
    EXPECT_EQ(run["afterWrites"], written);

    // The damaged file is read-only here but its folder is not, and a rename needs permission on
    // the folder alone. So the file can be moved, and the new store keeps its writes: the reopened
    // values equal the written ones and nothing more is logged.
    if (c.outcome == Outcome::MovedAside) {
        EXPECT_EQ(levels(run["openLines"]), std::vector<std::string>{"error"}) << run["openLines"].dump();
        EXPECT_EQ(run["read"], nlohmann::json::object());
        EXPECT_EQ(run["reopened"], written) << "the fresh store keeps what is written";
        EXPECT_TRUE(run["reopenLines"].empty()) << run["reopenLines"].dump();
        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), original);
        EXPECT_NE(firstLine.find(aside[0].string()), std::string::npos) << firstLine;
        return;
    }

    const std::vector<std::string> expectedLevels = c.outcome == Outcome::DamagedButStuck
                                                        ? std::vector<std::string>{"error", "error"}
                                                        : std::vector<std::string>{"warning"};
    EXPECT_EQ(levels(run["openLines"]), expectedLevels) << run["openLines"].dump();
    // The file is as it was, so the second Open meets the same trouble and must say the same
    // again.
    EXPECT_EQ(levels(run["reopenLines"]), expectedLevels) << run["reopenLines"].dump();
    if (c.outcome != Outcome::DamagedButStuck) {
        EXPECT_NE(firstLine.find("saves will not be kept"), std::string::npos) << firstLine;
    }
    const auto saved =
        c.outcome == Outcome::SavedValuesNotKept ? nlohmann::json::parse(c.saved) : nlohmann::json::object();
    EXPECT_EQ(run["read"], saved);
    // During the session the writes were visible, as afterWrites showed, but a new Open goes back
    // to the saved values.
    EXPECT_EQ(run["reopened"], saved) << "nothing written was kept";
    // This also rules out new companion files in the cases where the folder does allow them, and a
    // killed game's log being folded into its store.
    EXPECT_EQ(Snapshot(folder_), before) << "no file is moved, changed or left behind";
}

// Most rows differ in which of the file and the folder refuses writes. ReadOnlyFilesystem has
// writable modes throughout, so only the mount stands in the way. The three damaged or foreign
// rows show that the folder decides between MovedAside and DamagedButStuck: the same random bytes
// are moved from an open folder and stay in a closed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStoreTest,
    ::testing::Values(Unwritable{"FileReadOnly", SavedStore, kReadOnly, kOpenFolder, false, false, kSaved,
                                 Outcome::SavedValuesNotKept},
                      Unwritable{"FolderReadOnly", SavedStore, kReadWrite, kClosedFolder, false, false,
                                 kSaved, Outcome::SavedValuesNotKept},
                      Unwritable{"BothReadOnly", SavedStore, kReadOnly, kClosedFolder, false, false, kSaved,
                                 Outcome::SavedValuesNotKept},
                      Unwritable{"BothReadOnlyAfterAKilledGame", StoreOfAKilledGame, kReadOnly, kClosedFolder,
                                 false, false, kKilledGame, Outcome::SavedValuesNotKept},
                      Unwritable{"FileReadOnlyAfterAKilledGame", StoreOfAKilledGame, kReadOnly, kOpenFolder,
                                 false, false, kKilledGame, Outcome::SavedValuesNotKept},
                      Unwritable{"ReadOnlyFilesystem", SavedStore, kReadWrite, kOpenFolder, false, true,
                                 kSaved, Outcome::SavedValuesNotKept},
                      Unwritable{"FileUnreadable", SavedStore, fs::perms::none, kOpenFolder, false, false,
                                 nullptr, Outcome::DefaultsNotKept},
                      Unwritable{"EmptyFileInAReadOnlyFolder", EmptyFile, kReadWrite, kClosedFolder, false,
                                 false, nullptr, Outcome::DefaultsNotKept},
                      Unwritable{"NoFileInAReadOnlyFolder", nullptr, kReadWrite, kClosedFolder, false, false,
                                 nullptr, Outcome::DefaultsNotKept},
                      Unwritable{"FolderMissingAndUncreatable", nullptr, kReadWrite, kClosedFolder, true,
                                 false, nullptr, Outcome::DefaultsNotKept},
                      Unwritable{"DamagedAndReadOnly", RandomBytes, kReadOnly, kOpenFolder, false, false,
                                 nullptr, Outcome::MovedAside},
                      Unwritable{"ForeignAndReadOnly", ForeignDatabase, kReadOnly, kOpenFolder, false, false,
                                 nullptr, Outcome::MovedAside},
                      Unwritable{"DamagedInAReadOnlyFolder", RandomBytes, kReadWrite, kClosedFolder, false,
                                 false, nullptr, Outcome::DamagedButStuck}),
    [](const auto& info) { return std::string(info.param.name); });

// The table vanishing under a running game: each call reports one error line and reads its default.
TEST(PrefsTest, FailuresAtRunTimeLogOneErrorPerCallAndReadDefaults) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto prefs = Prefs::Open(file);
    prefs->SetInt("Coins", 5);
    // Dropped through a second connection while the store stays open, so the store learns of it
    // only when its next statement fails.
    ExecRaw(file, "DROP TABLE prefs");

    CaptureLogSink log;
    // The 5 was set through this same store, yet the read has to report the failure and give the
    // default, not the value it was last handed.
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
    // One line for each call: GetInt, SetInt, GetFloat, GetString, HasKey, DeleteKey, DeleteAll
    // and DumpJson make eight. HasKey and DumpJson report too, though their results look like
    // those of an empty store.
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
        // The limit is only there so that a child nobody kills ends at some point. The parent
        // stops it soon after 500 reports.
        for (int32_t i = 0; i < 10'000'000; ++i) {
            prefs->SetInt(Numbered("k", i), i);
            // The number goes out only after SetInt has returned, so a number in the pipe stands
            // for a write the store has called done.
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
        // New bytes go behind the rest of a split report. With 10 bytes in the buffer, two numbers
        // are taken and the last 2 bytes move to the front for the next read. At most 3 bytes are
        // carried over, so there is always room to read into.
        const ssize_t got = ::read(fds[0], buffer + pending, sizeof buffer - pending);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending += static_cast<size_t>(got);
        const size_t whole = pending / sizeof(int32_t);
        for (size_t i = 0; i < whole; ++i) {
            int32_t value;
            std::memcpy(&value, buffer + i * sizeof value, sizeof value);
            // The child counts up from 0, so each number must equal the count so far, and a lost
            // or torn report shows at once.
            ASSERT_EQ(value, reported);
            ++reported;
        }
        std::memmove(buffer, buffer + whole * sizeof(int32_t), pending % sizeof(int32_t));
        pending %= sizeof(int32_t);
        // The loop goes on after the kill until the pipe is empty, because reports already sent
        // count as well. The flag keeps the signal from being sent again.
        if (!killed && reported >= kKillAfter) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that stopped by itself was not interrupted in the middle of its writes, and the
    // check below would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    ASSERT_GE(reported, kKillAfter);

    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    int32_t missing = 0;
    // Only reported keys are checked. The kill may fall between a commit and its report, so one
    // more key in the file is fine. The default -1 is not the value of any key.
    for (int32_t i = 0; i < reported; ++i) {
        if (prefs->GetInt(Numbered("k", i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << reported << " reported writes";
}

constexpr const char* kInUse = "another Gobble Run is using this save; progress here will not be kept";

// Two stores on one save, here in one process: the first keeps writing the file, the second reads what
// was saved and keeps its changes to itself, and once the first closes the save is free again.
TEST(PrefsTest, ASaveInUseOpensAsACopyThatKeepsNothing) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    CaptureLogSink log;
    auto first = Prefs::Open(file);
    EXPECT_TRUE(first->holdsLock());
    first->SetInt("Coins", 10);
    {
        auto second = Prefs::Open(file);
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(kInUse), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_FALSE(second->holdsLock());
        EXPECT_EQ(second->label(), file.string());
        EXPECT_EQ(second->GetInt("Coins"), 10);
        // From here on the two stores drift apart: the copy keeps its own 99 and does not see the
        // 11 written by the first, and the first sees neither 99 nor "Keys".
        second->SetInt("Coins", 99);
        second->SetInt("Keys", 3);
        EXPECT_EQ(second->GetInt("Coins"), 99);
        first->SetInt("Coins", 11);
        EXPECT_EQ(second->GetInt("Coins"), 99);
        EXPECT_EQ(first->GetInt("Coins"), 11);
        EXPECT_FALSE(first->HasKey("Keys"));
    }
    EXPECT_EQ(log.lines().size(), 1u);
    // The copy is already gone, so this closes the one store that held the save. The next Open
    // takes it over without a warning and finds just the first store's last value.
    first.reset();
    auto again = Prefs::Open(file);
    EXPECT_TRUE(again->holdsLock());
    EXPECT_EQ(again->DumpJson(), R"({"Coins": 11})");
    EXPECT_EQ(log.lines().size(), 1u);
}

// A game in another process holds the save until it dies, however it dies.
TEST(PrefsTest, AnotherProcessHoldsTheSaveUntilItIsKilled) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The temporary store is gone before the fork, so the save is free for the child to take.
    Prefs::Open(file)->SetInt("Coins", 5);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto prefs = Prefs::Open(file);
        // The child writes 6 only if it holds the save, so the 6 read by the parent also shows
        // that the lock was taken.
        prefs->SetInt("Coins", prefs->holdsLock() ? 6 : -1);
        const char ok = 1;
        // Sent after the write, so the parent does not open the save before the child holds it and
        // has stored its value. If the child dies first, the parent's read meets the end of the
        // pipe and fails instead of hanging.
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        // pause returns after a handled signal, so it sits in a loop. Only the SIGKILL ends this
        // child, without any cleanup.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    {
        CaptureLogSink log;
        auto prefs = Prefs::Open(file);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, kInUse));
        EXPECT_EQ(prefs->GetInt("Coins"), 6) << "the other game's last write is read";
        // Goes into a copy that keeps nothing, which the final read of 6 confirms.
        prefs->SetInt("Coins", 100);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child has been waited for, the system has released its locks, so the next Open
    // cannot still find the save in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    CaptureLogSink log;
    auto prefs = Prefs::Open(file);
    EXPECT_TRUE(prefs->holdsLock());
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    EXPECT_EQ(prefs->GetInt("Coins"), 6);
}

// Environment variables are restored after each case.
class DefaultFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The optional tells a variable that was not set from one set to an empty string, so
            // each is put back as it was. The text is copied because a later setenv may invalidate
            // the pointer from getenv.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }
    // A null value removes the variable. The table of cases and TearDown both rely on this for
    // variables that should be absent.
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
    // XDG_DATA_HOME counts only as an absolute path: unset, empty or relative, it gives way to
    // .local/share under HOME. When HOME is unset or empty too, the answer is a folder relative to
    // the working directory.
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
        // The cases change the environment within one process, so this passes only if the folder
        // is worked out anew at each call.
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace engine
