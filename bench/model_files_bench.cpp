// Model file writing speed: the four formats on one mesh, against
// OpenCASCADE's STL writers (the peer) and a plain write of the same number
// of bytes (the physical limit), with the ratios in a closing summary. The
// writers are timed both through the complete model file output and alone
// under the peer's conditions; the binary STL record's float conversion is
// also timed in memory against the hardware's rounding conversion. Every
// format goes through the triangle stream, which writes on a second thread
// while the caller formats.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "model_formats/binary_numbers.h"
#include "model_formats/model_file_output.h"
#include "model_formats/model_formats.h"
#include "model_formats/triangle_stream.h"

namespace {

using namespace hlm;

constexpr int kMillion = 1000000;

// A wavy grid surface with vertex normals, held as shared nodes the way a
// tessellator hands it out.
struct Mesh {
  std::vector<Vec3> nodes;
  std::vector<Vec3> normals;
  std::vector<std::array<int, 3>> triangles;
};

Mesh make_mesh(int triangle_count) {
  const int nx = 1000;
  const int ny = triangle_count / (2 * nx);
  Mesh mesh;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const double x = -500.0 + i * 0.9876543;
      const double y = -250.0 + j * 1.0123457;
      const double z = 25.0 * std::sin(x * 0.01) * std::cos(y * 0.013);
      const double dx = 0.25 * std::cos(x * 0.01) * std::cos(y * 0.013);
      const double dy = -0.325 * std::sin(x * 0.01) * std::sin(y * 0.013);
      const double length = std::sqrt(dx * dx + dy * dy + 1.0);
      mesh.nodes.push_back({x, y, z});
      mesh.normals.push_back({-dx / length, -dy / length, 1.0 / length});
    }
  }
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i;
      mesh.triangles.push_back({a, a + 1, a + nx + 2});
      mesh.triangles.push_back({a, a + nx + 2, a + nx + 1});
    }
  }
  return mesh;
}

const Mesh& mesh_of(int triangle_count) {
  static std::map<int, Mesh> meshes;
  auto found = meshes.find(triangle_count);
  if (found == meshes.end())
    found = meshes.emplace(triangle_count, make_mesh(triangle_count)).first;
  return found->second;
}

const std::string& bench_dir() {
  static const BenchDir dir("hlmbench");
  return dir.path();
}

// Every iteration's elapsed and process CPU time of each measurement
// (seconds), and the file sizes. On a shared machine elapsed time also holds
// waiting for the disk and for other processes; CPU time holds only the work.
std::map<std::string, std::vector<double>> elapsed_samples;
std::map<std::string, std::vector<double>> cpu_samples;
// BM_writer_against_plain's median ratios, by counter name.
std::map<std::string, double> paired_ratios;
std::map<int, std::uintmax_t> model_file_bytes;  // by format, 1M triangles

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Started where an iteration's measured work begins.
struct Stopwatch {
  std::chrono::steady_clock::time_point elapsed_start = std::chrono::steady_clock::now();
  double cpu_start = cpu_seconds();
};

void record(const std::string& name, const Stopwatch& watch) {
  elapsed_samples[name].push_back(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - watch.elapsed_start)
          .count());
  cpu_samples[name].push_back(cpu_seconds() - watch.cpu_start);
}

// The median iteration: page-cache writes have outliers both ways.
double median_seconds(const std::map<std::string, std::vector<double>>& samples,
                      const std::string& name) {
  auto found = samples.find(name);
  if (found == samples.end() || found->second.empty()) return 0.0;
  std::vector<double> sorted = found->second;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

double best_seconds(const std::map<std::string, std::vector<double>>& samples,
                    const std::string& name) {
  auto found = samples.find(name);
  if (found == samples.end() || found->second.empty()) return 0.0;
  return *std::min_element(found->second.begin(), found->second.end());
}

// Resident-set high-water mark handling (Linux): reset it to the current
// size, then read how far it rose.
long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return -1;
}
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// As the plug-in writes a model: through the triangle stream, which formats
// the text formats on two cores.
void write_mesh(ModelSink& sink, const Mesh& mesh, int format) {
  write_polygon_file_header(sink, format, 1);
  TriangleStream stream(sink, format);
  for (const auto& t : mesh.triangles) {
    stream.add(mesh.nodes[t[0]], mesh.nodes[t[1]], mesh.nodes[t[2]], mesh.normals[t[0]],
               &mesh.normals[t[1]], &mesh.normals[t[2]]);
  }
  stream.finish();
  write_polygon_file_trailer(sink, format, static_cast<std::uint32_t>(mesh.triangles.size()));
}

// Before each timed write, outside the time: the previous file removed and
// every dirty page on its way to the disk. Otherwise the kernel writes the
// last run's hundreds of megabytes back during the next one, on one of the
// machine's two cores, and whichever case runs then pays for it (the text
// cases varied by half from run to run).
void settle(const std::string& path) {
  std::filesystem::remove(path);
  ::sync();
}

// A model file as the plug-in writes it: through the model file output
// (temporary file, renamed into place when complete).
bool write_model(const Mesh& mesh, int format, const std::string& path) {
  ModelFileOutput output(path);
  if (!output.is_open()) return false;
  write_mesh(output.sink(), mesh, format);
  return output.commit();
}

// The writer under the peer's conditions: a file opened in place, as
// OpenCASCADE and the plain write open theirs, so that the ratios compare
// the writers and not what the output layer adds for safety.
bool write_model_in_place(const Mesh& mesh, int format, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::setvbuf(file, nullptr, _IONBF, 0);  // the sink buffers, as in the output layer
  bool written = false;
  {
    ModelSink sink(file);
    write_mesh(sink, mesh, format);
    written = sink.flush();
  }
  return std::fclose(file) == 0 && written;
}

const char* format_name(int format) {
  static const char* const kNames[] = {"polygon_binary", "polygon_text", "stl_text", "stl_binary"};
  return kNames[format];
}

// The complete model file output, with the growth of the peak resident set
// as the triangle count grows tenfold.
void BM_model_file(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const int triangle_count = static_cast<int>(state.range(1));
  const Mesh& mesh = mesh_of(triangle_count);
  const std::string path = bench_dir() + "/model." + format_name(format);
  const long rss_before = status_kib("VmRSS:");
  reset_peak_rss();
  for (auto _ : state) {
    settle(path);
    const Stopwatch start;
    if (!write_model(mesh, format, path)) state.SkipWithError("model file not written");
    if (triangle_count == kMillion) {
      record(std::string("committed_") + format_name(format), start);
    }
  }
  const auto bytes = std::filesystem::file_size(path);
  if (triangle_count == kMillion) model_file_bytes[format] = bytes;
  state.SetLabel(format_name(format));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_rss_growth_MB"] = (status_kib("VmHWM:") - rss_before) / 1024.0;
}

// The writers alone, 1M triangles, under the same conditions as the peer and
// the plain write.
void BM_model_writer(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const Mesh& mesh = mesh_of(kMillion);
  const std::string path = bench_dir() + "/in_place." + format_name(format);
  for (auto _ : state) {
    settle(path);
    const Stopwatch start;
    if (!write_model_in_place(mesh, format, path)) state.SkipWithError("model file not written");
    record(format_name(format), start);
  }
  const auto bytes = std::filesystem::file_size(path);
  state.SetLabel(std::string("writer only, ") + format_name(format));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// The ways of turning a binary STL record's twelve numbers into floats.
enum FloatMethod : int { kExactRule, kBlock, kRounding };

// One record's floats at `out`, by `Method`.
template <int Method>
void record_floats(const Vec3& n, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                   unsigned char* out) {
  if constexpr (Method == kBlock) {
    convert_ieee_vectors(n.data(), p1.data(), p2.data(), p3.data(), out);
  } else {
    const Vec3* const vectors[4] = {&n, &p1, &p2, &p3};
    for (int i = 0; i < 12; ++i) {
      const double value = (*vectors[i / 3])[i % 3];
      const std::uint32_t bits = Method == kExactRule
                                     ? bin2ieee_bits(value)
                                     : std::bit_cast<std::uint32_t>(static_cast<float>(value));
      store_le32(out + 4 * i, bits);
    }
  }
}

// 1M records' floats into a 4 MiB ring in memory: the exact rule one value
// at a time, the block conversion the writer uses, and the hardware's
// rounding conversion, which is not the format's rule but the floor for any
// conversion.
template <int Method>
void BM_stl_record_floats(benchmark::State& state) {
  static const char* const kNames[] = {"floats_exact_rule", "floats_block", "floats_rounding"};
  const Mesh& mesh = mesh_of(kMillion);
  std::vector<unsigned char> ring(ModelSink::kDefaultCapacity);
  for (auto _ : state) {
    const Stopwatch start;
    std::size_t at = 0;
    for (const auto& t : mesh.triangles) {
      if (at + 48 > ring.size()) at = 0;
      record_floats<Method>(mesh.normals[t[0]], mesh.nodes[t[0]], mesh.nodes[t[1]],
                            mesh.nodes[t[2]], ring.data() + at);
      at += 48;
    }
    benchmark::DoNotOptimize(ring.data());
    benchmark::ClobberMemory();
    record(kNames[Method], start);
  }
  state.SetLabel(kNames[Method]);
  state.counters["ns_per_triangle"] =
      median_seconds(elapsed_samples, kNames[Method]) * 1e9 / kMillion;
}

Handle(Poly_Triangulation) occ_mesh(const Mesh& mesh) {
  Handle(Poly_Triangulation) result = new Poly_Triangulation(
      static_cast<int>(mesh.nodes.size()), static_cast<int>(mesh.triangles.size()), false);
  for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
    const Vec3& n = mesh.nodes[i];
    result->SetNode(static_cast<int>(i) + 1, gp_Pnt(n[0], n[1], n[2]));
  }
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    const auto& t = mesh.triangles[i];
    result->SetTriangle(static_cast<int>(i) + 1, Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
  }
  return result;
}

void BM_occ_stl(benchmark::State& state) {
  const bool binary = state.range(0) != 0;
  const Handle(Poly_Triangulation) mesh = occ_mesh(mesh_of(kMillion));
  const std::string path = bench_dir() + (binary ? "/occ_binary.stl" : "/occ_text.stl");
  for (auto _ : state) {
    settle(path);
    const Stopwatch start;
    const bool written = binary ? RWStl::WriteBinary(mesh, OSD_Path(path.c_str()))
                                : RWStl::WriteAscii(mesh, OSD_Path(path.c_str()));
    if (!written) state.SkipWithError("OpenCASCADE did not write");
    record(binary ? "occ_stl_binary" : "occ_stl_text", start);
  }
  const auto bytes = std::filesystem::file_size(path);
  state.SetLabel(binary ? "occ_stl_binary" : "occ_stl_text");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The bytes of the format's model file of 1M triangles.
std::uintmax_t model_file_size(int format) {
  if (!model_file_bytes.count(format)) {
    write_model(mesh_of(kMillion), format, bench_dir() + "/size_probe");
    model_file_bytes[format] = std::filesystem::file_size(bench_dir() + "/size_probe");
  }
  return model_file_bytes[format];
}

// `bytes` written from memory in pieces of `chunk`'s size; false when the
// file cannot be opened.
bool plain_write(const std::string& path, std::uintmax_t bytes, const std::vector<char>& chunk) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::setvbuf(file, nullptr, _IONBF, 0);
  for (std::uintmax_t left = bytes; left > 0;) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
    std::fwrite(chunk.data(), 1, size, file);
    left -= size;
  }
  std::fclose(file);
  return true;
}

// The physical limit: the same number of bytes as the format's model file,
// written from memory in 4 MiB pieces.
void BM_plain_write(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::uintmax_t bytes = model_file_size(format);
  const std::vector<char> chunk(ModelSink::kDefaultCapacity, 'x');
  const std::string path = bench_dir() + "/plain." + format_name(format);
  for (auto _ : state) {
    settle(path);
    const Stopwatch start;
    if (!plain_write(path, bytes, chunk)) {
      state.SkipWithError("cannot open");
      break;
    }
    record(std::string("plain_") + format_name(format), start);
  }
  state.SetLabel(std::string("plain write, size of ") + format_name(format));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// The writer and the plain write of the same bytes in turn, each pair timed
// back to back: the disk's writeback and the cores' speed go through phases
// on this machine that separate runs meet at different times, and a pair
// meets the same one. The counter is the median of the pairs' ratios.
void BM_writer_against_plain(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const Mesh& mesh = mesh_of(kMillion);
  const std::uintmax_t bytes = model_file_size(format);
  const std::vector<char> chunk(ModelSink::kDefaultCapacity, 'x');
  const std::string plain = bench_dir() + "/paired_plain." + format_name(format);
  const std::string written = bench_dir() + "/paired_writer." + format_name(format);
  std::vector<double> ratios;
  for (auto _ : state) {
    settle(plain);
    auto start = std::chrono::steady_clock::now();
    if (!plain_write(plain, bytes, chunk)) {
      state.SkipWithError("cannot open");
      break;
    }
    const std::chrono::duration<double> plain_seconds = std::chrono::steady_clock::now() - start;
    settle(written);
    start = std::chrono::steady_clock::now();
    if (!write_model_in_place(mesh, format, written)) state.SkipWithError("model file not written");
    const std::chrono::duration<double> writer_seconds = std::chrono::steady_clock::now() - start;
    ratios.push_back(writer_seconds.count() / plain_seconds.count());
  }
  std::sort(ratios.begin(), ratios.end());
  paired_ratios[std::string(format_name(format)) + "_vs_plain_paired"] =
      ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
  state.SetLabel(std::string("writer / plain write in pairs, ") + format_name(format));
}

// The ratios the summary prints, of median iterations: "x_vs_plain" is how
// many times slower than the plain write, "occ_over_x" how many times faster
// than OpenCASCADE; each also from CPU time, with "_cpu" appended, and of
// the fastest iterations, with "_best" appended.
struct Ratio {
  const char* name;
  const char* slow;
  const char* fast;
};
constexpr Ratio kRatios[] = {
    // The writers under the peer's conditions (the targets)...
    {"stl_text_vs_plain", "stl_text", "plain_stl_text"},
    {"occ_over_stl_text", "occ_stl_text", "stl_text"},
    {"polygon_text_vs_plain", "polygon_text", "plain_polygon_text"},
    {"stl_binary_vs_plain", "stl_binary", "plain_stl_binary"},
    {"occ_over_stl_binary", "occ_stl_binary", "stl_binary"},
    {"polygon_binary_vs_plain", "polygon_binary", "plain_polygon_binary"},
    // ...the most any binary STL writer could gain on OpenCASCADE's here (one
    // that cost no more than the plain write)...
    {"occ_over_plain_stl_binary", "occ_stl_binary", "plain_stl_binary"},
    // ...and what the complete model file output costs beyond the writer.
    {"committed_over_writer_polygon_binary", "committed_polygon_binary", "polygon_binary"},
    {"committed_over_writer_polygon_text", "committed_polygon_text", "polygon_text"},
    {"committed_over_writer_stl_text", "committed_stl_text", "stl_text"},
    {"committed_over_writer_stl_binary", "committed_stl_binary", "stl_binary"},
};

void BM_summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  for (const auto& [name, times] : elapsed_samples) {
    state.counters[name + "_ms"] = median_seconds(elapsed_samples, name) * 1e3;
    state.counters[name + "_cpu_ms"] = median_seconds(cpu_samples, name) * 1e3;
  }
  for (const auto& [name, ratio] : paired_ratios) state.counters[name] = ratio;
  for (const Ratio& r : kRatios) {
    for (const auto* samples : {&elapsed_samples, &cpu_samples}) {
      const double slow = median_seconds(*samples, r.slow);
      const double fast = median_seconds(*samples, r.fast);
      const std::string name = std::string(r.name) + (samples == &cpu_samples ? "_cpu" : "");
      state.counters[name] = slow > 0.0 && fast > 0.0 ? slow / fast : 0.0;
    }
    // Best against best: the writeback of earlier files holds some runs
    // back, by phases of the disk that the two benchmarks meet at different
    // times; their fastest runs are the ones it held back least.
    const double slow = best_seconds(elapsed_samples, r.slow);
    const double fast = best_seconds(elapsed_samples, r.fast);
    state.counters[std::string(r.name) + "_best"] = slow > 0.0 && fast > 0.0 ? slow / fast : 0.0;
  }
}

BENCHMARK(BM_model_file)
    ->ArgsProduct({{kPolygonBinary, kPolygonText, kStlText, kStlBinary}, {100000, kMillion}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The binary runs are short, so they get more iterations: their medians
// then hold against other work on the machine.
// The text runs write files of some 200 MB, whose writeback sometimes holds
// the next run back: nine iterations keep the median clear of that.
BENCHMARK(BM_model_writer)
    ->Arg(kPolygonText)
    ->Arg(kStlText)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_model_writer)
    ->Arg(kPolygonBinary)
    ->Arg(kStlBinary)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_stl_record_floats, kExactRule)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_stl_record_floats, kBlock)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_stl_record_floats, kRounding)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_occ_stl)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_occ_stl)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plain_write)
    ->Arg(kPolygonText)
    ->Arg(kStlText)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_plain_write)
    ->Arg(kPolygonBinary)
    ->Arg(kStlBinary)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_writer_against_plain)
    ->Arg(kPolygonText)
    ->Arg(kStlText)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_summary)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
