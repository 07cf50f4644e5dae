// The two lists built from input that once grew with the square of its size:
// the tool names collected from the operations (80,000 tools took 32 s) and
// the component names of a machine file (80,000 components, 12.5 s). Each
// runs at N and 4N from the size that was slow on (both beyond the
// processor's caches, so that the ratio shows the work and not the cache),
// and the fitted complexity is printed; the peer is the unique insert into a
// list that the collection used before, at sizes it can still finish, and a
// plain read of the machine file is its physical limit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/string_utils.h"
#include "sim.h"
#include "toolpath/process_options.h"
#include "toolpath/process_state.h"
#include "tools/tool_library.h"
#include "uf_cam.h"

namespace {

using namespace hlm;

std::string tool_name(std::int64_t i) { return "EM_" + std::to_string(i); }

// A CAM setup with `count` operations, each with a tool of its own.
void make_setup(std::int64_t count) {
  sim::reset();
  sim::create_part("/parts/many.prt", 1);
  sim::init_cam();
  std::array<double, 19> params{};
  params.fill(sim::kNotSet);
  params[0] = 1;
  params[1] = 10;
  const tag_t group = sim::add_program_group(sim::session().cam.program_root, "MANY");
  for (std::int64_t i = 0; i < count; ++i) {
    sim::add_operation(group, "OP_" + std::to_string(i), sim::add_tool(tool_name(i), params),
                       NULL_TAG);
  }
}

// The collection of the tool library: every operation's tool name once.
void BM_ToolNamesFromOperations(benchmark::State& state) {
  make_setup(state.range(0));
  tag_t setup = NULL_TAG;
  tag_t root = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  UF_SETUP_ask_program_root(setup, &root);
  for (auto _ : state) {
    UniqueNames collected;
    UF_NCGROUP_cycle_members(root, lookupToolNames, &collected);
    if (collected.names().size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("not every tool was collected");
    }
    benchmark::DoNotOptimize(collected.names().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToolNamesFromOperations)
    ->Arg(80000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The peer: unique insert into a list by comparing with every name before.
void BM_PeerUniqueInsertIntoAList(benchmark::State& state) {
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < state.range(0); ++i) names.push_back(tool_name(i));
  for (auto _ : state) {
    std::vector<std::string> list;
    for (const std::string& name : names) {
      if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    }
    benchmark::DoNotOptimize(list.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PeerUniqueInsertIntoAList)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A machine file of `count` components, their roles taken in turn.
std::string machine_file(std::int64_t count) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("hlm_bench_" + std::to_string(count) + ".mch"))
          .string();
  std::ofstream out(path, std::ios::binary);
  out << "Halmor Machine\n";
  static constexpr std::array<const char*, 3> kTypes = {"STOCK", "FIXTURE", "DESIGN"};
  for (std::int64_t i = 0; i < count; ++i) {
    out << "COMPONENT \"Part_" << i << "\"\nCOMPTYPE \"" << kTypes[i % 3] << "\"\n";
  }
  return path;
}

void BM_MachineFileComponents(benchmark::State& state) {
  const std::string path = machine_file(state.range(0));
  for (auto _ : state) {
    get_machine_component_names(path);
    const auto& names = toolpath::process_state().component_names;
    if (names[0].size() + names[1].size() + names[2].size() !=
        static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("not every component was read");
    }
  }
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_MachineFileComponents)
    ->Arg(80000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The physical limit: the same file's bytes read and nothing done with them.
void BM_LimitReadMachineFile(benchmark::State& state) {
  const std::string path = machine_file(state.range(0));
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::size_t total = 0;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) total += got;
    std::fclose(file);
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LimitReadMachineFile)
    ->Arg(80000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
