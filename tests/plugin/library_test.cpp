// The built plug-in as a host loads it: one exported entry, the host's
// operations left for the host to provide, and no tie to the stand-in host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The standard output of a binutils command run on the plug-in library.
std::string output_of(const std::string& command) {
  const std::string line = command + " '" + HLM_PLUGIN_LIBRARY + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(line.c_str(), "r"), ::pclose);
  if (!pipe) return "";
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  return text;
}

// The symbol names of `nm -D` lines ("address type name" or "type name").
std::set<std::string> symbol_names(const std::string& listing) {
  std::set<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const auto blank = line.find_last_of(' ');
    if (blank != std::string::npos) names.insert(line.substr(blank + 1));
  }
  return names;
}

TEST(PluginLibrary, ExportsOnlyTheEntry) {
  EXPECT_EQ(symbol_names(output_of("nm -D --defined-only")), std::set<std::string>{"ufsta"});
}

TEST(PluginLibrary, LeavesTheHostOperationsToTheHost) {
  const std::set<std::string> undefined = symbol_names(output_of("nm -D --undefined-only"));
  for (const char* operation : {"UF_initialize", "UF_terminate", "UF_MB_add_styler_actions",
                                "UF_STYLER_ask_value", "UF_FACET_facet_solid"}) {
    EXPECT_TRUE(undefined.count(operation)) << operation;
  }
}

TEST(PluginLibrary, NeedsNoStandInHostAndHasNoRunPath) {
  const std::string dynamic = output_of("readelf -d");
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("ufsim"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("(RPATH)"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("(RUNPATH)"), std::string::npos) << dynamic;
}

}  // namespace
