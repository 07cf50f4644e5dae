// Model file writing speed: the four formats on one mesh, against
// OpenCASCADE's STL writers (the peer) and a plain write of the same number
// of bytes (the physical limit), with the ratios in a closing summary.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model_file_io.h"
#include "storfile.h"

namespace {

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
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hlmbenchXXXXXX").string();
    if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
    std::atexit([] { std::filesystem::remove_all(bench_dir()); });
    return pattern;
  }();
  return dir;
}

// Every iteration's time of each measurement (seconds) and the file sizes.
std::map<std::string, std::vector<double>> samples;
std::map<int, std::uintmax_t> model_file_bytes;  // by format, 1M triangles

void record(const std::string& name, double seconds) { samples[name].push_back(seconds); }

// The median iteration: page-cache writes have outliers both ways.
double median_seconds(const std::string& name) {
  auto found = samples.find(name);
  if (found == samples.end() || found->second.empty()) return 0.0;
  std::vector<double> sorted = found->second;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

bool write_model(const Mesh& mesh, int format, const std::string& path) {
  ModelFileOutput output(path);
  if (!output.is_open()) return false;
  ModelSink& sink = output.sink();
  write_polygon_file_header(sink, format, 1);
  for (const auto& t : mesh.triangles) {
    write_polygon_file_data(sink, format, mesh.nodes[t[0]], mesh.nodes[t[1]], mesh.nodes[t[2]],
                            mesh.normals[t[0]], &mesh.normals[t[1]], &mesh.normals[t[2]]);
  }
  write_polygon_file_trailer(sink, format, static_cast<std::uint32_t>(mesh.triangles.size()));
  return output.commit();
}

const char* format_name(int format) {
  static const char* const kNames[] = {"polygon_binary", "polygon_text", "stl_text", "stl_binary"};
  return kNames[format];
}

void BM_model_file(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const int triangle_count = static_cast<int>(state.range(1));
  const Mesh& mesh = mesh_of(triangle_count);
  const std::string path = bench_dir() + "/model." + format_name(format);
  const long rss_before = status_kib("VmRSS:");
  reset_peak_rss();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!write_model(mesh, format, path)) state.SkipWithError("model file not written");
    if (triangle_count == kMillion) record(format_name(format), seconds_since(start));
  }
  const auto bytes = std::filesystem::file_size(path);
  if (triangle_count == kMillion) model_file_bytes[format] = bytes;
  state.SetLabel(format_name(format));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_rss_growth_MB"] = (status_kib("VmHWM:") - rss_before) / 1024.0;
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
    const auto start = std::chrono::steady_clock::now();
    const bool written = binary ? RWStl::WriteBinary(mesh, OSD_Path(path.c_str()))
                                : RWStl::WriteAscii(mesh, OSD_Path(path.c_str()));
    if (!written) state.SkipWithError("OpenCASCADE did not write");
    record(binary ? "occ_stl_binary" : "occ_stl_text", seconds_since(start));
  }
  const auto bytes = std::filesystem::file_size(path);
  state.SetLabel(binary ? "occ_stl_binary" : "occ_stl_text");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The physical limit: the same number of bytes as the format's model file,
// written from memory in 4 MiB pieces.
void BM_plain_write(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  if (!model_file_bytes.count(format)) {
    write_model(mesh_of(kMillion), format, bench_dir() + "/size_probe");
    model_file_bytes[format] = std::filesystem::file_size(bench_dir() + "/size_probe");
  }
  const std::uintmax_t bytes = model_file_bytes[format];
  const std::vector<char> chunk(ModelSink::kDefaultCapacity, 'x');
  const std::string path = bench_dir() + "/plain." + format_name(format);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      state.SkipWithError("cannot open");
      break;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    for (std::uintmax_t left = bytes; left > 0;) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
      std::fwrite(chunk.data(), 1, size, file);
      left -= size;
    }
    std::fclose(file);
    record(std::string("plain_") + format_name(format), seconds_since(start));
  }
  state.SetLabel(std::string("plain write, size of ") + format_name(format));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// Ratios of the median iterations: "x_vs_plain" is how many times slower
// than the plain write, "occ_over_x" how many times faster than OpenCASCADE.
void BM_summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto ratio = [](const char* slow, const char* fast) {
    const double a = median_seconds(slow);
    const double b = median_seconds(fast);
    return a > 0.0 && b > 0.0 ? a / b : 0.0;
  };
  for (const auto& [name, times] : samples) {
    state.counters[name + "_ms"] = median_seconds(name) * 1e3;
  }
  state.counters["stl_text_vs_plain"] = ratio("stl_text", "plain_stl_text");
  state.counters["occ_over_stl_text"] = ratio("occ_stl_text", "stl_text");
  state.counters["polygon_text_vs_plain"] = ratio("polygon_text", "plain_polygon_text");
  state.counters["stl_binary_vs_plain"] = ratio("stl_binary", "plain_stl_binary");
  state.counters["occ_over_stl_binary"] = ratio("occ_stl_binary", "stl_binary");
  state.counters["polygon_binary_vs_plain"] = ratio("polygon_binary", "plain_polygon_binary");
}

BENCHMARK(BM_model_file)
    ->ArgsProduct({{kPolygonBinary, kPolygonText, kStlText, kStlBinary}, {100000, kMillion}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_occ_stl)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plain_write)
    ->DenseRange(kPolygonBinary, kStlBinary)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_summary)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
