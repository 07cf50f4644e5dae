// The stand-in host's user interface: messages, status line, acknowledged
// messages, file boxes, class selection and the navigator's selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"
#include "item_values.h"
#include "printable.h"
#include "sim.h"
#include "uf_ui.h"

namespace hlm_host_test {
namespace {

using hlm::sim::session;
using testing::ElementsAre;

// This builds one triangle in the XY plane with a +Z normal at each vertex, the surface each
// inline solid is given.
std::vector<hlm::sim::Triangle> one_triangle() {
  hlm::sim::Triangle t{};
  t.vertices = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  t.normals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  return {t};
}

class UiTest : public HostTest {};

TEST_F(UiTest, ControlCharactersInPrintedLinesAreShownEscaped) {
  // The host's printed lines are captured from stderr so their exact text can be compared.
  testing::internal::CaptureStderr();
  // A window's line breaks are blanks on its line; other control characters
  // (a terminal's erase-line sequence, a tab, DEL) cannot act on the terminal.
  EXPECT_EQ(UF_UI_display_nonmodal_msg("T\x1b[2K", "a\tb\x7f\nhlmhost: ok", 0), 0);
  EXPECT_EQ(UF_print_syslog("TORVANE started: x\n", 0), 0);
  // ESC and DEL become \x escapes with uppercase hex, the tab becomes \t, the message's line break
  // becomes a blank, and the syslog's trailing newline is not repeated.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[message] T\\x1B[2K: a\\tb\\x7F hlmhost: ok\n"
            "[log] TORVANE started: x\n");
  // The record keeps the raw text; only the printed copy is escaped.
  EXPECT_EQ(session().ui[0].text, "a\tb\x7f\nhlmhost: ok");
  EXPECT_EQ(session().ui[1].text, "TORVANE started: x");
  // Newline, carriage return and tab become two-character escapes, other controls become \x with
  // two hex digits, and a lone backslash is kept as is.
  EXPECT_EQ(hlm::sim::printable(std::string("\n\r\t\x01 ok\\", 8)), "\\n\\r\\t\\x01 ok\\");
}

TEST_F(UiTest, MessagesStatusAndAcknowledgementsAreRecordedAndPrinted) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(UF_UI_display_nonmodal_msg("Warning!", "first line\nsecond line", UF_UI_MSG_POS_TOP),
            0);
  EXPECT_EQ(UF_UI_set_status("Ready"), 0);
  EXPECT_EQ(uc1601("Generation failed", 1), 0);
  // A null title and text are printed as an empty message.
  EXPECT_EQ(UF_UI_display_nonmodal_msg(nullptr, nullptr, 0), 0);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed,
            "[message] Warning!: first line second line\n"
            "[status] Ready\n"
            "[acknowledge] Generation failed\n"
            "[message] \n");
  // One record per call, in call order, whatever its kind.
  const auto& ui = session().ui;
  ASSERT_EQ(ui.size(), 4u);
  EXPECT_EQ(ui[0].kind, "message");
  EXPECT_EQ(ui[0].title, "Warning!");
  EXPECT_EQ(ui[0].text, "first line\nsecond line");
  EXPECT_EQ(ui[0].position, UF_UI_MSG_POS_TOP);
  EXPECT_EQ(ui[1].kind, "status");
  EXPECT_EQ(ui[1].text, "Ready");
  EXPECT_EQ(ui[2].kind, "acknowledge");
  EXPECT_EQ(ui[2].text, "Generation failed");
}

TEST_F(UiTest, FileBoxesTakeTheQueuedAnswer) {
  // A name of exactly UF_MAX_FSPEC_LEN characters is accepted; one more is refused with
  // kAnswerTooLong and the buffer left untouched.
  const std::string longest(UF_MAX_FSPEC_LEN, 'a');
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> queued;
    int status;
    int response;
    std::string name;  // the buffer after the call ("untouched" when unchanged)
  };
  const Case kCases[] = {
      {"nothing queued", {}, 0, UF_UI_CANCEL, "untouched"},
      {"cancelled", {std::nullopt}, 0, UF_UI_CANCEL, "untouched"},
      {"chosen", {"/data/job.usr"}, 0, UF_UI_OK, "/data/job.usr"},
      {"longest name", {longest}, 0, UF_UI_OK, longest},
      {"too long", {longest + "b"}, hlm::sim::kAnswerTooLong, UF_UI_ERROR, "untouched"},
      {"the first of two", {"/first", "/second"}, 0, UF_UI_OK, "/first"},
  };
  for (const auto& c : kCases) {
    // A nullopt answer is a cancelled box.
    session().filebox_answers.assign(c.queued.begin(), c.queued.end());
    char filter[UF_MAX_FSPEC_BUFSIZE] = "*.usr";
    char name[UF_MAX_FSPEC_BUFSIZE] = "untouched";
    int response = 0;
    EXPECT_EQ(UF_UI_create_filebox("Enter", "Enter", filter, "", name, &response), c.status)
        << c.what;
    EXPECT_EQ(response, c.response) << c.what;
    EXPECT_EQ(std::string(name), c.name) << c.what;
    // Each box takes exactly one answer.
    EXPECT_EQ(session().filebox_answers.size(), c.queued.empty() ? 0 : c.queued.size() - 1)
        << c.what;
  }
}

// The filter holds no terminator within its buffer, so the call is refused before any queued
// answer is taken.
TEST_F(UiTest, FileBoxRefusesAFilterThatRunsPastItsBuffer) {
  session().filebox_answers.push_back("/data/job");
  char filter[UF_MAX_FSPEC_BUFSIZE];
  std::fill(std::begin(filter), std::end(filter), '*');
  char name[UF_MAX_FSPEC_BUFSIZE] = "";
  int response = 0;
  EXPECT_EQ(UF_UI_create_filebox("p", "t", filter, "", name, &response), hlm::sim::kBadArgument);
  EXPECT_EQ(response, UF_UI_ERROR);
  EXPECT_EQ(session().filebox_answers.size(), 1u);  // the user never saw the box
}

class SelectionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hlm::sim::create_part("/parts/test.prt", 1);
    // Both solids share the triangle; frame is a coordinate system, which a solid-only mask drops.
    design = hlm::sim::add_inline_solid("DESIGN", one_triangle());
    stock = hlm::sim::add_inline_solid("STOCK", one_triangle());
    frame = hlm::sim::add_csys("FRAME", hlm::sim::kIdentity9, {});
  }

  // What the initialiser installs, and what it saw.
  struct Init {
    // With mask false, init sets no mask, so every existing picked object passes.
    bool mask = true;
    int calls = 0;
    int mask_status = -1;
  };

  // The dialog calls this once with its open selection handle; user_data is the Init the test
  // passed in.
  static int init(UF_UI_selection_p_t select, void* user_data) {
    auto* state = static_cast<Init*>(user_data);
    ++state->calls;
    if (state->mask) {
      UF_UI_mask_t solids{UF_solid_type, 0, 0};
      state->mask_status =
          UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids);
    }
    return UF_UI_SEL_SUCCESS;
  }

  tag_t design = NULL_TAG, stock = NULL_TAG, frame = NULL_TAG;
};

TEST_F(SelectionTest, ClassSelectionTakesTheQueuedAnswerWithinTheMask) {
  struct Case {
    const char* what;
    std::optional<hlm::sim::SelectionAnswer> queued;
    bool mask;
    int response;
    std::vector<tag_t> objects;
  };
  const Case kCases[] = {
      {"nothing queued", std::nullopt, true, UF_UI_CANCEL, {}},
      {"cancelled", hlm::sim::SelectionAnswer{UF_UI_CANCEL, {design}}, true, UF_UI_CANCEL, {}},
      {"back", hlm::sim::SelectionAnswer{UF_UI_BACK, {design}}, true, UF_UI_BACK, {}},
      {"two solids",
       hlm::sim::SelectionAnswer{UF_UI_OK, {stock, design}},
       true,
       UF_UI_OK,
       {stock, design}},
      {"the mask keeps solids only",
       hlm::sim::SelectionAnswer{UF_UI_OK, {frame, design}},
       true,
       UF_UI_OK,
       {design}},
      {"without a mask anything",
       hlm::sim::SelectionAnswer{UF_UI_OK, {frame}},
       false,
       UF_UI_OK,
       {frame}},
      {"objects that do not exist",
       hlm::sim::SelectionAnswer{UF_UI_OK, {9999}},
       false,
       UF_UI_OK,
       {}},
  };
  for (const auto& c : kCases) {
    session().selection_answers.clear();
    if (c.queued) session().selection_answers.push_back(*c.queued);
    // Highlights are cleared so each case starts with nothing highlighted and only its picks come
    // back highlighted.
    for (tag_t t : {design, stock, frame}) hlm::sim::host_state().highlights.erase(t);
    Init state{.mask = c.mask};
    int response = 0, count = -1;
    // The pointer starts as a non-null dummy, so the test sees the call reset it to nullptr when
    // nothing is picked.
    tag_t* objects = reinterpret_cast<tag_t*>(1);
    EXPECT_EQ(UF_UI_select_with_class_dialog("Select Part", "Select Part",
                                             UF_UI_SEL_SCOPE_WORK_PART_AND_OCC, init, &state,
                                             &response, &count, &objects),
              0)
        << c.what;
    EXPECT_EQ(state.calls, 1) << c.what;
    if (c.mask) {
      EXPECT_EQ(state.mask_status, 0) << c.what;
    }
    EXPECT_EQ(response, c.response) << c.what;
    ASSERT_EQ(count, static_cast<int>(c.objects.size())) << c.what;
    EXPECT_EQ(std::vector<tag_t>(objects, objects + count), c.objects) << c.what;
    if (count == 0) {
      EXPECT_EQ(objects, nullptr) << c.what;
    }
    for (tag_t t : {design, stock, frame}) {
      const bool picked = std::find(c.objects.begin(), c.objects.end(), t) != c.objects.end();
      // Each returned object is highlighted and every other object is not.
      EXPECT_EQ(hlm::sim::highlight_state(t), picked ? 1 : 0) << c.what << " tag " << t;
    }
    UF_free(objects);
    // Each dialog consumes the one queued answer.
    EXPECT_TRUE(session().selection_answers.empty()) << c.what;
  }
}

TEST_F(SelectionTest, MasksNeedTheOpenSelection) {
  UF_UI_mask_t solids{UF_solid_type, 0, 0};
  int not_a_selection = 0;
  // A pointer that is not an open dialog's selection, or null, gives kStaleSelection.
  EXPECT_EQ(
      UF_UI_set_sel_mask(&not_a_selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids),
      hlm::sim::kStaleSelection);
  EXPECT_EQ(UF_UI_set_sel_mask(nullptr, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids),
            hlm::sim::kStaleSelection);
  int response = 0, count = 0;
  tag_t* objects = nullptr;
  // A null count pointer makes the call fail.
  EXPECT_NE(
      UF_UI_select_with_class_dialog("m", "t", 0, nullptr, nullptr, &response, nullptr, &objects),
      0);
  EXPECT_EQ(
      UF_UI_select_with_class_dialog("m", "t", 0, nullptr, nullptr, &response, &count, &objects),
      0);
  // With nothing queued and no initialiser, the dialog answers cancel.
  EXPECT_EQ(response, UF_UI_CANCEL);
}

TEST_F(SelectionTest, NavigatorSelectionComesInSelectionOrder) {
  int count = -1;
  tag_t* objects = reinterpret_cast<tag_t*>(1);
  // Before any node is selected, the count is 0 and the array is nullptr.
  hlm::sim::init_cam();
  EXPECT_EQ(UF_UI_ONT_ask_selected_nodes(&count, &objects), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(objects, nullptr);

  const tag_t program = hlm::sim::add_program_group(session().cam.program_root, "PROGRAM");
  const tag_t drill = hlm::sim::add_operation(program, "DRILL", NULL_TAG, NULL_TAG);
  const tag_t face = hlm::sim::add_operation(program, "FACE", NULL_TAG, NULL_TAG);
  // The nodes come back in the order set here, not in the program tree's order.
  session().cam.navigator_selection = {face, drill, program};
  ASSERT_EQ(UF_UI_ONT_ask_selected_nodes(&count, &objects), 0);
  EXPECT_THAT(std::vector<tag_t>(objects, objects + count), ElementsAre(face, drill, program));
  UF_free(objects);
}

}  // namespace
}  // namespace hlm_host_test
