// The stand-in host's record of the files a run wrote (uf_written.h): each
// file kept once, absolute and normal; the output layer's commits and the
// host's toolpath files reaching it, a toolpath file under its final name;
// what is not a complete file of the run's left out.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "host_fixture.h"
#include "model_formats/model_file_output.h"
#include "sim.h"
#include "uf_cam.h"
#include "uf_written.h"

namespace {

using hlm::AtomicFile;
using hlm::HostWrittenFile;
using hlm::ModelFileOutput;
using hlm::sim::session;
using hlm_test::read_file;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAre;
using testing::IsEmpty;

using RecordTest = hlm_host_test::HostTest;

// A path as the record keeps it: relative ones from the current folder.
std::string absolute(const std::string& path) {
  // Prefixes the current folder only to paths not starting with '/', with no normalizing, so each
  // expected entry in the table must already be normal: "out/p.tls" becomes the current folder +
  // "/out/p.tls".
  return path.starts_with('/') ? path : std::filesystem::current_path().string() + "/" + path;
}

// Each case replays its record and forget calls in order against an empty record and compares the
// whole record, so both the entries and their order are checked.
TEST_F(RecordTest, KeepsEachFileOnceAbsoluteAndNormalInTheOrderFirstWritten) {
  struct Call {
    bool record = true;  // false: forget
    const char* path;
    // When set, the record call names the path the file was first recorded under; the
    // renamed-into-place case expects that earlier entry to be replaced by the final name rather
    // than kept beside it.
    const char* written_at = nullptr;
  };
  struct Case {
    const char* what;
    std::vector<Call> calls;
    std::vector<std::string> recorded;
  };
  // The first case collapses "out/p.tls", "./out/p.tls" and "out/x/../p.tls" into one entry;
  // forgetting a path never recorded, a null path and an empty path all leave the record empty.
  const Case kCases[] = {
      {"one file named three ways",
       {{true, "out/p.tls"}, {true, "./out/p.tls"}, {true, "out/x/../p.tls"}},
       {"out/p.tls"}},
      {"an absolute path written twice",
       {{true, "/jobs/p.usr"}, {true, "/jobs/p.usr"}},
       {"/jobs/p.usr"}},
      {"the order first written",
       {{true, "b.dsn"}, {true, "a.dsn"}, {true, "b.dsn"}},
       {"b.dsn", "a.dsn"}},
      {"a file renamed into place",
       {{true, "out/.hlmtmp.1.abc.cls"}, {true, "out/p.cls", "out/.hlmtmp.1.abc.cls"}},
       {"out/p.cls"}},
      {"a file the host wrote and the writer removed",
       {{true, "out/.hlmtmp.1.abc.cls"}, {false, "out/.hlmtmp.1.abc.cls"}},
       {}},
      {"no path, or one never recorded", {{true, nullptr}, {true, ""}, {false, "never.tls"}}, {}},
  };
  for (const Case& c : kCases) {
    // Clearing the session's record before each case keeps one case's entries out of the next
    // one's comparison.
    session().written_files.clear();
    for (const Call& call : c.calls) {
      call.record ? hlm_record_written_file(call.path, call.written_at)
                  : hlm_forget_written_file(call.path);
    }
    std::vector<std::string> expected;
    for (const std::string& path : c.recorded) expected.push_back(absolute(path));
    // Exact vector equality makes order matter: "b.dsn", "a.dsn", "b.dsn" must give b then a, with
    // the repeat of b ignored.
    EXPECT_EQ(session().written_files, expected) << c.what;
  }
}

// Writes through the output layer as the plug-in's writers do.
class OutputLayerTest : public RecordTest {
 protected:
  // Cases switch unnamed temporaries off and simulate a full disk, both global settings; restoring
  // them here keeps a failing case from leaking them into later tests.
  void TearDown() override {
    hlm::use_unnamed_temporaries(true);
    hlm::simulate_full_disk_after(std::nullopt);
    RecordTest::TearDown();
  }

  TempDir dir;
};

// Each case writes p.out in the folder and expects exactly one entry, the name given, even when
// the bytes land at a temporary first or pass through a symbolic link.
TEST_F(OutputLayerTest, RecordsEveryFilePutInPlaceByTheNameItWasGiven) {
  const auto atomic = [](const std::string& path) {
    AtomicFile file(path, "tool library");
    file.write("TOOLID \"EM_10\"\n");
    return file.commit();
  };
  struct Case {
    const char* what;
    std::function<bool(const std::string& path)> write;
  };
  const Case kCases[] = {
      {"an unnamed temporary linked into place", atomic},
      {"a named temporary renamed into place",
       [&atomic](const std::string& path) {
         // The switch to named temporaries is undone after each case, so the cases that follow use
         // unnamed ones again.
         hlm::use_unnamed_temporaries(false);
         return atomic(path);
       }},
      {"a model file",
       [](const std::string& path) {
         ModelFileOutput output(path);
         constexpr std::string_view kText = "polygon\n";
         output.sink().write(kText.data(), kText.size());
         return output.commit();
       }},
      {"through a symbolic link, by the link's name",
       [&atomic](const std::string& path) {
         // A regular file beside p.out is the link's target; the link is relative, so it resolves
         // inside the temporary folder.
         write_file(std::filesystem::path(path).replace_filename("real.out"), "earlier");
         std::filesystem::create_symlink("real.out", path);
         // The link must survive the commit, so the new bytes go through it, yet the record still
         // holds the link's name and not real.out.
         return atomic(path) && std::filesystem::is_symlink(path);
       }},
      {"a file written twice",
       [&atomic](const std::string& path) { return atomic(path) && atomic(path); }}};
  for (const Case& c : kCases) {
    session().written_files.clear();
    const std::string path = dir / "p.out";
    ASSERT_TRUE(c.write(path)) << c.what;
    EXPECT_THAT(session().written_files, ElementsAre(path)) << c.what;
    hlm::use_unnamed_temporaries(true);
    // Removes the file, or the link itself in the symlink case, so the next case finds the name
    // free; create_symlink would fail on an existing name.
    std::filesystem::remove(path);
  }
}

// The record is never cleared between these cases, so an entry left by any one of them fails that
// case and every later one.
TEST_F(OutputLayerTest, RecordsNoFileThatWasNotPutInPlace) {
  // A named pipe sits at the target name; the commit is expected to refuse it rather than write
  // into it.
  ASSERT_EQ(::mkfifo((dir / "fifo.tls").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::function<void(AtomicFile& file)> finish;
  };
  const Case kCases[] = {
      {"discarded", dir / "p.tls", [](AtomicFile& file) { file.discard(); }},
      {"the disk full", dir / "p.tls",
       [](AtomicFile& file) {
         // With no room left, the write cannot land, so the commit must report failure and record
         // nothing.
         hlm::simulate_full_disk_after(0);
         file.write("TOOLID \"EM_10\"\n");
         EXPECT_FALSE(file.commit());
       }},
      {"a FIFO at the name, refused", dir / "fifo.tls",
       [](AtomicFile& file) { EXPECT_FALSE(file.commit()); }},
      {"a device written in place", "/dev/null",
       [](AtomicFile& file) {
         file.write("x");
         // The commit to a device succeeds, yet the record stays empty, since no file of the run
         // was put in place.
         EXPECT_TRUE(file.commit());
       }},
  };
  for (const Case& c : kCases) {
    AtomicFile file(c.path, "tool library");
    c.finish(file);
    // Lifted right after each case so the simulated full disk cannot fail the next case's writes.
    hlm::simulate_full_disk_after(std::nullopt);
    EXPECT_THAT(session().written_files, IsEmpty()) << c.what;
  }
  // Neither discarding nor a failed commit leaves a file at the target name.
  EXPECT_FALSE(std::filesystem::exists(dir / "p.tls"));
}

// A toolpath file: the host writes it at the temporary name it is given, and
// the output layer renames it into place or removes it.
class ToolpathRecordTest : public hlm_host_test::CamTest {
 protected:
  // One program group with a single FACE operation gives the generation call something to write.
  void SetUp() override {
    CamTest::SetUp();
    group = hlm::sim::add_program_group(root, "ROUGH");
    hlm::sim::add_operation(group, "FACE", NULL_TAG, NULL_TAG, {{0, 0, 10}, {10, 0, 1}});
  }

  int generate(const std::string& file_name) {
    return UF_SETUP_generate_clsf(session().cam.setup, group, "CLSF_STANDARD", file_name.c_str(),
                                  1);
  }

  tag_t group = NULL_TAG;
  TempDir dir;
};

TEST_F(ToolpathRecordTest, ListsTheToolpathFileUnderItsFinalNameOnly) {
  const std::string target = dir / "p_ROUGH_0.cls";
  HostWrittenFile output(target, "toolpath file");
  ASSERT_TRUE(output.is_open()) << output.error();
  const std::string written_at = output.write_name();
  // The host writes at the temporary name, so its own record holds that name until the commit.
  ASSERT_EQ(generate(written_at), 0);
  // The host recorded what it wrote.
  EXPECT_THAT(session().written_files, ElementsAre(written_at));
  ASSERT_TRUE(output.commit()) << output.error();
  // After the commit the temporary's entry has been replaced by the target, not joined by it.
  EXPECT_THAT(session().written_files, ElementsAre(target));
}

TEST_F(ToolpathRecordTest, ListsNoToolpathFileThatReplacedNothing) {
  const std::string target = dir / "p_ROUGH_0.cls";
  write_file(target, "earlier\n");
  {
    HostWrittenFile output(target, "toolpath file");
    ASSERT_EQ(generate(output.write_name()), 0);
    // Discarding removes the generated temporary, and its entry leaves the record with it.
    output.discard();
  }
  {
    // A failed generation writes nothing, and nothing is recorded.
    HostWrittenFile output(target, "toolpath file");
    hlm::sim::fail_call("UF_SETUP_generate_clsf", 1);
    EXPECT_NE(generate(output.write_name()), 0);
  }
  EXPECT_THAT(session().written_files, IsEmpty());
  EXPECT_EQ(read_file(target), "earlier\n");
}

}  // namespace
