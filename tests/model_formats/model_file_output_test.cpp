// Model files appear whole or not at all: written beside the target under a
// temporary name and renamed into place only when complete.
#include "model_formats/model_file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

using namespace hlm;

namespace {

using Entries = std::vector<std::string>;

// Writes through the output's sink only; the bytes can reach the target path only through commit,
// so every test below decides the outcome by calling commit, discard or neither.
void write_text(ModelFileOutput& output, const std::string& text) {
  output.sink().write(text.data(), text.size());
}

TEST(model_file_io, committed_file_replaces_the_earlier_one_and_leaves_nothing_else) {
  hlm_test::TempDir dir;
  hlm_test::write_file(dir / "HLMPart.dsn", "earlier");
  ModelFileOutput output(dir / "HLMPart.dsn");
  ASSERT_TRUE(output.is_open()) << output.error();
  write_text(output, "new model\n");
  // The target still holds its earlier content after the write, so the new bytes must be going to
  // some other file until commit.
  EXPECT_EQ(hlm_test::read_file(dir / "HLMPart.dsn"), "earlier");  // not yet
  ASSERT_TRUE(output.commit()) << output.error();
  EXPECT_EQ(hlm_test::read_file(dir / "HLMPart.dsn"), "new model\n");
  // Only the target is listed after commit, so the temporary file written beside it must have been
  // renamed into place rather than copied and left behind.
  EXPECT_EQ(dir.entries(), Entries{"HLMPart.dsn"});
}

TEST(model_file_io, failed_or_abandoned_files_leave_the_earlier_file_as_it_was) {
  hlm_test::TempDir dir;
  const std::string path = dir / "HLMStock.stk";
  hlm_test::write_file(path, "earlier");
  {  // the disk fills up while writing
    ModelFileOutput output(path);
    ASSERT_TRUE(output.is_open());
    // From here the test expects the 100 bytes to fail, since commit must return false; the error
    // must then name the target path so the user can tell which file was not saved.
    simulate_full_disk_after(10);
    write_text(output, std::string(100, 'x'));
    EXPECT_FALSE(output.commit());
    // Reset before the checks and the later blocks, so that the discard and drop cases below write
    // normally and fail only by not committing.
    simulate_full_disk_after(std::nullopt);
    EXPECT_NE(output.error().find(path), std::string::npos) << output.error();
  }
  EXPECT_EQ(hlm_test::read_file(path), "earlier");
  EXPECT_EQ(dir.entries(), Entries{"HLMStock.stk"});
  {  // discarded
    ModelFileOutput output(path);
    write_text(output, "partial");
    // Discarding, like dropping the output in the next block, must remove the temporary file: the
    // entry check below allows nothing but the earlier file.
    output.discard();
  }
  {  // dropped without commit
    ModelFileOutput output(path);
    write_text(output, "partial");
  }
  EXPECT_EQ(hlm_test::read_file(path), "earlier");
  EXPECT_EQ(dir.entries(), Entries{"HLMStock.stk"});
}

TEST(model_file_io, missing_directory_is_reported_with_the_path) {
  hlm_test::TempDir dir;
  const std::string path = dir / "no/such/dir/HLMPart.dsn";
  ModelFileOutput output(path);
  EXPECT_FALSE(output.is_open());
  // Commit on an output that never opened must fail as well and keep the same path-bearing error;
  // the directory must stay empty, so no temporary is created elsewhere.
  EXPECT_FALSE(output.commit());
  EXPECT_NE(output.error().find(path), std::string::npos) << output.error();
  EXPECT_TRUE(dir.entries().empty());
}

TEST(model_file_io, long_paths_and_environment_references) {
  hlm_test::TempDir dir;
  std::string deep = dir.path();
  while (deep.size() < 400) deep += "/" + std::string(60, 'd');
  std::filesystem::create_directories(deep);
  const std::string long_path = deep + "/" + std::string(200, 'm') + "_dsn.stl";
  {
    ModelFileOutput output(long_path);
    ASSERT_TRUE(output.is_open()) << output.error();
    write_text(output, "deep");
    ASSERT_TRUE(output.commit()) << output.error();
  }
  EXPECT_EQ(hlm_test::read_file(long_path), "deep");

  // The name is the file's: a "$" in it is no reference (the caller has
  // expanded the references already, once).
  hlm_test::ScopedEnv env("HLM_MODEL_TEST_DIR", "/nowhere");
  {
    ModelFileOutput output(dir / "${HLM_MODEL_TEST_DIR}.fxt");
    ASSERT_TRUE(output.is_open()) << output.error();
    write_text(output, "as named");
    ASSERT_TRUE(output.commit()) << output.error();
  }
  EXPECT_EQ(hlm_test::read_file(dir / "${HLM_MODEL_TEST_DIR}.fxt"), "as named");
}

TEST(model_file_io, new_files_get_the_mode_the_umask_allows) {
  hlm_test::TempDir dir;
  for (mode_t mask : {mode_t{022}, mode_t{077}}) {
    // The mask is set before the output creates its file and restored before stat, so the next
    // round and later tests run under the old mask.
    const mode_t old_mask = umask(mask);
    const std::string path = dir / ("mode" + std::to_string(mask));
    {
      ModelFileOutput output(path);
      write_text(output, "x");
      ASSERT_TRUE(output.commit());
    }
    umask(old_mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // With mask 022 the file must be 0644 and with 077 0600: the temporary file must not be
    // created with a fixed narrower mode that the rename then carries over.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
  }
}

}  // namespace
