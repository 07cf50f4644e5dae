/*
 * Tests the intrusive doubly linked list from dllist.h, whose elements are records deriving from
 * dl_element, chained between a dl_head's first and last links. An empty head and both ends of a
 * chain point at the marker returned by list_end(head) rather than at null, while an element in no
 * list has both links null. After each operation, list_is walks the raw links forwards and
 * backwards, so every operation is checked for a consistent chain, correct head links and a
 * matching element_count. ListTest supplies eight items with ids 1 to 8 and two heads that are
 * reset before every test.
 */
#include "dllist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct item : dl_element {
  int id = 0;
};

// Casts down to item, so it must be given real items only and never the end marker.
int id_of(const dl_element* e) { return static_cast<const item*>(e)->id; }

// Walks the chain both ways through the raw links and checks every link
// against the expected order of ids, the head links and the end marker.
testing::AssertionResult list_is(const dl_head* head, const std::vector<int>& expected) {
  // The marker's own links must stay null; only the elements and the head point at it.
  const dl_element* end = list_end(head);
  if (end->next || end->prev) return testing::AssertionFailure() << "end marker has links";
  std::vector<int> forward;
  const dl_element* prev = end;
  // The forward walk starts from the marker and checks each back link against the element just
  // left. It stops on a null link, or once the chain is longer than expected, so a broken chain
  // cannot loop for ever.
  for (const dl_element* e = head->first; e != end; e = e->next) {
    if (!e) return testing::AssertionFailure() << "null next link after " << forward.size();
    if (e->prev != prev) return testing::AssertionFailure() << "bad prev at id " << id_of(e);
    forward.push_back(id_of(e));
    if (forward.size() > expected.size()) return testing::AssertionFailure() << "too long";
    prev = e;
  }
  // The final element reached must be the one the head names as last.
  if (head->last != prev) return testing::AssertionFailure() << "last is not the final element";
  std::vector<int> backward;
  for (const dl_element* e = head->last; e != end; e = e->prev) {
    if (!e) return testing::AssertionFailure() << "null prev link";
    backward.push_back(id_of(e));
    if (backward.size() > expected.size()) return testing::AssertionFailure() << "too long back";
  }
  // The backward walk is reversed so that both directions can be compared with the same expected
  // order.
  std::reverse(backward.begin(), backward.end());
  if (forward != expected || backward != expected) {
    auto show = [](const std::vector<int>& v) {
      std::string s;
      for (int i : v) s += std::to_string(i) + " ";
      return s;
    };
    return testing::AssertionFailure() << "forward [" << show(forward) << "] backward ["
                                       << show(backward) << "] expected [" << show(expected) << "]";
  }
  // element_count is checked last, against the length already proved by walking the chain.
  if (element_count(head) != static_cast<int>(expected.size())) {
    return testing::AssertionFailure() << "element_count " << element_count(head);
  }
  return testing::AssertionSuccess();
}

// Tells whether an element is out of any list, shown by both of its links being null.
bool unlinked(const dl_element* e) { return e->next == nullptr && e->prev == nullptr; }

// Eight records with ids 1..8 and two heads.
class ListTest : public testing::Test {
 protected:
  void SetUp() override {
    init_list_head(&a);
    init_list_head(&b);
    // Id k is stored at index k - 1, which is the mapping at() relies on.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].id = static_cast<int>(i) + 1;
  }
  // Maps an id from 1 to 8 to its item; ids outside that range are not checked.
  item* at(int id) { return &items[static_cast<std::size_t>(id - 1)]; }
  void fill(dl_head* head, std::initializer_list<int> ids) {
    for (int id : ids) insert_tail(head, at(id));
  }

  dl_head a, b;
  std::array<item, 8> items;
};

// An empty head points both ways at its own end marker, and lookups and removals on it return null
// rather than the marker. create_list_head gives an empty head on the heap, which is released here
// with delete.
TEST_F(ListTest, EmptyHeadHasNoElements) {
  EXPECT_EQ(a.first, list_end(&a));
  EXPECT_EQ(a.last, list_end(&a));
  EXPECT_EQ(element_count(&a), 0);
  EXPECT_EQ(first_element(&a), nullptr);
  EXPECT_EQ(last_element(&a), nullptr);
  EXPECT_EQ(remove_head(&a), nullptr);
  EXPECT_EQ(remove_tail(&a), nullptr);
  EXPECT_EQ(nth_element(&a, 1), nullptr);
  EXPECT_EQ(nth_incr_element(&a, -1), nullptr);
  EXPECT_TRUE(list_is(&a, {}));

  dl_head* heap = create_list_head();
  ASSERT_NE(heap, nullptr);
  EXPECT_TRUE(list_is(heap, {}));
  delete heap;
}

// Each call with a null head, element or function, or with an anchor that is in no list, must
// leave list a as 1 2 and item 3 unlinked.
TEST_F(ListTest, NullArgumentsDoNothing) {
  fill(&a, {1, 2});
  init_list_head(nullptr);
  insert_tail(nullptr, at(3));
  insert_tail(&a, nullptr);
  insert_head(nullptr, at(3));
  insert_after(nullptr, at(3));
  insert_after(at(1), nullptr);
  insert_before(at(4), at(3));  // the anchor is in no list
  insert_pos(nullptr, at(3), 1);
  EXPECT_EQ(remove_head(nullptr), nullptr);
  EXPECT_EQ(remove_tail(nullptr), nullptr);
  EXPECT_EQ(remove_element(nullptr), nullptr);
  EXPECT_EQ(element_count(nullptr), 0);
  EXPECT_EQ(nth_element(nullptr, 1), nullptr);
  EXPECT_EQ(element_pos(nullptr, at(1)), 0);
  EXPECT_EQ(first_element(nullptr), nullptr);
  EXPECT_EQ(next_element(nullptr), nullptr);
  EXPECT_EQ(next_element_w(&a, nullptr), nullptr);
  join_lists(nullptr, &a);
  join_lists(&a, nullptr);
  rotate_list(nullptr, at(1));
  reverse_list(nullptr);
  sort_list(nullptr, nullptr);
  sort_list(&a, nullptr);
  split_list(&a, nullptr, &b);
  free_list(nullptr, nullptr);
  EXPECT_TRUE(list_is(&a, {1, 2}));
  EXPECT_TRUE(unlinked(at(3)));
}

// A removed element comes back with both links cleared. Emptying the list puts both head links
// back on the marker.
TEST_F(ListTest, RemovingKeepsTheRestLinked) {
  fill(&a, {1, 2, 3});
  EXPECT_EQ(remove_element(at(2)), at(2));
  EXPECT_TRUE(unlinked(at(2)));
  EXPECT_TRUE(list_is(&a, {1, 3}));

  // Removing an element twice returns it and touches no list.
  EXPECT_EQ(remove_element(at(2)), at(2));
  EXPECT_TRUE(list_is(&a, {1, 3}));

  EXPECT_EQ(remove_element(at(1)), at(1));
  EXPECT_TRUE(list_is(&a, {3}));
  EXPECT_EQ(remove_element(at(3)), at(3));
  EXPECT_TRUE(list_is(&a, {}));
  EXPECT_EQ(a.first, list_end(&a));
  EXPECT_EQ(a.last, list_end(&a));

  fill(&a, {4, 5, 6});
  EXPECT_EQ(remove_head(&a), at(4));
  EXPECT_TRUE(unlinked(at(4)));
  EXPECT_TRUE(list_is(&a, {5, 6}));
  EXPECT_EQ(remove_tail(&a), at(6));
  EXPECT_TRUE(unlinked(at(6)));
  EXPECT_TRUE(list_is(&a, {5}));
  EXPECT_EQ(remove_tail(&a), at(5));
  EXPECT_TRUE(list_is(&a, {}));
}

// Inserting next to an end element moves the head's first or last link along with it.
TEST_F(ListTest, InsertingAtEveryPlace) {
  insert_head(&a, at(2));
  EXPECT_TRUE(list_is(&a, {2}));
  insert_head(&a, at(1));
  EXPECT_TRUE(list_is(&a, {1, 2}));
  insert_after(at(2), at(4));  // after the last: becomes the last
  EXPECT_TRUE(list_is(&a, {1, 2, 4}));
  insert_after(at(2), at(3));
  EXPECT_TRUE(list_is(&a, {1, 2, 3, 4}));
  insert_before(at(1), at(5));  // before the first: becomes the first
  EXPECT_TRUE(list_is(&a, {5, 1, 2, 3, 4}));
  insert_before(at(3), at(6));
  EXPECT_TRUE(list_is(&a, {5, 1, 2, 6, 3, 4}));
}

// Position n places the new element n-th, counting from 1, so n = 2 gives 1 8 2 3. A position past
// the end, or 0, appends the element.
TEST_F(ListTest, InsertAtPosition) {
  struct row {
    int n;
    std::vector<int> expected;
  };
  const row rows[] = {
      {1, {8, 1, 2, 3}}, {2, {1, 8, 2, 3}}, {3, {1, 2, 8, 3}},
      {4, {1, 2, 3, 8}}, {9, {1, 2, 3, 8}}, {0, {1, 2, 3, 8}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    init_list_head(&a);
    // The items still carry links from the previous round, so they are cleared to start each round
    // from unlinked items, as in a fresh fixture.
    for (auto& i : items) i.next = i.prev = nullptr;
    fill(&a, {1, 2, 3});
    insert_pos(&a, at(8), r.n);
    EXPECT_TRUE(list_is(&a, r.expected));
  }
}

// nth_element counts from 1 only. nth_incr_element also counts back from the end for negative n,
// with -1 being the last: among five items, -2 gives 4 and -6 gives none. element_pos gives the
// 1-based position, or 0 for an element not in the list or for the marker.
TEST_F(ListTest, PositionsAndLookups) {
  for (int n = 1; n <= 5; ++n) {
    insert_tail(&a, at(n));
    EXPECT_EQ(element_count(&a), n);
  }
  struct row {
    int n;
    int nth;       // id from nth_element, 0 for none
    int nth_incr;  // id from nth_incr_element, 0 for none
  };
  const row rows[] = {{1, 1, 1},  {3, 3, 3},  {5, 5, 5},  {6, 0, 0}, {0, 0, 0},
                      {-1, 0, 5}, {-2, 0, 4}, {-5, 0, 1}, {-6, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    const dl_element* nth = nth_element(&a, r.n);
    const dl_element* incr = nth_incr_element(&a, r.n);
    EXPECT_EQ(nth ? id_of(nth) : 0, r.nth);
    EXPECT_EQ(incr ? id_of(incr) : 0, r.nth_incr);
  }
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(element_pos(&a, at(id)), id);
  EXPECT_EQ(element_pos(&a, at(6)), 0);
  EXPECT_EQ(element_pos(&a, list_end(&a)), 0);
}

// Plain stepping returns null past either end. The _w forms wrap from last to first and back, and
// a lone element wraps to itself.
TEST_F(ListTest, IterationAndWrappingSteps) {
  fill(&a, {1, 2, 3});
  std::vector<int> seen;
  for (dl_element* e = first_element(&a); e; e = next_element(e)) seen.push_back(id_of(e));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  seen.clear();
  for (dl_element* e = last_element(&a); e; e = prev_element(e)) seen.push_back(id_of(e));
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));

  EXPECT_EQ(next_element_w(&a, at(1)), at(2));
  EXPECT_EQ(next_element_w(&a, at(3)), at(1));
  EXPECT_EQ(prev_element_w(&a, at(2)), at(1));
  EXPECT_EQ(prev_element_w(&a, at(1)), at(3));

  fill(&b, {4});
  EXPECT_EQ(next_element_w(&b, at(4)), at(4));
  EXPECT_EQ(prev_element_w(&b, at(4)), at(4));
}

// Joining appends the source's chain to the target and leaves the source as an empty head.
TEST_F(ListTest, JoinMovesEverythingAndEmptiesTheSource) {
  fill(&a, {1, 2});
  fill(&b, {3, 4, 5});
  join_lists(&a, &b);
  EXPECT_TRUE(list_is(&a, {1, 2, 3, 4, 5}));
  EXPECT_TRUE(list_is(&b, {}));

  join_lists(&a, &b);  // an empty source changes nothing
  EXPECT_TRUE(list_is(&a, {1, 2, 3, 4, 5}));

  join_lists(&b, &a);  // into an empty list
  EXPECT_TRUE(list_is(&b, {1, 2, 3, 4, 5}));
  EXPECT_TRUE(list_is(&a, {}));

  join_lists(&b, &b);  // onto itself: nothing
  EXPECT_TRUE(list_is(&b, {1, 2, 3, 4, 5}));
}

// Rotating makes the given element first and keeps the cyclic order: making 3 first in 1 2 3 4
// gives 3 4 1 2. Choosing the current first changes nothing.
TEST_F(ListTest, RotateKeepsTheCyclicOrder) {
  struct row {
    int new_first;
    std::vector<int> expected;
  };
  const row rows[] = {{1, {1, 2, 3, 4}}, {2, {2, 3, 4, 1}}, {3, {3, 4, 1, 2}}, {4, {4, 1, 2, 3}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.new_first);
    init_list_head(&a);
    fill(&a, {1, 2, 3, 4});
    rotate_list(&a, at(r.new_first));
    EXPECT_TRUE(list_is(&a, r.expected));
  }
}

// Lengths 0 to 5 cover the empty list, a single element, and both odd and even counts. The
// expected order is built by putting each id at the front.
TEST_F(ListTest, ReverseOfEveryLength) {
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    init_list_head(&a);
    std::vector<int> expected;
    for (int id = 1; id <= n; ++id) {
      insert_tail(&a, at(id));
      expected.insert(expected.begin(), id);
    }
    reverse_list(&a);
    EXPECT_TRUE(list_is(&a, expected));
  }
}

// Orders items by a key kept apart from the id, so equal keys occur.
std::array<int, 9> g_keys;
// The keys are indexed by id from 1 to 8, with index 0 unused. Keys stay within 0 to 8, so the
// difference cannot overflow.
int by_key(const dl_element* x, const dl_element* y) {
  return g_keys[static_cast<std::size_t>(id_of(x))] - g_keys[static_cast<std::size_t>(id_of(y))];
}

// The key sets are fixed shapes (empty, single, sorted, reversed, alternating and all equal) plus
// forty random sets over 0 to 5 with many ties, and the ids are shuffled before insertion. The
// result must be ordered by key, form a consistent chain, and hold each id exactly once. The order
// among equal keys is not checked.
TEST_F(ListTest, SortOrdersByTheComparison) {
  std::mt19937 random(20240611);
  std::vector<std::vector<int>> keys_per_case = {
      {},
      {5},
      {1, 2, 3, 4, 5, 6, 7, 8},
      {8, 7, 6, 5, 4, 3, 2, 1},
      {3, 1, 3, 1, 3, 1, 3, 1},
      {4, 4, 4, 4, 4, 4, 4, 4},
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<int> keys(8);
    for (auto& k : keys) k = static_cast<int>(random() % 6);
    keys_per_case.push_back(keys);
  }
  for (const auto& keys : keys_per_case) {
    init_list_head(&a);
    std::vector<int> ids;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int id = static_cast<int>(i) + 1;
      g_keys[static_cast<std::size_t>(id)] = keys[i];
      ids.push_back(id);
    }
    std::shuffle(ids.begin(), ids.end(), random);
    for (int id : ids) insert_tail(&a, at(id));
    sort_list(&a, by_key);

    std::vector<int> sorted_keys;
    std::vector<int> seen_ids;
    for (dl_element* e = first_element(&a); e; e = next_element(e)) {
      sorted_keys.push_back(g_keys[static_cast<std::size_t>(id_of(e))]);
      seen_ids.push_back(id_of(e));
    }
    EXPECT_TRUE(std::is_sorted(sorted_keys.begin(), sorted_keys.end()));
    EXPECT_TRUE(list_is(&a, seen_ids));
    std::sort(seen_ids.begin(), seen_ids.end());
    std::vector<int> all(keys.size());
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(seen_ids, all);
  }
}

int by_id(const dl_element* x, const dl_element* y) { return id_of(x) - id_of(y); }

// Only positions 3 to 6, counted from 1, are sorted, so 7 3 1 2 becomes 1 2 3 7, while 8 6 and 5 4
// stay where they were.
TEST_F(ListTest, QuicksortSortsOnlyTheGivenPositions) {
  fill(&a, {8, 6, 7, 3, 1, 2, 5, 4});
  quicksort_list(&a, 3, 6, by_id);
  EXPECT_TRUE(list_is(&a, {8, 6, 1, 2, 3, 7, 5, 4}));
}

// The run from the first element to the last, inclusive, is moved after the anchor: moving 2 to 3
// after 5 in 1 2 3 4 5 6 gives 1 4 5 2 3 6. Using list_end as the anchor puts the run at the
// front, and an anchor in another list moves the run across lists.
TEST_F(ListTest, SegmentMovesWithinAndAcrossLists) {
  fill(&a, {1, 2, 3, 4, 5, 6});
  move_segment_after_element(at(2), at(3), at(5));  // forwards
  EXPECT_TRUE(list_is(&a, {1, 4, 5, 2, 3, 6}));
  move_segment_after_element(at(3), at(6), at(1));  // backwards, to the tail's run
  EXPECT_TRUE(list_is(&a, {1, 3, 6, 4, 5, 2}));
  move_segment_after_element(at(4), at(2), list_end(&a));  // to the front
  EXPECT_TRUE(list_is(&a, {4, 5, 2, 1, 3, 6}));
  move_segment_after_element(at(1), at(1), at(2));  // already there
  EXPECT_TRUE(list_is(&a, {4, 5, 2, 1, 3, 6}));

  fill(&b, {7});
  move_segment_after_element(at(5), at(1), at(7));  // into another list
  EXPECT_TRUE(list_is(&a, {4, 3, 6}));
  EXPECT_TRUE(list_is(&b, {7, 5, 2, 1}));
}

// Moves a run to the tail of a list, which may be its own list or another, empty or not. Moving
// the whole list leaves the source head empty.
TEST_F(ListTest, SegmentMovesToATail) {
  fill(&a, {1, 2, 3, 4, 5});
  move_segment_to_list_tail(at(2), at(3), &a);
  EXPECT_TRUE(list_is(&a, {1, 4, 5, 2, 3}));
  move_segment_to_list_tail(at(2), at(3), &a);  // already the tail
  EXPECT_TRUE(list_is(&a, {1, 4, 5, 2, 3}));
  move_segment_to_list_tail(at(1), at(4), &b);  // into an empty list
  EXPECT_TRUE(list_is(&a, {5, 2, 3}));
  EXPECT_TRUE(list_is(&b, {1, 4}));
  move_segment_to_list_tail(at(5), at(3), &b);  // the whole list
  EXPECT_TRUE(list_is(&a, {}));
  EXPECT_TRUE(list_is(&b, {1, 4, 5, 2, 3}));
}

// Moves the given element and everything after it to the tail of the other list, after what that
// list already holds: splitting 1 2 5 at 1 adds all three after 3 4.
TEST_F(ListTest, SplitMovesTheRestOfTheList) {
  fill(&a, {1, 2, 3, 4});
  split_list(&a, at(3), &b);
  EXPECT_TRUE(list_is(&a, {1, 2}));
  EXPECT_TRUE(list_is(&b, {3, 4}));
  fill(&a, {5});
  split_list(&a, at(1), &b);  // from the first: everything, appended
  EXPECT_TRUE(list_is(&a, {}));
  EXPECT_TRUE(list_is(&b, {3, 4, 1, 2, 5}));
}

std::vector<int> g_released;
// Records the order of release and checks that free_list has unlinked each element before handing
// it over.
void record_release(dl_element* e) {
  g_released.push_back(id_of(e));
  EXPECT_TRUE(unlinked(e));
}

// Elements are released in list order, 3 1 2 here rather than by id, and the head is left empty.
TEST_F(ListTest, FreeHandsEveryElementToTheRelease) {
  g_released.clear();
  fill(&a, {3, 1, 2});
  free_list(&a, record_release);
  EXPECT_EQ(g_released, (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(list_is(&a, {}));
}

}  // namespace
