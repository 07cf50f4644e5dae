// The titles of the part attributes that carry the plug-in's settings. Every
// title begins with "HLM"; the per-program-group ones carry the group's name.
#pragma once

#include <string>
#include <string_view>

namespace hlm::titles {

inline constexpr std::string_view kOutputDir = "HLMOutputDir";
inline constexpr std::string_view kBaseFileName = "HLMBaseFileName";
inline constexpr std::string_view kUserTemplateTls = "HLMUserTemplateTls";

inline constexpr std::string_view kFileType = "HLMFileType";
inline constexpr std::string_view kFileFormat = "HLMFileFormat";
inline constexpr std::string_view kFileCoordinate = "HLMFileCoordinate";
inline constexpr std::string_view kProcessMode = "HLMProcessMode";
inline constexpr std::string_view kProcessCutMode = "HLMProcessCutMode";
inline constexpr std::string_view kProcessToolpathType = "HLMProcessToolpathType";
inline constexpr std::string_view kProcessMachineType = "HLMProcessMachineType";
inline constexpr std::string_view kProcessOpMode = "HLMProcessOpMode";
inline constexpr std::string_view kProcessOpLibname = "HLMProcessOpLibname";
inline constexpr std::string_view kProcessStockName = "HLMProcessStockName";
inline constexpr std::string_view kProcessFixtureName = "HLMProcessFixtureName";
inline constexpr std::string_view kProcessDesignName = "HLMProcessDesignName";
// The model files' and tolerances' titles are in model_kinds.h.

// The saved coordinate systems: their count, and per entry its name (row 0)
// and the rows 1-4 of its frame.
inline constexpr std::string_view kWcsCount = "HLMWcsNum";
std::string wcs_value(int entry, int row);

// One program group's toolpath list: the number of files and each file.
std::string group_toolpath_count(std::string_view group);
std::string group_toolpath_file(std::string_view group, int index);
// The group's in-process file and user-file template.
std::string group_in_process(std::string_view group);
std::string group_user_template(std::string_view group);

// The attribute that records the machine coordinate system a toolpath file
// was generated in: titled with the file's name without its directory.
std::string toolpath_orientation(std::string_view toolpath_path);

}  // namespace hlm::titles
