// One operation of N and 4N moves (250,000 and 1,000,000: feeds at a rate,
// every eighth a half circle) through every step a toolpath takes here: the
// part document loaded, the cutter-location file and the G-code program
// generated, and both read back by the readers. Each step's peer is a plain
// write of the same bytes; parsing the document's JSON alone
// (nlohmann::json) is the floor under loading it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench_dir.h"
#include "document.h"
#include "readers/toolpath_file.h"
#include "sim.h"
#include "uf_cam.h"

namespace {

BenchDir& bench_dir() {
  static BenchDir dir("hlm_toolpath_bench_");
  return dir;
}

std::string fixed4(double value) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(4);
  text << value;
  return text.str();
}

// The part document of one operation of `moves` moves.
std::string document_text(std::int64_t moves) {
  std::string motion;
  motion.reserve(static_cast<std::size_t>(moves) * 48);
  double x = 0, y = 0;
  for (std::int64_t i = 0; i < moves; ++i) {
    if (i > 0) motion += ",\n";
    if (i % 8 == 7) {
      // A half circle of radius 0.5 ahead along X.
      motion += "{\"arc\": [" + fixed4(x + 1) + ", " + fixed4(y) + ", -1], \"center\": [" +
                fixed4(x + 0.5) + ", " + fixed4(y) +
                ", -1], \"normal\": [0, 0, 1], \"clockwise\": false}";
      x += 1;
    } else {
      x += 0.01;
      if (x > 100) {
        x = 0;
        y += 0.5;
      }
      motion += "[" + fixed4(x) + ", " + fixed4(y) + ", -1]";
    }
    // Positions are written with four decimals: the next move starts there.
    x = std::stod(fixed4(x));
  }
  return R"({"part": {"name": "/parts/large.prt", "units": "metric"},
 "cam": {"post_names": ["MILL_3_AXIS"], "programs": [{"program": "P", "members": [
  {"operation": "OP", "feed_rate": 800, "motion": [
{"rapid": [0, 0, 5]},
)" + motion +
         "]}]}]}}\n";
}

struct Files {
  std::string document, cls, nc;  // their texts
  std::string document_path;
};

// Loads the document and generates both files once per size.
const Files& files(std::int64_t moves) {
  static std::map<std::int64_t, Files> made;
  auto it = made.find(moves);
  if (it != made.end()) return it->second;
  Files f;
  f.document = document_text(moves);
  f.document_path = bench_dir().path() + "/part_" + std::to_string(moves) + ".json";
  std::ofstream(f.document_path, std::ios::binary) << f.document;
  hlm::sim::Document::load(f.document_path);
  const tag_t group = hlm::sim::find("P");
  const std::string cls = bench_dir().path() + "/p.cls", nc = bench_dir().path() + "/p.ptp";
  UF_SETUP_generate_clsf(hlm::sim::session().cam.setup, group, "CLSF_STANDARD", cls.c_str(), 1);
  UF_SETUP_generate_program(hlm::sim::session().cam.setup, group, "MILL_3_AXIS", nc.c_str(), 1);
  std::ostringstream a, b;
  a << std::ifstream(cls, std::ios::binary).rdbuf();
  b << std::ifstream(nc, std::ios::binary).rdbuf();
  f.cls = a.str();
  f.nc = b.str();
  return made.emplace(moves, std::move(f)).first->second;
}

void plain_write(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
}

enum class Bytes { kDocument, kCls, kNc };

const std::string& bytes_of(const Files& f, Bytes which) {
  return which == Bytes::kDocument ? f.document : which == Bytes::kCls ? f.cls : f.nc;
}

// The peer: the same bytes written plainly, each time to a new file.
void BM_plain_write(benchmark::State& state, Bytes which) {
  const std::string& bytes = bytes_of(files(state.range(0)), which);
  const std::string path = bench_dir().path() + "/plain";
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
    plain_write(path, bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_json_parse(benchmark::State& state) {
  const std::string& text = files(state.range(0)).document;
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}

void BM_load_document(benchmark::State& state) {
  const std::string& path = files(state.range(0)).document_path;
  for (auto _ : state) hlm::sim::Document::load(path);
}

void BM_generate(benchmark::State& state, Bytes which) {
  hlm::sim::Document::load(files(state.range(0)).document_path);
  const tag_t group = hlm::sim::find("P");
  const tag_t setup = hlm::sim::session().cam.setup;
  const std::string path = bench_dir().path() + "/generated";
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
    const int status =
        which == Bytes::kCls
            ? UF_SETUP_generate_clsf(setup, group, "CLSF_STANDARD", path.c_str(), 1)
            : UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", path.c_str(), 1);
    if (status != 0) state.SkipWithError("the generation failed");
  }
}

void BM_read_back(benchmark::State& state, Bytes which) {
  const Files& f = files(state.range(0));
  for (auto _ : state) {
    if (which == Bytes::kCls) {
      const auto read = hlm::readers::read_cls_file(f.cls, "p.cls");
      if (!read.problems.empty()) state.SkipWithError(read.problems.front().message().c_str());
      benchmark::DoNotOptimize(read.value.operations.data());
    } else {
      const auto read = hlm::readers::read_nc_program(f.nc, "p.ptp");
      if (!read.problems.empty()) state.SkipWithError(read.problems.front().message().c_str());
      benchmark::DoNotOptimize(read.value.operations.data());
    }
  }
}

constexpr std::int64_t kN = 250'000;

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(kN)
      ->Arg(4 * kN)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_load_document)->Apply(sizes);
BENCHMARK(BM_json_parse)->Apply(sizes);
BENCHMARK_CAPTURE(BM_plain_write, document, Bytes::kDocument)->Apply(sizes);
BENCHMARK_CAPTURE(BM_generate, cls, Bytes::kCls)->Apply(sizes);
BENCHMARK_CAPTURE(BM_plain_write, cls, Bytes::kCls)->Apply(sizes);
BENCHMARK_CAPTURE(BM_generate, nc, Bytes::kNc)->Apply(sizes);
BENCHMARK_CAPTURE(BM_plain_write, nc, Bytes::kNc)->Apply(sizes);
BENCHMARK_CAPTURE(BM_read_back, cls, Bytes::kCls)->Apply(sizes);
BENCHMARK_CAPTURE(BM_read_back, nc, Bytes::kNc)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
