// Host operations: the session bracket, host memory, failure texts and the
// environment.
#include <cstdlib>
#include <map>

#include "internal.h"
#include "uf.h"

namespace {

using namespace hlm::sim;

// Texts for statuses that have not failed yet in this session (a caller may
// ask for the text of a status it got from elsewhere).
const std::map<int, const char*> kDefaultTexts = {
    {kNoWorkPart, "No work part is open"},
    {kUnknownObject, "No such object"},
    {kWrongObjectKind, "The object is not of the expected kind"},
    {kTextTooLong, "The text does not fit the buffer"},
    {kBadArgument, "Invalid argument"},
    {kAttributeTooLong, "Attribute value is longer than 132 characters"},
    {kAttributeBadTitle, "Attribute title is empty or longer than 132 characters"},
    {kAttributeBadType, "Only string attributes are supported"},
    {kUnknownView, "No such view"},
    {kPartManagerInactive, "The part manager is not active"},
    {kBadEncodedName, "Not an encoded part-manager name"},
    {kUnknownVariable, "The variable is not defined"},
    {kCamNotInitialized, "The CAM session is not initialized"},
    {kUnknownTemplate, "No such template type or subtype"},
    {kNotAGroup, "The object is not a group"},
    {kNotAMember, "The successor is not a member of the group"},
    {kCannotAccept, "The group cannot accept the member"},
    {kNotAnOperation, "The object is not an operation"},
    {kNoMcs, "No machine coordinate system"},
    {kUnknownParameter, "No such parameter"},
    {kUnknownClsfFormat, "Unknown CLSF format"},
    {kNothingToOutput, "The group has no operations"},
    {kUnknownPost, "No such post-processor"},
    {kCannotWrite, "Cannot write file"},
    {kGripProgramMissing, "GRIP program not found"},
    {kGripBadArguments, "GRIP arguments do not match the program"},
    {kFacetFailed, "The solid cannot be faceted"},
    {kUnknownFacet, "No such facet model or facet"},
    {kNoSolids, "The part has no solids"},
};

}  // namespace

extern "C" {

int UF_initialize(void) {
  if (int status = injected_failure("UF_initialize")) return status;
  // Calls nest: each successful initialise raises the depth by one and each terminate lowers it.
  ++host_state().initialize_depth;
  return 0;
}

int UF_terminate(void) {
  if (int status = injected_failure("UF_terminate")) return status;
  // Extra terminate calls stop at zero instead of making the depth negative.
  if (host_state().initialize_depth > 0) --host_state().initialize_depth;
  return 0;
}

// Releases memory with std::free, so whatever is passed must come from the C allocator.
void UF_free(void* data) { std::free(data); }

// A null array is ignored. Otherwise each of the first count strings is freed, then the array
// itself.
void UF_free_string_array(int count, char** strings) {
  if (strings == nullptr) return;
  for (int i = 0; i < count; ++i) std::free(strings[i]);
  std::free(strings);
}

int UF_get_fail_message(int status, char message[UF_FAIL_MESSAGE_BUFSIZE]) {
  if (int injected = injected_failure("UF_get_fail_message")) return injected;
  if (message == nullptr) return kBadArgument;
  // Cleared first, so a status with no text leaves an empty string behind.
  message[0] = '\0';
  // A text recorded by fail in this session wins over the default table, so the caller sees the
  // detailed message.
  if (auto text = fail_text(status)) {
    return copy_to_buffer(*text, message, UF_FAIL_MESSAGE_BUFSIZE);
  }
  auto it = kDefaultTexts.find(status);
  // An unknown status returns kBadArgument directly, and no failure text is recorded for it.
  if (it == kDefaultTexts.end()) return kBadArgument;  // no text, and none recorded
  return copy_to_buffer(it->second, message, UF_FAIL_MESSAGE_BUFSIZE);
}

int UF_translate_variable(const char* variable, char** translation) {
  if (int status = injected_failure("UF_translate_variable")) {
    // Even an injected failure clears the output, so the caller never keeps a pointer from an
    // earlier call.
    if (translation != nullptr) *translation = nullptr;
    return status;
  }
  if (translation == nullptr) return fail(kBadArgument, "No place for the translation");
  *translation = nullptr;
  // The output is already null here, so a caller that ignores the status still sees no
  // translation.
  if (variable == nullptr) return fail(kBadArgument, "No variable name");
  const char* value = std::getenv(variable);
  if (value == nullptr) {
    return fail(kUnknownVariable, std::string("Variable ") + variable + " is not defined");
  }
  // The value is copied into the host state and a pointer to that copy is handed out. The next
  // translation therefore replaces the text an earlier pointer refers to.
  host_state().translation = value;
  *translation = host_state().translation.data();
  return 0;
}

}  // extern "C"
