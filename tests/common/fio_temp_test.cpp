/*
 * Tests the temporary-file helpers of fio.h. Streams from fio_tempfile are backed by a real file
 * in the directory named by TMPDIR. They are registered, and the file is deleted by fio_fclose,
 * fio_tmp_close, fio_tmp_cleanup or at process exit. Each test points TMPDIR at a fresh TempDir,
 * so counting that directory's entries shows which files the helpers created or removed. The tests
 * also check that fio_tempname returns distinct names whose files already exist, and that a
 * missing TMPDIR falls back to /tmp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fio.h"
#include "test_util.h"

namespace {

using hlm_test::ScopedEnv;
using hlm_test::TempDir;

// Returns full paths, not bare names, in the directory iterator's order, so callers compare sizes
// or a one-entry vector.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().string());
  return names;
}

// Temporary files go to a private directory through TMPDIR.
class TempFiles : public testing::Test {
 protected:
  // Removes any registered temporary file a failing test left behind, so the next test starts with
  // an empty registry.
  void TearDown() override { fio_tmp_cleanup(); }
  TempDir tmp;
  // Declared after tmp: members are built in declaration order, so the directory exists when
  // TMPDIR is set, and this member is destroyed before tmp.
  ScopedEnv tmpdir{"TMPDIR", tmp.path()};
};

TEST_F(TempFiles, RemovedWhenClosed) {
  std::FILE* stream = fio_tempfile();
  ASSERT_NE(stream, nullptr);
  // Exactly one new entry shows the stream is backed by a named file in TMPDIR.
  const auto names = files_in(tmp.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(std::fputs("scratch", stream), 1);
  // C requires a positioning call between a write and a read on an update stream; reading back
  // also shows the stream was opened for both.
  std::rewind(stream);
  char text[16] = {};
  ASSERT_NE(std::fgets(text, sizeof text, stream), nullptr);
  EXPECT_STREQ(text, "scratch");
  EXPECT_EQ(fio_fclose(stream), 0);
  EXPECT_TRUE(files_in(tmp.path()).empty());
}

TEST_F(TempFiles, TmpCloseOnlyClosesRegisteredStreams) {
  std::FILE* temp = fio_tempfile();
  ASSERT_NE(temp, nullptr);
  const std::string plain_name = tmp / "plain.txt";
  std::FILE* plain = std::fopen(plain_name.c_str(), "w");
  ASSERT_NE(plain, nullptr);

  // plain did not come from fio_tempfile, so fio_tmp_close refuses it with EOF and leaves it open.
  EXPECT_EQ(fio_tmp_close(plain), EOF);
  EXPECT_EQ(std::fputs("still open", plain), 1);  // untouched by fio_tmp_close
  EXPECT_EQ(fio_tmp_close(temp), 0);
  // Only the temporary file vanished; the ordinary file is the sole entry left.
  EXPECT_EQ(files_in(tmp.path()), (std::vector<std::string>{plain_name}));

  // An ordinary stream is closed by fio_fclose and its file stays.
  EXPECT_EQ(fio_fclose(plain), 0);
  EXPECT_EQ(hlm_test::read_file(plain_name), "still open");
  // A null stream is rejected with EOF by both close functions.
  EXPECT_EQ(fio_fclose(nullptr), EOF);
  EXPECT_EQ(fio_tmp_close(nullptr), EOF);
}

TEST_F(TempFiles, CleanupRemovesEveryRegisteredFile) {
  // Three registered files, none closed, so only the cleanup call can remove them.
  for (int i = 0; i < 3; ++i) ASSERT_NE(fio_tempfile(), nullptr);
  EXPECT_EQ(files_in(tmp.path()).size(), 3u);
  fio_tmp_cleanup();
  EXPECT_TRUE(files_in(tmp.path()).empty());
  fio_tmp_cleanup();  // an empty registry is fine
}

TEST_F(TempFiles, RemovedAtProcessExit) {
  // EXPECT_EXIT runs the block in a child process. Its stderr must contain made 2, showing both
  // files existed just before exit. The check after it then shows that the child's exit removed
  // them from the shared directory.
  EXPECT_EXIT(
      {
        std::FILE* a = fio_tempfile();
        std::FILE* b = fio_tempfile();
        std::fprintf(stderr, "made %zu", a && b ? files_in(tmp.path()).size() : 0u);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "made 2");
  EXPECT_TRUE(files_in(tmp.path()).empty());
}

TEST_F(TempFiles, NamesAreFreshAndReserved) {
  const std::string first = fio_tempname();
  const std::string second = fio_tempname();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  // Names are full paths placed directly inside TMPDIR.
  EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(tmp.path()));
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(TempFiles, MissingTmpdirFallsBackToTheSystemDirectory) {
  // Overrides the fixture's TMPDIR for this test with a path that does not exist.
  ScopedEnv nowhere("TMPDIR", tmp / "missing");
  std::FILE* stream = fio_tempfile();
  ASSERT_NE(stream, nullptr);
  // On Linux /proc/self/fd/N links to the file behind descriptor N, which gives the name of a file
  // fio_tempfile opened.
  const auto name =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fileno(stream)));
  EXPECT_EQ(name.parent_path(), std::filesystem::path("/tmp"));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(fio_fclose(stream), 0);
  EXPECT_FALSE(std::filesystem::exists(name));
}

}  // namespace
