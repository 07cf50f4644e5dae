// hlmhost with the real plug-in, listing the files a run wrote while other
// processes write in the same folders: its standard error redirected into
// the part's folder, and another process rewriting files there and in the
// output folder throughout the run. The JSON summary and the text summary
// list exactly the run's files, each once.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "hlmhost_process.h"
#include "host/block_part_document.h"
#include "test_util.h"

#ifdef HLM_PLUGIN

namespace {

using hlm_test::read_file;
using hlm_test::read_lines;
using hlm_test::TempDir;
using hlm_test::write_file;
using testing::ElementsAreArray;
using testing::HasSubstr;
using Json = nlohmann::json;
using hlm_host_test::part_document;

// Another process that writes a growing count every millisecond until it is
// ended: into the first of `paths` in place (a file changed), and into each
// other one made anew (a file created).
class OtherWriter {
 public:
  explicit OtherWriter(std::vector<std::string> paths) : paths_(std::move(paths)) {
    pid_ = ::fork();
    if (pid_ == 0) write_until_ended();
    EXPECT_GT(pid_, 0) << "fork";
    while (pid_ > 0 && count() == 0) ::usleep(1000);
  }
  ~OtherWriter() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

  // The count it wrote last (0 before its first).
  unsigned long count() const {
    // Between its truncation and its write the file is empty.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const std::string text = read_file(paths_.front());
      if (!text.empty()) return std::stoul(text);
      ::usleep(100);
    }
    return 0;
  }

 private:
  // In the child, which may only make system calls: the digits are made
  // here, and the paths' texts were made before the fork.
  [[noreturn]] void write_until_ended() const {
    const timespec pause{0, 1'000'000};
    for (unsigned long n = 1;; ++n) {
      std::array<char, 24> digits{};
      std::size_t first = digits.size();
      for (unsigned long rest = n; first == digits.size() || rest > 0; rest /= 10) {
        digits[--first] = static_cast<char>('0' + rest % 10);
      }
      for (const std::string& path : paths_) {
        if (&path != &paths_.front()) ::unlink(path.c_str());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        [[maybe_unused]] const ssize_t written =
            ::write(fd, digits.data() + first, digits.size() - first);
        ::close(fd);
      }
      ::nanosleep(&pause, nullptr);
    }
  }

  std::vector<std::string> paths_;
  pid_t pid_ = -1;
};

class HlmhostWrittenFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(work / "out");
    write_file(work / "part.json", part_document());
  }

  // `hlmhost run part.json --plugin REAL ARGS... --json summary.json` in the
  // part's folder, its standard error going to `err` there (as `2>err`); the
  // exit status.
  int run(std::vector<std::string> args, const std::string& err) const {
    hlm_test::Process process;
    // The stand-in verifier's record, outside the folders the run writes.
    hlm_test::use_source_kit(process, records / "torvane.log");
    process.run_in(work.path());
    process.err_to(err);
    args.insert(args.begin(), {"run", "part.json", "--plugin", HLM_PLUGIN});
    args.insert(args.end(), {"--json", "summary.json"});
    return process.run(args).status;
  }

  // The paths the JSON summary lists, in its order.
  std::vector<std::string> json_paths() const {
    const Json summary = Json::parse(read_file(work / "summary.json"));
    std::vector<std::string> paths;
    for (const Json& file : summary["files"]) paths.push_back(file["path"]);
    return paths;
  }

  // The paths the text summary lists ("  wrote PATH (kind, ...)"), in its
  // order.
  static std::vector<std::string> summary_paths(const std::string& err) {
    std::vector<std::string> paths;
    for (const std::string& line : read_lines(err)) {
      if (!line.starts_with("  wrote ")) continue;
      const std::string rest = line.substr(8);
      paths.push_back(rest.substr(0, rest.rfind(" (")));
    }
    return paths;
  }

  // The export of the block part into `folder`, as hlmhost names its files.
  std::vector<std::string> exported(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const char* name : {"p.dsn", "p.tls", "p.usr", "p_ROUGH_0.cls"}) {
      paths.push_back(std::filesystem::path(work / (folder + "/" + name)).lexically_normal());
    }
    return paths;
  }

  TempDir work;     // the part's folder, where hlmhost runs
  TempDir records;  // the verifier's record
};

TEST_F(HlmhostWrittenFilesTest, ListsOnlyTheRunsFilesWhileOthersWriteBeside) {
  // The output folder beside the part, and the part's folder itself.
  for (const std::string folder : {"out", "."}) {
    SCOPED_TRACE("output folder " + folder);
    const std::string err = work / "e";
    // A file changed and a file made anew, in each folder the run writes to.
    const std::vector<std::string> others = {work / "notes.txt", work / (folder + "/notes.tls")};
    write_file(others.front(), "0");
    const OtherWriter writer(others);
    const unsigned long before = writer.count();
    const int status = run(
        {"--output-dir", folder, "--base-name", "p", "--design", "BLOCK", "--toolpaths", "ROUGH"},
        err);
    ASSERT_EQ(status, 0) << read_file(err);
    ASSERT_GT(writer.count(), before) << "the other process wrote nothing during the run";
    // Standard error reached its file during the run, before the summary.
    ASSERT_THAT(read_file(err), HasSubstr("[log] TORVANE started: "));
    const std::vector<std::string> expected = exported(folder);
    EXPECT_THAT(json_paths(), ElementsAreArray(expected));
    EXPECT_THAT(summary_paths(err), ElementsAreArray(expected));
    // Every file the run wrote is listed: the folder holds nothing else but
    // the others' files and hlmhost's own.
    const std::set<std::string> not_the_runs = {"e", "notes.txt", "notes.tls", "part.json",
                                                "summary.json"};
    std::vector<std::string> on_disk;
    for (const auto& entry : std::filesystem::directory_iterator(work / folder)) {
      if (entry.is_regular_file() && !not_the_runs.contains(entry.path().filename())) {
        on_disk.push_back(entry.path().lexically_normal());
      }
    }
    std::sort(on_disk.begin(), on_disk.end());
    EXPECT_EQ(on_disk, expected);
  }
}

TEST_F(HlmhostWrittenFilesTest, ListsAFileWrittenTwiceOnce) {
  // The design picked, then replaced by the same, and OK pressed in two
  // openings of the dialog: the model file, the tool library and the user
  // file are each written twice.
  write_file(work / "script.json", R"({"actions": [
    {"navigator": ["ROUGH"]},
    {"open_menu": "hlmverify.dlg", "close": "ok", "actions": [
      {"set": "OUTPUT_DIR", "string": "out"},
      {"set": "FILE_NAME", "string": "p"},
      {"activate": "ICONS", "value": 0},
      {"activate": "GEOMETRYBUTTONS", "value": 0, "select": ["BLOCK"]},
      {"activate": "GEOMETRYBUTTONS", "value": 1, "select": ["BLOCK"]},
      {"set": "TP_MODE", "integer": 0},
      {"activate": "TP_ADD_REMOVE", "value": 0}
    ]},
    {"open_menu": "hlmverify.dlg", "close": "ok"}
  ]})");
  const std::string err = records / "err";
  ASSERT_EQ(run({"--script", "script.json"}, err), 0) << read_file(err);
  const std::vector<std::string> expected = exported("out");
  EXPECT_THAT(json_paths(), ElementsAreArray(expected));
  EXPECT_THAT(summary_paths(err), ElementsAreArray(expected));
}

}  // namespace

#endif  // HLM_PLUGIN
