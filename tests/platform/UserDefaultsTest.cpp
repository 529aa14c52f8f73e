/*
 * Checks the store of user preferences: values registered in memory lie beneath values saved to a
 * property list file, and typed getters convert whichever of the two applies. Saves merge an
 * instance's own changes into the file as it then stands, so the tests open several instances on
 * one domain and read results through a fresh one, which knows only what the file holds. Others
 * cover damaged files, leftover temporary files, saves put off to the main queue's next pass, and
 * saves at process exit. The fixture's environment gives each test its own data folder.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TestEnvironment.h"

#include "support/DamagedPreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <csignal>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // Reads the raw bytes without text conversion; a file that cannot be opened gives empty data.
    static Data readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TestEnvironment env;
    // Must stay declared after env, since members are initialised in order and this one asks env
    // for its folder.
    const fs::path root_ = env.dataRoot();
};

} // namespace

TEST_F(UserDefaultsTest, TypedGettersConvertLikeThePlatform) {
    UserDefaults defaults("test.typed");
    // Registered values go through the same getters as saved ones, so no file is needed to test
    // the conversions.
    defaults.registerDefaults({{"yes", Value("YES")},
                               {"true", Value("true")},
                               {"one", Value("1")},
                               {"no", Value("no")},
                               {"twelve", Value(12)},
                               {"half", Value(0.5)},
                               {"zero", Value(0)},
                               {"text", Value("42abc")},
                               {"list", Value(Array{Value("a")})},
                               {"map", Value(Dictionary{{"k", Value(1)}})},
                               {"bytes", Value(Data{1, 2})},
                               {"flag", Value(true)}});
    // The expected results of reading one key as a truth value, an integer, a floating-point
    // number and text.
    struct Case {
        const char* key;
        bool b;
        std::int64_t i;
        double d;
        std::optional<std::string> s;
    };
    // Text and numbers convert by their own rules: "yes" is true yet reads as 0, "42abc" reads as
    // 42, and 0.5 is true although its integer part is 0. A list has no scalar form, so it reads
    // like a missing key.
    const Case cases[] = {
        {"yes", true, 0, 0, "YES"},
        {"true", true, 0, 0, "true"},
        {"one", true, 1, 1, "1"},
        {"no", false, 0, 0, "no"},
        {"twelve", true, 12, 12, "12"},
        {"half", true, 0, 0.5, "0.5"},
        {"zero", false, 0, 0, "0"},
        {"text", true, 42, 42, "42abc"},
        {"flag", true, 1, 1, "1"},
        {"missing", false, 0, 0, std::nullopt},
        {"list", false, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.boolForKey(c.key), c.b);
        EXPECT_EQ(defaults.integerForKey(c.key), c.i);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(c.key), c.d);
        EXPECT_FLOAT_EQ(defaults.floatForKey(c.key), static_cast<float>(c.d));
        EXPECT_EQ(defaults.stringForKey(c.key), c.s);
    }
    EXPECT_EQ(defaults.arrayForKey("list"), (Array{Value("a")}));
    EXPECT_EQ(defaults.dictionaryForKey("map"), (Dictionary{{"k", Value(1)}}));
    EXPECT_EQ(defaults.dataForKey("bytes"), (Data{1, 2}));
    // The container getters do not convert: a value of another type reads as nothing.
    EXPECT_FALSE(defaults.arrayForKey("map"));
    EXPECT_FALSE(defaults.dictionaryForKey("list"));
    EXPECT_FALSE(defaults.dataForKey("text"));
    EXPECT_TRUE(defaults.objectForKey("missing").isNull());
}

TEST_F(UserDefaultsTest, PersistedValuesShadowRegisteredOnesUntilRemoved) {
    UserDefaults defaults("test.layers");
    defaults.registerDefaults({{"timeout", Value(30)}});
    defaults.setInteger(5, "timeout");
    EXPECT_EQ(defaults.integerForKey("timeout"), 5);
    defaults.registerDefaults({{"timeout", Value(45)}}); // registering again does not touch the saved value
    EXPECT_EQ(defaults.integerForKey("timeout"), 5);
    // Only the saved 5 goes, so the value registered last, 45, shows through.
    defaults.removeObjectForKey("timeout");
    EXPECT_EQ(defaults.integerForKey("timeout"), 45);
    // Saves a value again, so that setting null has something to remove.
    defaults.setDouble(2.5, "timeout");
    defaults.setObject(Value(), "timeout"); // null removes, too
    EXPECT_EQ(defaults.integerForKey("timeout"), 45);
}

TEST_F(UserDefaultsTest, SynchronizeWritesABinaryPropertyListThatANewInstanceReads) {
    // Covers text, integer, real, truth value, bytes, date, list and map. The fractions 0.75 and
    // 0.25 are exact in binary, so the comparisons below can ask for equality.
    const Dictionary saved{{"name", Value("caf\xc3\xa9")},
                           {"count", Value(-3)},
                           {"ratio", Value(0.75)},
                           {"on", Value(true)},
                           {"blob", Value(Data{0, 255})},
                           {"when", Value(Date(700000000.25))},
                           {"list", Value(Array{Value(1), Value("two")})},
                           {"map", Value(Dictionary{{"a", Value(false)}})}};
    {
        // The scope ends this instance before the file is examined, so nothing below reads its
        // memory.
        UserDefaults defaults("test.persist");
        defaults.registerDefaults({{"registeredOnly", Value("x")}});
        for (const auto& [key, value] : saved) defaults.setObject(value, key);
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    fs::path file = FileLocations::libraryDirectory() / "Preferences" / "test.persist.plist";
    Data bytes = readFile(file);
    // Guards the next line, which takes the first eight bytes.
    ASSERT_GE(bytes.size(), 8u);
    // A binary property list begins with these eight characters; an XML one would not.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    auto stored = PropertyList::valueFromData(bytes);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(*stored, Value(saved)); // registered defaults are never written
    // No temporary file left behind; the saves' lock file stays, for the next save to take.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_TRUE(entry.path().filename() == "test.persist.plist" || entry.path().filename() == ".test.persist.plist.lock")
            << entry.path();

    UserDefaults reread("test.persist");
    EXPECT_EQ(reread.fileURL(), file);
    for (const auto& [key, value] : saved) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reread.objectForKey(key), value);
        // The type is compared as well, so that a value which came back as another type fails
        // whatever equality makes of it.
        EXPECT_EQ(reread.objectForKey(key).type(), value.type());
    }
}

// Two processes on one file (the window and a command beside it): each save keeps what the other
// saved since it read the file, under its own changes.
TEST_F(UserDefaultsTest, ASaveKeepsWhatAnotherInstanceSavedSinceTheFileWasRead) {
    {
        UserDefaults first("test.shared");
        first.setObject(Value("old"), "both");
        first.setObject(Value("there"), "removedByWindow");
        first.setObject(Value("there"), "removedByCommand");
        ASSERT_TRUE(first.synchronize().ok());
    }
    // Both instances start from the same file, so the command's view is out of date once the
    // window has saved.
    UserDefaults window("test.shared");
    UserDefaults command("test.shared");
    EXPECT_EQ(command.stringForKey("both"), "old"); // the command has read the file
    window.setObject(Value("signed in"), "account");
    window.setObject(Value("window"), "both");
    window.removeObjectForKey("removedByWindow");
    ASSERT_TRUE(window.synchronize().ok());
    // The command touches neither "account" nor "both", so its save must leave the window's values
    // for them, although it read "both" as "old" before.
    command.setObject(Value("command"), "own");
    command.removeObjectForKey("removedByCommand");
    ASSERT_TRUE(command.synchronize().ok());

    // A fresh instance shows what the file holds rather than what either writer remembers.
    UserDefaults reread("test.shared");
    EXPECT_EQ(reread.stringForKey("account"), "signed in");
    EXPECT_EQ(reread.stringForKey("both"), "window");
    EXPECT_EQ(reread.stringForKey("own"), "command");
    EXPECT_TRUE(reread.objectForKey("removedByWindow").isNull());
    EXPECT_TRUE(reread.objectForKey("removedByCommand").isNull());
    // The command now reads as the file does.
    EXPECT_EQ(command.stringForKey("account"), "signed in");
}

TEST_F(UserDefaultsTest, SavesAtTheSameTimeKeepEachOthersValues) {
    // A command beside the window: each save reads the file, lays its own changes over it and
    // writes it back; one landing between another's read and write must not be undone by it.
    constexpr int kSaves = 60;
    // Two threads stand in for the two processes, and each has its own instance on the shared
    // file.
    std::vector<std::thread> savers;
    for (const char* name : {"window", "command"}) {
        savers.emplace_back([name] {
            UserDefaults defaults("test.beside");
            for (int i = 0; i < kSaves; ++i) {
                // The key carries the saver's name, as in window0 to window59, so the savers never
                // write the same key and every one of the 120 values must survive.
                defaults.setInteger(i, std::string(name) + std::to_string(i));
                // Saving after each change gives the two savers many chances to overlap.
                ASSERT_TRUE(defaults.synchronize().ok());
            }
        });
    }
    // Both savers must be done before the file is read for the final count.
    for (auto& saver : savers) saver.join();
    UserDefaults reread("test.beside");
    for (const char* name : {"window", "command"})
        for (int i = 0; i < kSaves; ++i) EXPECT_EQ(reread.integerForKey(std::string(name) + std::to_string(i)), i) << name << i;
}

TEST_F(UserDefaultsTest, CorruptFileReadsAsEmptyAndIsReplacedOnSave) {
    fs::path dir = FileLocations::libraryDirectory() / "Preferences";
    fs::create_directories(dir);
    // One broken binary list, one XML list cut short and one text that is neither.
    for (const std::string& junk :
         {std::string("bplist00\xff\xff garbage"), std::string("<plist><dict><key>"), std::string("not a plist at all")}) {
        std::ofstream(dir / "test.corrupt.plist", std::ios::binary) << junk;
        UserDefaults defaults("test.corrupt");
        defaults.registerDefaults({{"k", Value("default")}});
        EXPECT_EQ(defaults.stringForKey("k"), "default");
        // The unreadable file must not block a save: the new value is written and a fresh instance
        // reads it.
        defaults.setObject(Value("saved"), "k");
        ASSERT_TRUE(defaults.synchronize().ok());
        EXPECT_EQ(UserDefaults("test.corrupt").stringForKey("k"), "saved");
    }
}

TEST_F(UserDefaultsTest, DamagedFileIsKeptAsideAndRegisteredValuesApply) {
    const fs::path dir = FileLocations::libraryDirectory() / "Preferences";
    for (const auto& damaged : testsupport::damagedPreferenceFiles()) {
        SCOPED_TRACE(damaged.name);
        // Emptied in each round, so that the folder holds just the one damaged file before the
        // load.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "test.damaged.plist", std::ios::binary) << damaged.bytes;
        UserDefaults defaults("test.damaged");
        defaults.registerDefaults({{"background_timeout", Value("15")}});
        // Reading a value makes sure that the file has been loaded before the folder is listed.
        EXPECT_EQ(defaults.stringForKey("background_timeout"), "15");

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir)) aside.push_back(entry.path());
        // One entry means that the damaged file was moved and not copied: its old name is free for
        // the next save.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside[0].filename().string().starts_with("test.damaged.plist.damaged-")) << aside[0];
        // The file set aside keeps its bytes exactly, so its content can still be examined or
        // recovered.
        EXPECT_EQ(readFile(aside[0]), Data(damaged.bytes.begin(), damaged.bytes.end()));

        defaults.setObject(Value("20"), "background_timeout");
        ASSERT_TRUE(defaults.synchronize().ok());
        EXPECT_EQ(UserDefaults("test.damaged").stringForKey("background_timeout"), "20");
    }
}

TEST_F(UserDefaultsTest, TemporaryFilesOfSavesCutShortAreSweptAtLoad) {
    const fs::path dir = FileLocations::libraryDirectory() / "Preferences";
    fs::create_directories(dir);
    // A save's temporary file is named with a dot, the file's name, another dot and six
    // characters. Only the first two names fit; the others belong to another file, have eight
    // characters at the end, or lack the leading dot.
    for (const char* name : {".test.sweep.plist.a1B2c3", ".test.sweep.plist.zzzzzz", ".other.plist.a1B2c3",
                             ".test.sweep.plist.toolong1", "test.sweep.plist.a1B2c3"})
        std::ofstream(dir / name) << "x";
    UserDefaults defaults("test.sweep");
    // The key is in no file; the read is there to have the folder swept by the load.
    EXPECT_FALSE(defaults.stringForKey("k"));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".other.plist.a1B2c3", ".test.sweep.plist.toolong1", "test.sweep.plist.a1B2c3"}));
}

TEST_F(UserDefaultsTest, StandardDefaultsReloadAfterReset) {
    // The reference is used again after the reset, which must reload this object in place and not
    // replace it.
    UserDefaults& standard = UserDefaults::standardUserDefaults();
    EXPECT_EQ(&standard, &UserDefaults::standardUserDefaults());
    standard.registerDefaults({{"registered", Value(1)}});
    standard.setBool(true, "saved");
    // This value does reach the file with the save below; it is its later removal that stays
    // unsaved.
    standard.setBool(true, "unsaved");
    ASSERT_TRUE(standard.synchronize().ok());
    standard.removeObjectForKey("unsaved");

    // Drops what is held in memory, so the pending removal and the registered value are both lost
    // and the file decides again.
    UserDefaults::resetForTesting();
    EXPECT_TRUE(standard.boolForKey("saved"));
    EXPECT_TRUE(standard.boolForKey("unsaved")); // the removal was never saved
    EXPECT_TRUE(standard.objectForKey("registered").isNull());
}

namespace {

// The file's inode: every save replaces the file, so a new one means a new save.
ino_t inodeOf(const fs::path& file) {
    struct stat info {};
    // Gives 0 where there is no file.
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// Bookkeeping waits for the main queue's next pass and goes in one save; a save asked for on the
// way writes it at once, and the pass then has nothing left to write.
TEST_F(UserDefaultsTest, SavesSoonWaitForTheNextPassAndAFullSaveTakesThemAlong) {
    UserDefaults defaults("test.soon");
    const fs::path file = defaults.fileURL();
    defaults.setBool(true, "first");
    // Only asks for a save; the file does not appear until the main queue runs in the drain below.
    defaults.synchronizeSoon();
    defaults.setInteger(2, "second");
    defaults.synchronizeSoon();
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(env.drain());
    UserDefaults reread("test.soon");
    EXPECT_TRUE(reread.boolForKey("first"));
    EXPECT_EQ(reread.integerForKey("second"), 2);

    defaults.setInteger(3, "second");
    defaults.synchronizeSoon();
    // Still the inode of the first save, since the change to 3 is waiting for the next pass.
    const ino_t queued = inodeOf(file);
    defaults.setBool(true, "choice");
    ASSERT_TRUE(defaults.synchronize().ok());
    const ino_t saved = inodeOf(file);
    EXPECT_NE(saved, queued);
    // The full save wrote the waiting 3 together with its own change.
    EXPECT_EQ(UserDefaults("test.soon").integerForKey("second"), 3);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(inodeOf(file), saved); // nothing was left for the queued save

    defaults.synchronizeSoon(); // nothing changed: nothing to write
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(inodeOf(file), saved);
}

// An instance gone before the pass writes what it waited to write; its queued save then finds
// nothing to touch.
TEST_F(UserDefaultsTest, AnInstanceGoneBeforeItsSaveSoonWritesItOnTheWayOut) {
    {
        // The instance ends with this scope, while its queued save still waits on the main queue.
        UserDefaults defaults("test.soon.gone");
        defaults.setObject(Value("kept"), "value");
        defaults.synchronizeSoon();
    }
    // Read before the drain, so the value can only have been written as the instance was
    // destroyed.
    EXPECT_EQ(UserDefaults("test.soon.gone").stringForKey("value"), "kept");
    // Runs the queued save, which must notice that its instance is gone.
    ASSERT_TRUE(env.drain());
}

// A process that exits before the main queue's next pass still writes the standard defaults'
// bookkeeping; one killed first leaves the file as it was.
TEST_F(UserDefaultsTest, TheStandardDefaultsWaitingSaveIsWrittenAtExit) {
    // The save at exit is checked on the shared standard instance, not on one with a scope of its
    // own.
    UserDefaults& standard = UserDefaults::standardUserDefaults();
    standard.setObject(Value("before"), "value");
    // Puts "before" in the file and leaves no change waiting, so the child starts from a settled
    // state.
    ASSERT_TRUE(standard.synchronize().ok());
    // The killed round must come first: the round that exits leaves "after" in the file, and the
    // other one expects to find "before".
    for (const bool exits : {false, true}) {
        SCOPED_TRACE(exits ? "exits" : "killed");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20); // the exit's later steps may wait for threads the fork left behind
            // The child changes its own copy of the memory; the parent's instance keeps "before",
            // and only the file is shared.
            standard.setObject(Value("after"), "value");
            standard.synchronizeSoon();
            // std::exit runs the exit handlers and static destructors, whereas SIGKILL ends the
            // process without running any of them.
            if (exits) std::exit(0);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        // The file is settled only once the child has ended.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A new instance on the standard domain reads the file, while the parent's standard object
        // would still answer from memory.
        EXPECT_EQ(UserDefaults(UserDefaults::kStandardDomain).stringForKey("value"), exits ? "after" : "before");
    }
}

TEST_F(UserDefaultsTest, ConcurrentWritersAndReaders) {
    UserDefaults defaults("test.threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread writes its own key and reads its neighbour's, with thread 3 reading key0, so
        // reads and writes of one key overlap.
        threads.emplace_back([&defaults, t] {
            for (int i = 0; i < 200; ++i) {
                defaults.setInteger(i, "key" + std::to_string(t));
                (void)defaults.integerForKey("key" + std::to_string((t + 1) % 4));
                // Saves at 0, 50, 100 and 150, while the other threads go on changing values.
                if (i % 50 == 0) (void)defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The threads save last at 150, so the changes up to 199 may reach the file only through this
    // save.
    ASSERT_TRUE(defaults.synchronize().ok());
    UserDefaults reread("test.threads");
    // Each key has a single writer, so its last value is 199 however the threads interleave.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(reread.integerForKey("key" + std::to_string(t)), 199);
}

TEST_F(UserDefaultsTest, EverythingSavedReadsBack) {
    // Text is written as UTF-8 or UTF-16 and must come back; text read from a file is UTF-8 only.
    const std::string text = "caf\xc3\xa9 \xf0\x9f\x8e\xb5 \xe2\x82\xac";
    UserDefaults defaults("test.roundtrip");
    // The text serves as the preference's key, as the key inside the map and as its value, so each
    // place where text is written is covered.
    defaults.setObject(Value(Dictionary{{text, Value(text)}}), text);
    ASSERT_TRUE(defaults.synchronize().ok());
    EXPECT_EQ(UserDefaults("test.roundtrip").dictionaryForKey(text), (Dictionary{{text, Value(text)}}));
    // In order: a continuation byte alone, a lead byte without its continuation, an encoded
    // surrogate, an overlong slash and a code point past U+10FFFF.
    for (const char* bad : {"\x8c", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"}) {
        const std::string xml = std::string("<plist><string>") + bad + "</string></plist>";
        EXPECT_FALSE(PropertyList::valueFromData(Data(xml.begin(), xml.end()))) << xml;
    }
}
