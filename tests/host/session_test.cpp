// The stand-in host's session: building and resetting, injected failures,
// host memory, failure texts, the environment, the part, the part manager,
// coordinate systems, object names and highlighting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "host_fixture.h"
#include "internal.h"
#include "sim.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_part.h"

namespace {

using namespace hlm::sim;
using hlm_host_test::fail_message;
using hlm_host_test::HostTest;

TEST_F(HostTest, InjectedFailuresFailTheNamedOperationAsOftenAsAsked) {
  create_part("/parts/bracket.prt", 1);
  const tag_t part = UF_ASSEM_ask_work_part();
  // The third argument is a count. The calls at the next two UF_PART_ask_units lines fail with 77,
  // and the third call succeeds. The UF_PART_ask_part_name call between them does not use up the
  // count.
  fail_call("UF_PART_ask_units", 77, 2);
  int units = 0;
  EXPECT_EQ(UF_PART_ask_units(part, &units), 77);
  char name[UF_MAX_FSPEC_BUFSIZE];
  EXPECT_EQ(UF_PART_ask_part_name(part, name), 0) << "only the named operation fails";
  EXPECT_EQ(UF_PART_ask_units(part, &units), 77);
  EXPECT_EQ(units, 0) << "a failing call does nothing";
  EXPECT_EQ(UF_PART_ask_units(part, &units), 0);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(fail_message(77), "Injected failure of UF_PART_ask_units");
}

TEST_F(HostTest, InjectedFailureOfTheBracket) {
  // With no count given, the failure fires once: the first UF_initialize returns 5 and the next
  // returns 0.
  fail_call("UF_initialize", 5);
  EXPECT_EQ(UF_initialize(), 5);
  EXPECT_EQ(UF_initialize(), 0);
  EXPECT_EQ(UF_terminate(), 0);
  // This call returns a tag, not a status, so the injected failure shows as NULL_TAG once. The
  // part already exists by then, so NULL_TAG can only come from the injection.
  fail_call("UF_ASSEM_ask_work_part", 9);
  create_part("/parts/bracket.prt", 1);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG) << "no status to fail with: no part";
  EXPECT_NE(UF_ASSEM_ask_work_part(), NULL_TAG);
}

TEST_F(HostTest, ResetEmptiesTheHost) {
  create_part("/parts/bracket.prt", 1);
  init_cam();
  add_tool("EM10", {});
  fail_call("UF_CAM_init_session", 3);
  // reset drops the part, the CAM objects (the tool and the NC_PROGRAM root) and any pending
  // injected failures.
  reset();
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
  EXPECT_EQ(find("EM10"), NULL_TAG);
  EXPECT_EQ(find("NC_PROGRAM"), NULL_TAG);
  // The part is rebuilt so the session is usable again. The 0 status that follows then shows that
  // the failure injected before the reset is gone.
  create_part("/parts/other.prt", 1);
  EXPECT_EQ(UF_CAM_init_session(), 0) << "injected failures do not survive a reset";
}

TEST_F(HostTest, BuildersRefuseObjectsThatDoNotFit) {
  // Builders throw std::logic_error when the session is not ready (no part yet), and
  // std::invalid_argument when an argument is bad.
  EXPECT_THROW(init_cam(), std::logic_error) << "no part yet";
  EXPECT_THROW(add_inline_solid("s", {}), std::logic_error);
  // Units 3 is refused. Units 1 and 2 are used elsewhere, and 2 reads back as UF_PART_ENGLISH.
  EXPECT_THROW(create_part("/parts/p.prt", 3), std::invalid_argument);
  create_part("/parts/bracket.prt", 1);
  init_cam();
  const tag_t programs = session().cam.program_root;
  const tag_t geometry = session().cam.geometry_root;
  // An operation must go under the program root. The fourth argument may not be the program root,
  // and 999999 is a tag no object has.
  EXPECT_THROW(add_operation(geometry, "OP", NULL_TAG, NULL_TAG), std::invalid_argument);
  EXPECT_THROW(add_operation(programs, "OP", NULL_TAG, programs), std::invalid_argument);
  EXPECT_THROW(add_operation(programs, "OP", 999999, NULL_TAG), std::invalid_argument);
  EXPECT_THROW(add_program_group(geometry, "P"), std::invalid_argument);
  EXPECT_THROW(add_geometry_group(programs, "G", NULL_TAG), std::invalid_argument);
  EXPECT_THROW(add_geometry_group(geometry, "G", 999999), std::invalid_argument);
  // kInline is refused as the source of a file solid.
  EXPECT_THROW(add_file_solid("s", SolidSource::kInline, "x"), std::invalid_argument);
  EXPECT_THROW(set_wcs(999999), std::invalid_argument);
  EXPECT_TRUE(member_names(programs).empty()) << "nothing was added by a refused builder";
}

TEST_F(HostTest, CopyToBufferRefusesTextThatDoesNotFit) {
  struct Case {
    const char* text;
    std::size_t size;
    bool fits;
  };
  // The size counts the terminating NUL. "abc" fits in 4 bytes, "abcd" needs 5, and size 0 refuses
  // even a one-character text.
  const Case cases[] = {{"", 1, true}, {"abc", 4, true}, {"abcd", 4, false}, {"x", 0, false}};
  for (const Case& c : cases) {
    char buffer[8];
    // The '#' fill makes an untouched buffer detectable after a refused copy.
    std::memset(buffer, '#', sizeof buffer);
    const int status = copy_to_buffer(c.text, buffer, c.size);
    EXPECT_EQ(status == 0, c.fits) << c.text << " in " << c.size;
    if (c.fits) {
      EXPECT_STREQ(buffer, c.text);
    } else {
      EXPECT_EQ(buffer[0], '#') << "a refused copy leaves the buffer alone";
    }
  }
  EXPECT_NE(copy_to_buffer("a", nullptr, 8), 0);
}

TEST_F(HostTest, RecordedUiLinesAreOneLineEach) {
  testing::internal::CaptureStderr();
  // The stderr line has the form "[kind] title: text", with each newline replaced by a space and
  // the position left out. session().ui keeps the texts unchanged.
  record_ui("message", "Warning!\nsecond", "line one\nline two", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[message] Warning! second: line one line two\n");
  ASSERT_EQ(session().ui.size(), 1u);
  EXPECT_EQ(session().ui[0].kind, "message");
  EXPECT_EQ(session().ui[0].title, "Warning!\nsecond") << "the record keeps the text";
  EXPECT_EQ(session().ui[0].text, "line one\nline two");
  EXPECT_EQ(session().ui[0].position, 1);
}

TEST_F(HostTest, HostMemoryIsReleasedByTheFreeOperations) {
  // The empty entry in the middle checks that empty strings are copied as entries too.
  const std::vector<std::string> texts = {"mill_planar", "", "drill"};
  char** array = host_string_array(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_STREQ(array[i], texts[i].c_str());
  UF_free_string_array(static_cast<int>(texts.size()), array);
  tag_t* tags = host_tag_array({7, 8});
  EXPECT_EQ(tags[0], 7u);
  EXPECT_EQ(tags[1], 8u);
  UF_free(tags);
  // Empty input gives nullptr rather than an allocation. The two free calls after this show that
  // freeing nullptr, or zero strings, is accepted.
  EXPECT_EQ(host_tag_array({}), nullptr);
  EXPECT_EQ(host_string_array({}), nullptr);
  UF_free(nullptr);
  UF_free_string_array(0, nullptr);
}

TEST_F(HostTest, FailureTextsFitTheCallersBuffer) {
  // The text is over 300 characters, so it is cut to UF_FAIL_MESSAGE_BUFSIZE - 1 characters, which
  // keeps room for the NUL, and it ends in "...".
  const int status = fail(kCannotWrite, "Cannot write file /" + std::string(300, 'd') + ": x");
  const std::string text = fail_message(status);
  EXPECT_EQ(text.size(), UF_FAIL_MESSAGE_BUFSIZE - 1u);
  EXPECT_TRUE(text.starts_with("Cannot write file /ddd"));
  EXPECT_TRUE(text.ends_with("..."));
  // Fixed statuses have their texts before any call has failed with them.
  EXPECT_EQ(fail_message(kAttributeTooLong), "Attribute value is longer than 132 characters")
      << "a status that has not failed yet still has its text";
  char message[UF_FAIL_MESSAGE_BUFSIZE];
  // An unknown status gives a nonzero return and an empty message.
  EXPECT_NE(UF_get_fail_message(424242, message), 0);
  EXPECT_STREQ(message, "");
}

TEST_F(HostTest, TranslateVariableReadsTheEnvironment) {
  char* translation = nullptr;
  {
    // The variable exists only inside this block.
    hlm_test::ScopedEnv variable("HLM_SIM_TEST_VARIABLE", "/opt/ug/vendor");
    ASSERT_EQ(UF_translate_variable("HLM_SIM_TEST_VARIABLE", &translation), 0);
    EXPECT_STREQ(translation, "/opt/ug/vendor");
  }
  hlm_test::ScopedEnv unset("HLM_SIM_TEST_VARIABLE", std::nullopt);
  // translation still holds the earlier result here, so the nullptr check below shows that a
  // failing call overwrites it.
  const int status = UF_translate_variable("HLM_SIM_TEST_VARIABLE", &translation);
  EXPECT_NE(status, 0);
  EXPECT_EQ(translation, nullptr);
  EXPECT_EQ(fail_message(status), "Variable HLM_SIM_TEST_VARIABLE is not defined");
}

TEST_F(HostTest, PartQueriesNeedTheWorkPart) {
  int units = 0;
  double matrix[9];
  tag_t wcs = NULL_TAG;
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
  // Without a work part every query returns kNoWorkPart, even with a tag such as 1 that might
  // belong to a part.
  EXPECT_EQ(UF_PART_ask_units(1, &units), kNoWorkPart);
  EXPECT_EQ(uc6433("", matrix), kNoWorkPart);
  EXPECT_EQ(UF_CSYS_ask_wcs(&wcs), kNoWorkPart);
  const tag_t part = create_part("/parts/bracket.prt", 2);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), part);
  // Any tag other than the work part's gives kUnknownObject.
  EXPECT_EQ(UF_PART_ask_units(part + 1000, &units), kUnknownObject);
  ASSERT_EQ(UF_PART_ask_units(part, &units), 0);
  EXPECT_EQ(units, UF_PART_ENGLISH);
  char name[UF_MAX_FSPEC_BUFSIZE];
  ASSERT_EQ(UF_PART_ask_part_name(part, name), 0);
  EXPECT_STREQ(name, "/parts/bracket.prt");
}

TEST_F(HostTest, PartNameMustFitTheFileSpecificationBuffer) {
  // The length is 1 + (UF_MAX_FSPEC_LEN - 5) + 4 = UF_MAX_FSPEC_LEN, the longest name the buffer
  // can hold with its NUL.
  const std::string longest = "/" + std::string(UF_MAX_FSPEC_LEN - 5, 'p') + ".prt";
  const tag_t part = create_part(longest, 1);
  char name[UF_MAX_FSPEC_BUFSIZE];
  ASSERT_EQ(UF_PART_ask_part_name(part, name), 0);
  EXPECT_EQ(name, longest);
  // Adding one character makes the name one too long. The name is set in session() directly, and
  // the marker below shows that a refused copy writes nothing.
  session().part->name = longest + "x";
  name[0] = '#';
  EXPECT_EQ(UF_PART_ask_part_name(part, name), kTextTooLong);
  EXPECT_EQ(name[0], '#');
}

TEST_F(HostTest, WorkViewOnlyUnderTheEmptyName) {
  create_part("/parts/bracket.prt", 1);
  // A non-identity matrix, so that the copy can be told apart from a default.
  session().part->work_view = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  double matrix[9] = {};
  ASSERT_EQ(uc6433("", matrix), 0);
  EXPECT_EQ(std::vector<double>(matrix, matrix + 9),
            std::vector<double>({0, 1, 0, -1, 0, 0, 0, 0, 1}));
  // Only the empty name means the work view. Any other name gives kUnknownView, and the failure
  // text names the view.
  const int status = uc6433("TOP", matrix);
  EXPECT_EQ(status, kUnknownView);
  EXPECT_EQ(fail_message(status), "No view named TOP");
}

TEST_F(HostTest, DecodesPartManagerNames) {
  struct Case {
    const char* encoded;
    int status;
    const char* number;
    const char* revision;
    const char* type;
    const char* file;
  };
  // Accepted forms are "@DB/number/revision", where type becomes "master" and file "", and
  // "@DB/number/revision/type/file". The refused cases are an empty field, a name without "@DB/",
  // a single field and five fields, and every output stays "".
  const Case cases[] = {
      {"@DB/100234/A", 0, "100234", "A", "master", ""},
      {"@DB/100234/B/manifest/drawing", 0, "100234", "B", "manifest", "drawing"},
      {"@DB/100234//x", kBadEncodedName, "", "", "", ""},
      {"/parts/bracket.prt", kBadEncodedName, "", "", "", ""},
      {"@DB/100234", kBadEncodedName, "", "", "", ""},
      {"@DB/1/2/3/4/5", kBadEncodedName, "", "", "", ""},
  };
  for (const Case& c : cases) {
    char number[UF_MAX_NAME_BUFSIZE] = "", revision[UF_MAX_NAME_BUFSIZE] = "";
    char type[UF_MAX_NAME_BUFSIZE] = "", file[UF_MAX_NAME_BUFSIZE] = "";
    EXPECT_EQ(UF_UGMGR_decode_part_filename(c.encoded, number, revision, type, file), c.status)
        << c.encoded;
    EXPECT_STREQ(number, c.number) << c.encoded;
    EXPECT_STREQ(revision, c.revision) << c.encoded;
    EXPECT_STREQ(type, c.type) << c.encoded;
    EXPECT_STREQ(file, c.file) << c.encoded;
  }
  char n[UF_MAX_NAME_BUFSIZE] = "", r[UF_MAX_NAME_BUFSIZE] = "";
  char t[UF_MAX_NAME_BUFSIZE] = "", f[UF_MAX_NAME_BUFSIZE] = "";
  // UF_MAX_NAME_BUFSIZE digits leave no room for the NUL in a buffer of that size, so the number
  // field is refused.
  const std::string long_number = "@DB/" + std::string(UF_MAX_NAME_BUFSIZE, '9') + "/A";
  EXPECT_EQ(UF_UGMGR_decode_part_filename(long_number.c_str(), n, r, t, f), kTextTooLong);
  EXPECT_STREQ(n, "") << "nothing is written when a field is refused";
}

TEST_F(HostTest, ExportDirectoryComesFromTheActivePartManager) {
  const tag_t part = create_part("@DB/100234/A", 1);
  session().part_manager.export_directory = "/export/100234";
  // active starts at TRUE so that reading FALSE proves the call wrote it.
  logical active = TRUE;
  ASSERT_EQ(UF_is_ugmanager_active(&active), 0);
  EXPECT_EQ(active, FALSE);
  char directory[UF_MAX_FSPEC_BUFSIZE] = "";
  // The export directory is set but is only given out while part_manager.active is true. Before
  // that the call returns kPartManagerInactive.
  EXPECT_EQ(UF_UGMGR_ask_export_directory(part, directory), kPartManagerInactive);
  session().part_manager.active = true;
  ASSERT_EQ(UF_is_ugmanager_active(&active), 0);
  EXPECT_EQ(active, TRUE);
  ASSERT_EQ(UF_UGMGR_ask_export_directory(part, directory), 0);
  EXPECT_STREQ(directory, "/export/100234");
}

TEST_F(HostTest, CoordinateSystemsAndTheWcs) {
  create_part("/parts/bracket.prt", 1);
  tag_t wcs = NULL_TAG;
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  tag_t matrix = NULL_TAG;
  // The 9s prove that the call writes the origin.
  double origin[3] = {9, 9, 9};
  double values[9] = {};
  ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &matrix, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, values), 0);
  EXPECT_EQ(std::vector<double>(values, values + 9),
            std::vector<double>(kIdentity9.begin(), kIdentity9.end()))
      << "a new part works in the absolute system";
  EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>({0, 0, 0}));

  // A permutation of the axes, so that the values cannot be mistaken for kIdentity9.
  const Mat9 axes = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  // add_csys returns the coordinate system's tag. UF_CSYS_ask_csys_info then hands back a separate
  // matrix tag.
  const tag_t fixture = add_csys("FIXTURE", axes, {10, 20, 30});
  set_wcs(fixture);
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  EXPECT_EQ(wcs, fixture);
  ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &matrix, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, values), 0);
  EXPECT_EQ(std::vector<double>(values, values + 9), std::vector<double>(axes.begin(), axes.end()));
  EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>({10, 20, 30}));

  // The matrix and coordinate-system tags are not interchangeable: each is refused by the other's
  // query.
  EXPECT_EQ(UF_CSYS_ask_matrix_values(fixture, values), kUnknownObject)
      << "a coordinate system is not its own matrix";
  EXPECT_EQ(UF_CSYS_ask_csys_info(matrix, &matrix, origin), kUnknownObject);
}

TEST_F(HostTest, ObjectNamesHighlightAndDeletion) {
  create_part("/parts/bracket.prt", 1);
  const tag_t tool = add_tool("EM10", {});
  const tag_t solid = add_inline_solid("BODY", {});
  char name[UF_MAX_NAME_BUFSIZE];
  ASSERT_EQ(UF_OBJ_ask_name(tool, name), 0);
  EXPECT_STREQ(name, "EM10");
  ASSERT_EQ(UF_OBJ_ask_name(solid, name), 0);
  EXPECT_STREQ(name, "BODY");
  EXPECT_EQ(UF_OBJ_ask_name(999999, name), kUnknownObject);
  // UF_MAX_NAME_LEN + 1 characters is one too many for the name buffer.
  session().tools.at(tool).name = std::string(UF_MAX_NAME_LEN + 1, 'T');
  EXPECT_EQ(UF_OBJ_ask_name(tool, name), kTextTooLong);

  // Highlighting starts off, and UF_DISP_set_highlight switches it on with 1 and off with 0.
  EXPECT_EQ(highlight_state(solid), 0);
  ASSERT_EQ(UF_DISP_set_highlight(solid, 1), 0);
  EXPECT_EQ(highlight_state(solid), 1);
  ASSERT_EQ(UF_DISP_set_highlight(solid, 0), 0);
  EXPECT_EQ(highlight_state(solid), 0);
  EXPECT_EQ(UF_DISP_set_highlight(999999, 1), kUnknownObject);

  // The refused delete leaves the tool in session().tools, as the last check shows.
  EXPECT_EQ(UF_OBJ_delete_object(tool), kWrongObjectKind) << "the host keeps its tools";
  EXPECT_EQ(UF_OBJ_delete_object(999999), kUnknownObject);
  EXPECT_TRUE(session().tools.contains(tool));
}

}  // namespace
