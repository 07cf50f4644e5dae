// Meshing a STEP part on every core against one core, in the same run: the
// part (a plate carrying rows of bosses, domes and cones, well over 200
// faces) is made with OpenCASCADE and written as STEP here; the stand-in
// host reads it once and meshes it for a facet request, as hlmhost does.
// The closing summary gives the speed-up of two cores over one.
#include <benchmark/benchmark.h>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "internal.h"
#include "sim.h"
#include "solid_store.h"

namespace {

constexpr int kRows = 8;
constexpr int kColumns = 10;
constexpr double kPitch = 30.0;
// Fine enough that meshing, not reading, is what is timed.
constexpr double kTolerance = 0.01;

std::map<bool, std::vector<double>> seconds_by_parallel;
int face_count = 0;
std::size_t triangle_count = 0;

// A plate with a boss (cylinder), a dome (sphere) and a cone per cell.
TopoDS_Compound make_part() {
  BRep_Builder builder;
  TopoDS_Compound part;
  builder.MakeCompound(part);
  builder.Add(
      part,
      BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, -10), kColumns * kPitch, kRows * kPitch, 10).Shape());
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const double x = column * kPitch, y = row * kPitch;
      builder.Add(part, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, 0), gp_Dir(0, 0, 1)),
                                                 6.0 + 0.1 * column, 12.0)
                            .Shape());
      builder.Add(part, BRepPrimAPI_MakeSphere(gp_Pnt(x + 12, y + 12, 8), 4.0 + 0.1 * row).Shape());
      builder.Add(
          part, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(x + 12, y, 0), gp_Dir(0, 0, 1)), 4.0, 1.0, 10.0)
                    .Shape());
    }
  }
  return part;
}

// The part's STEP file, written once into the run's own folder.
const std::string& step_file() {
  static const BenchDir folder("hlm_meshing_bench_");
  static const std::string path = [] {
    const std::string file = folder.path() + "/part.step";
    const TopoDS_Compound part = make_part();
    for (TopExp_Explorer faces(part, TopAbs_FACE); faces.More(); faces.Next()) ++face_count;
    STEPControl_Writer writer;
    if (writer.Transfer(part, STEPControl_AsIs) != IFSelect_RetDone ||
        writer.Write(file.c_str()) != IFSelect_RetDone) {
      throw std::runtime_error("cannot write " + file);
    }
    return file;
  }();
  return path;
}

void BM_meshing(benchmark::State& state) {
  const bool parallel = state.range(0) != 0;
  const std::string& file = step_file();
  for (auto _ : state) {
    state.PauseTiming();
    hlm::sim::reset();
    hlm::sim::create_part("/parts/bench.prt", 1);
    const tag_t tag = hlm::sim::add_file_solid("PART", hlm::sim::SolidSource::kStep, file);
    const hlm::sim::Solid& solid = hlm::sim::session().solids.at(tag);
    hlm::sim::load_solid(solid);  // reading is not meshing
    hlm::sim::set_parallel_meshing(parallel);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const auto mesh = hlm::sim::solid_facets(solid, kTolerance);
    seconds_by_parallel[parallel].push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    triangle_count = mesh->size();
  }
  state.SetLabel(parallel ? "every core" : "one core");
  state.counters["triangles"] = static_cast<double>(triangle_count);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_meshing_summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  const double one = median(seconds_by_parallel[false]);
  const double two = median(seconds_by_parallel[true]);
  state.counters["faces"] = face_count;
  state.counters["triangles"] = static_cast<double>(triangle_count);
  state.counters["one_core_s"] = one;
  state.counters["two_cores_s"] = two;
  state.counters["speedup"] = two > 0.0 ? one / two : 0.0;
  // The fastest runs of each: in some phases of this machine one core runs
  // half as fast again as the other, which a run on two cores meets and a
  // run on one may not.
  const auto fastest = [](const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
  };
  const double best_one = fastest(seconds_by_parallel[false]);
  const double best_two = fastest(seconds_by_parallel[true]);
  state.counters["speedup_best"] = best_two > 0.0 ? best_one / best_two : 0.0;
}

BENCHMARK(BM_meshing)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_meshing_summary)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
