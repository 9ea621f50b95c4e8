/*
 * Checks where the data folder lies, which names may be used in it, and how files there are read
 * and replaced. Most writes go through atomic_write and are checked with read_file or get; a write
 * must leave either the old bytes or the new ones whole, and listing the folder with entries shows
 * that no temporary stayed. Failures are brought about for real, with a folder in the way, a
 * read-only folder or a limit on file size. Tests of the environment rules change variables
 * through EnvVar, which puts them back when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files.h"
#include "temp_data_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  // A null value unsets the variable. The old value is copied before setenv runs, because the
  // pointer from getenv may not survive the change.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Held as a bare pointer, so the name must outlive the object; the string literals used here do.
  const char* name_;
  // Empty when the variable was not set, which the destructor must tell from one set to an empty
  // text.
  std::optional<std::string> old_;
};

class Files : public TempDataDir {};

}  // namespace

TEST_F(Files, DataDirFollowsOverrideAndIsCreatedOnDemand) {
  // Has to come before the first user_data_dir call, since that call creates the folder.
  ASSERT_FALSE(fs::exists(data_));
  EXPECT_EQ(user_data_dir(), data_);
  EXPECT_TRUE(fs::is_directory(data_));
}

TEST_F(Files, DataDirFollowsXdgThenHome) {
  // The override wins over the other variables, so it must be out of the way before they can be
  // tested.
  EnvVar no_override("QINGPING_DATA_DIR", nullptr);
  const fs::path home = root_ / "home";
  // HOME points below the temporary root, so the fallback folder is not made in the real home.
  EnvVar h("HOME", home.c_str());
  {
    const fs::path xdg = root_ / "xdg";
    EnvVar x("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(user_data_dir(), xdg / "qingping-lanxi");
    EXPECT_TRUE(fs::is_directory(xdg / "qingping-lanxi"));
  }
  const fs::path fallback = home / ".local" / "share" / "qingping-lanxi";
  {
    EnvVar x("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(user_data_dir(), fallback);
  }
  {
    EnvVar x("XDG_DATA_HOME", "relative/dir");  // XDG says a relative value is ignored
    EXPECT_EQ(user_data_dir(), fallback);
  }
  EXPECT_TRUE(fs::is_directory(fallback));
}

TEST_F(Files, NamesThatCouldLeaveTheDataFolderAreRefused) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL and the b after it; as a plain C string the last name would be
  // just "a", which is a good name.
  for (std::string_view bad : std::initializer_list<std::string_view>{"", ".", "..", "../设置.cfg", "../../etc/passwd", "/etc/passwd", "a/b", "存档/",
                               "..\\x", "a\0b"sv}) {
    EXPECT_FALSE(is_plain_file_name(bad)) << bad;
    EXPECT_FALSE(user_data_file(bad).has_value()) << bad;
  }
  // Dots are refused only when they make up the whole name or lead a path, so "..hidden" and
  // "a..b" pass.
  for (std::string_view good : std::initializer_list<std::string_view>{"游戏存档", "设置.cfg", "new_game.save", "..hidden", "a..b", "成就保存.cfg"}) {
    auto p = user_data_file(good);
    ASSERT_TRUE(p.has_value()) << good;
    EXPECT_EQ(p->parent_path(), user_data_dir()) << good;
    EXPECT_EQ(path_to_utf8(p->filename()), good);
  }
}

TEST_F(Files, WriteThenReadChineseNameWithBinaryBytesLeavesNoTemporary) {
  const fs::path p = *user_data_file("游戏存档");
  const std::string first("\0\x01\xff 青萍\n", 10);
  ASSERT_TRUE(atomic_write(p, first).ok);
  FileReadResult r = read_file(p);
  ASSERT_EQ(r.status, FileReadResult::Ok) << r.message;
  EXPECT_EQ(r.bytes, first);

  const std::string second(100000, 'x');  // larger than the first: a real replacement, not an overlay
  ASSERT_TRUE(atomic_write(p, second));
  EXPECT_EQ(read_file(p).bytes, second);
  ASSERT_TRUE(atomic_write(p, ""));
  // An empty file is a successful read of no bytes, not a missing file.
  EXPECT_EQ(read_file(p).status, FileReadResult::Ok);
  EXPECT_EQ(read_file(p).bytes, "");
  EXPECT_EQ(entries(data_), std::vector<std::string>{"游戏存档"});
}

// A write keeps the replaced file's permissions, read-only ones too, as long as its owner may read
// it back; one its owner cannot read gets the usual ones.
TEST_F(Files, AWriteKeepsTheFilesModeWhileItsOwnerCanReadIt) {
  const fs::path p = *user_data_file("游戏存档");
  ASSERT_TRUE(atomic_write(p, "first"));
  struct stat fresh {};
  ASSERT_EQ(::stat(p.c_str(), &fresh), 0);
  // The mask drops the file type and keeps the permission bits. The usual mode is measured on a
  // fresh file, so the test does not depend on the umask.
  const mode_t usual = fresh.st_mode & 07777;
  struct Case {
    mode_t before, after;
  };
  // The owner's read bit, 0400, decides: 0440 has it and is kept, 0200 lacks it and becomes the
  // usual mode.
  const Case cases[] = {{0400, 0400}, {0440, 0440}, {0600, 0600}, {0640, 0640}, {0000, usual}, {0200, usual}};
  for (const Case& c : cases) {
    ASSERT_EQ(::chmod(p.c_str(), c.before), 0);
    ASSERT_TRUE(atomic_write(p, "again")) << std::oct << c.before;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    EXPECT_EQ(::chmod(p.c_str(), 0600), 0);
    EXPECT_EQ(read_file(p).bytes, "again");
  }
}

TEST_F(Files, ReadTellsMissingFromUnreadable) {
  const fs::path dir = user_data_dir();
  EXPECT_EQ(read_file(dir / "nothing").status, FileReadResult::Missing);
  EXPECT_EQ(read_file(dir / "no_folder" / "nothing").status, FileReadResult::Missing);
  put(dir / "plain", "x");
  // A path that runs through a plain file cannot exist, so it counts as Missing like a path
  // through an absent folder.
  EXPECT_EQ(read_file(dir / "plain" / "below_a_file").status, FileReadResult::Missing);
  FileReadResult r = read_file(dir);
  EXPECT_EQ(r.status, FileReadResult::Unreadable);
  EXPECT_FALSE(r.message.empty());
}

TEST_F(Files, PipesAndFilesPastTheLimitAreUnreadableAndNeverWaitedOn) {
  const fs::path dir = user_data_dir();
  // Opening a pipe to read normally waits for a writer, and none ever comes here, so a blocking
  // open would hang the test.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(read_file(dir / "pipe").status, FileReadResult::Unreadable);
  put(dir / "big", std::string(2000, 'x'));
  // The limit is inclusive: 2000 bytes are refused at 1999 and read at 2000.
  EXPECT_EQ(read_file(dir / "big", 1999).status, FileReadResult::Unreadable);
  EXPECT_EQ(read_file(dir / "big", 2000).bytes.size(), 2000u);
  fs::resize_file(dir / "big", std::uintmax_t{1} << 40);  // sparse: no disk taken
  EXPECT_EQ(read_file(dir / "big").status, FileReadResult::Unreadable);
}

TEST_F(Files, StaleTemporariesGoAndLiveOnesStay) {
  const fs::path dir = user_data_dir();
  const std::string mine = std::to_string(getpid());
  // Only the first name has the full form: a leading dot, ".tmp-", a process number, a dash and a
  // number. The others have a letter at the end, no process number, or no leading dot, and must be
  // left alone. The test counts on 999999 not being a running process.
  const char* names[] = {".存档.tmp-999999-1", ".a.tmp-1-2x", ".b.tmp--1", "plain.tmp-999999-1"};
  for (const char* n : names) put(dir / n, "x");
  // Carries this process's own number, so its writer is still alive and the file must stay.
  put(dir / (".c.tmp-" + mine + "-0"), "x");
  EXPECT_EQ(remove_stale_temporaries(dir), 1);
  EXPECT_FALSE(fs::exists(dir / names[0]));
  for (const char* n : {names[1], names[2], names[3]}) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::exists(dir / (".c.tmp-" + mine + "-0")));
}

// A write that fails must leave the last good file as it was and no temporary behind.
TEST_F(Files, FailedRenameOntoAFolderKeepsItAndLeavesNoTemporary) {
  const fs::path dir = user_data_dir();
  fs::create_directory(dir / "游戏存档");
  // The file inside shows afterwards that the folder was neither emptied nor replaced.
  put(dir / "游戏存档" / "inner", "keep");
  WriteResult r = atomic_write(dir / "游戏存档", "new");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("游戏存档"), std::string::npos) << r.message;
  EXPECT_EQ(get(dir / "游戏存档" / "inner"), "keep");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"游戏存档"});
}

TEST_F(Files, WriteIntoAMissingFolderFails) {
  WriteResult r = atomic_write(user_data_dir() / "gone" / "f", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.empty());
  // The write must not create the parent folder on its own.
  EXPECT_FALSE(fs::exists(user_data_dir() / "gone"));
}

TEST_F(Files, FailedWriteInReadOnlyFolderKeepsOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  const fs::path dir = user_data_dir();
  put(dir / "设置.cfg", "old");
  // Read and execute still let the folder be listed and its files opened, but nothing can be
  // created or renamed in it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  // EXPECT rather than ASSERT, so a failure still reaches the next line, which gives the folder
  // its write permission back.
  EXPECT_FALSE(atomic_write(dir / "设置.cfg", "new").ok);
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(get(dir / "设置.cfg"), "old");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"设置.cfg"});
}

// The disk fills up half-way through the new bytes.
TEST_F(Files, WriteCutShortByAFullDiskKeepsOldFile) {
  const fs::path p = *user_data_file("游戏存档");
  const std::string old(1000, 'o');
  ASSERT_TRUE(atomic_write(p, old));
  // The old 1000 bytes fit under the 4096 limit and the new 100000 do not, so the write stops part
  // of the way. The body answers with a number, which is checked outside it.
  int code = in_child_with_file_limit(4096, [&] {
    WriteResult r = atomic_write(p, std::string(100000, 'n'));
    return r.ok ? 1 : r.message.find("cannot write") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(code, 0) << "1: the write claimed success, 2: it failed elsewhere than in the write";
  EXPECT_EQ(get(p), old);
  EXPECT_EQ(entries(data_), std::vector<std::string>{"游戏存档"});
}
