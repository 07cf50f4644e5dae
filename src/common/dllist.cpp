// The intrusive doubly linked list. The head's `end` record stands in for the
// head wherever a link leads off either end of the chain, so every link of a
// listed element is non-null and the end marker is the only record reached
// through a link whose own links are null.
#include "dllist.h"

#include <new>
#include <type_traits>
#include <utility>

static_assert(std::is_standard_layout_v<dl_head>,
              "the end marker must be interconvertible with its head");

namespace {

// A listed record whose links are null is the end marker of its head.
bool is_end(const dl_element* e) { return e->next == nullptr; }

dl_head* head_of(dl_element* end) { return reinterpret_cast<dl_head*>(end); }

bool is_listed(const dl_element* e) {
  return e != nullptr && e->next != nullptr && e->prev != nullptr;
}

bool is_empty(const dl_head* head) { return head->first == nullptr || is_end(head->first); }

// The forward link out of `p`, which may be the end marker (then the head's first).
dl_element* after_of(dl_element* p) { return is_end(p) ? head_of(p)->first : p->next; }

// Points the forward link out of `p` at `x`; the end marker keeps its null
// links and moves its head's `first` instead.
void set_next(dl_element* p, dl_element* x) {
  if (is_end(p)) {
    head_of(p)->first = x;
  } else {
    p->next = x;
  }
}

void set_prev(dl_element* n, dl_element* x) {
  if (is_end(n)) {
    head_of(n)->last = x;
  } else {
    n->prev = x;
  }
}

// Links the run from..to (already unlinked) between `p` and what follows it.
void link_run_after(dl_element* p, dl_element* from, dl_element* to) {
  dl_element* n = after_of(p);
  set_next(p, from);
  from->prev = p;
  to->next = n;
  set_prev(n, to);
}

// Takes the run from..to out of its chain; the run keeps its inner links.
void unlink_run(dl_element* from, dl_element* to) {
  set_next(from->prev, to->next);
  set_prev(to->next, from->prev);
}

// Exchanges the places of two listed elements (of one list or two).
void swap_elements(dl_element* a, dl_element* b) {
  if (a == b) return;
  if (b->next == a) std::swap(a, b);
  if (a->next == b) {
    dl_element* pa = a->prev;
    dl_element* nb = b->next;
    set_next(pa, b);
    b->prev = pa;
    b->next = a;
    a->prev = b;
    a->next = nb;
    set_prev(nb, a);
    return;
  }
  dl_element* pa = a->prev;
  dl_element* na = a->next;
  dl_element* pb = b->prev;
  dl_element* nb = b->next;
  set_next(pa, b);
  set_prev(na, b);
  set_next(pb, a);
  set_prev(nb, a);
  a->prev = pb;
  a->next = nb;
  b->prev = pa;
  b->next = na;
}

}  // namespace

void init_list_head(dl_head* head) {
  if (!head) return;
  head->end.next = nullptr;
  head->end.prev = nullptr;
  head->first = &head->end;
  head->last = &head->end;
}

dl_head* create_list_head() {
  auto* head = new (std::nothrow) dl_head;
  init_list_head(head);
  return head;
}

dl_element* first_element(const dl_head* head) {
  if (!head || !head->first || is_end(head->first)) return nullptr;
  return head->first;
}

dl_element* next_element(const dl_element* element) {
  if (!element || !element->next || is_end(element->next)) return nullptr;
  return element->next;
}

dl_element* last_element(const dl_head* head) {
  if (!head || !head->last || is_end(head->last)) return nullptr;
  return head->last;
}

dl_element* prev_element(const dl_element* element) {
  if (!element || !element->prev || is_end(element->prev)) return nullptr;
  return element->prev;
}

dl_element* next_element_w(const dl_head* head, const dl_element* element) {
  if (!element) return nullptr;
  dl_element* next = next_element(element);
  return next ? next : first_element(head);
}

dl_element* prev_element_w(const dl_head* head, const dl_element* element) {
  if (!element) return nullptr;
  dl_element* prev = prev_element(element);
  return prev ? prev : last_element(head);
}

void insert_tail(dl_head* head, dl_element* element) {
  if (!head || !element) return;
  link_run_after(head->last, element, element);
}

void insert_head(dl_head* head, dl_element* element) {
  if (!head || !element) return;
  link_run_after(&head->end, element, element);
}

void insert_after(dl_element* listed, dl_element* element) {
  if (!is_listed(listed) || !element) return;
  link_run_after(listed, element, element);
}

void insert_before(dl_element* listed, dl_element* element) {
  if (!is_listed(listed) || !element) return;
  link_run_after(listed->prev, element, element);
}

void insert_pos(dl_head* head, dl_element* element, int n) {
  if (!head || !element) return;
  dl_element* at = nth_element(head, n);
  if (at) {
    insert_before(at, element);
  } else {
    insert_tail(head, element);
  }
}

dl_element* remove_head(dl_head* head) {
  if (!head || !head->first || !head->last || is_end(head->first) || is_end(head->last)) {
    return nullptr;
  }
  dl_element* e = head->first;
  unlink_run(e, e);
  e->next = nullptr;
  e->prev = nullptr;
  return e;
}

dl_element* remove_tail(dl_head* head) {
  if (!head || !head->first || !head->last || is_end(head->first) || is_end(head->last)) {
    return nullptr;
  }
  dl_element* e = head->last;
  unlink_run(e, e);
  e->next = nullptr;
  e->prev = nullptr;
  return e;
}

dl_element* remove_element(dl_element* element) {
  if (!is_listed(element)) return element;
  unlink_run(element, element);
  element->next = nullptr;
  element->prev = nullptr;
  return element;
}

int element_count(const dl_head* head) {
  int count = 0;
  for (const dl_element* e = first_element(head); e; e = next_element(e)) ++count;
  return count;
}

dl_element* nth_element(const dl_head* head, int n) {
  if (n < 1) return nullptr;
  dl_element* e = first_element(head);
  for (int i = 1; e && i < n; ++i) e = next_element(e);
  return e;
}

dl_element* nth_incr_element(const dl_head* head, int n) {
  if (n >= 1) return nth_element(head, n);
  if (n == 0) return nullptr;
  dl_element* e = last_element(head);
  for (int i = -1; e && i > n; --i) e = prev_element(e);
  return e;
}

int element_pos(const dl_head* head, const dl_element* element) {
  if (!element) return 0;
  int pos = 1;
  for (const dl_element* e = first_element(head); e; e = next_element(e), ++pos) {
    if (e == element) return pos;
  }
  return 0;
}

void join_lists(dl_head* to, dl_head* from) {
  if (!to || !from || to == from || is_empty(from)) return;
  dl_element* first = from->first;
  dl_element* last = from->last;
  init_list_head(from);
  link_run_after(to->last, first, last);
}

void rotate_list(dl_head* head, dl_element* new_first) {
  if (!head || !is_listed(new_first) || is_empty(head) || new_first == head->first) return;
  // Cut before new_first and move the run new_first..last to the front.
  dl_element* last = head->last;
  unlink_run(new_first, last);
  link_run_after(&head->end, new_first, last);
}

void reverse_list(dl_head* head) {
  if (!head || is_empty(head)) return;
  for (dl_element* e = head->first; !is_end(e);) {
    dl_element* next = e->next;
    std::swap(e->next, e->prev);
    e = next;
  }
  std::swap(head->first, head->last);
}

namespace {

using compare_fn = int (*)(const dl_element*, const dl_element*);

// Partitions positions low..high around the middle element and returns the
// pivot's final position.
int partition(dl_head* head, int low, int high, compare_fn compare) {
  swap_elements(nth_element(head, low + (high - low) / 2), nth_element(head, high));
  dl_element* pivot = nth_element(head, high);
  dl_element* store = nth_element(head, low);
  int store_pos = low;
  for (dl_element* e = store; e != pivot;) {
    if (compare(e, pivot) < 0) {
      swap_elements(store, e);
      std::swap(store, e);
      store = store->next;
      ++store_pos;
    }
    e = e->next;
  }
  swap_elements(store, pivot);
  return store_pos;
}

}  // namespace

void quicksort_list(dl_head* head, int low, int high, compare_fn compare) {
  if (!head || !compare) return;
  if (low < 1) low = 1;
  const int count = element_count(head);
  if (high > count) high = count;
  // Recursing into the smaller side only keeps the depth logarithmic.
  while (low < high) {
    const int p = partition(head, low, high, compare);
    if (p - low < high - p) {
      quicksort_list(head, low, p - 1, compare);
      low = p + 1;
    } else {
      quicksort_list(head, p + 1, high, compare);
      high = p - 1;
    }
  }
}

void sort_list(dl_head* head, compare_fn compare) {
  quicksort_list(head, 1, element_count(head), compare);
}

void move_segment_after_element(dl_element* from, dl_element* to, dl_element* after) {
  if (!is_listed(from) || !is_listed(to) || !after) return;
  if (!is_end(after) && !is_listed(after)) return;
  unlink_run(from, to);
  link_run_after(after, from, to);
}

void move_segment_to_list_tail(dl_element* from, dl_element* to, dl_head* head) {
  if (!is_listed(from) || !is_listed(to) || !head) return;
  unlink_run(from, to);
  // Read the tail only now: the run may have been the tail of this list.
  link_run_after(head->last, from, to);
}

void split_list(dl_head* head, dl_element* from, dl_head* tail_list) {
  if (!head || !is_listed(from) || !tail_list || is_empty(head)) return;
  move_segment_to_list_tail(from, head->last, tail_list);
}

void free_list(dl_head* head, void (*release)(dl_element*)) {
  if (!head) return;
  while (dl_element* e = remove_head(head)) {
    if (release) release(e);
  }
}
