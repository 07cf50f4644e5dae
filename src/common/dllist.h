// The intrusive doubly linked list every list of the plug-in is built from.
// Elements are caller-owned records that begin with the two links; the list
// never allocates or frees them (except free_list, which releases them with
// the caller's release function). The head doubles as the end marker: its
// `end` links are always null, and the first element's prev and the last
// element's next point at it.
#pragma once

#include <cstddef>

struct dl_element {
  dl_element* next = nullptr;
  dl_element* prev = nullptr;
};

struct dl_head {
  dl_element end;  // always null links; must stay the first member
  dl_element* first = nullptr;
  dl_element* last = nullptr;
};

// The end marker of a head, and the head of an end marker.
inline dl_element* list_end(dl_head* head) { return head ? &head->end : nullptr; }
inline const dl_element* list_end(const dl_head* head) { return head ? &head->end : nullptr; }

void init_list_head(dl_head* head);
dl_head* create_list_head();  // heap head, initialised; release with delete

// Iteration: null at the end (or for an empty or null list).
dl_element* first_element(const dl_head* head);
dl_element* next_element(const dl_element* element);
dl_element* last_element(const dl_head* head);
dl_element* prev_element(const dl_element* element);
// Steps that wrap from the last element to the first and back.
dl_element* next_element_w(const dl_head* head, const dl_element* element);
dl_element* prev_element_w(const dl_head* head, const dl_element* element);

void insert_tail(dl_head* head, dl_element* element);
void insert_head(dl_head* head, dl_element* element);
void insert_after(dl_element* listed, dl_element* element);
void insert_before(dl_element* listed, dl_element* element);
// Inserts before the element at 1-based position n, or appends.
void insert_pos(dl_head* head, dl_element* element, int n);

dl_element* remove_head(dl_head* head);
dl_element* remove_tail(dl_head* head);
dl_element* remove_element(dl_element* element);

int element_count(const dl_head* head);
dl_element* nth_element(const dl_head* head, int n);  // 1-based
// n >= 1 counts from the front, n <= -1 from the back.
dl_element* nth_incr_element(const dl_head* head, int n);
int element_pos(const dl_head* head, const dl_element* element);  // 1-based, 0 when not listed

void join_lists(dl_head* to, dl_head* from);  // moves all of `from` to the tail of `to`
void rotate_list(dl_head* head, dl_element* new_first);
void reverse_list(dl_head* head);
// Sorts with a comparison returning <0, 0, >0 (a quicksort on positions).
void sort_list(dl_head* head, int (*compare)(const dl_element*, const dl_element*));
void quicksort_list(dl_head* head, int low, int high,
                    int (*compare)(const dl_element*, const dl_element*));

// Segment moves: the run from `from` to `to` (inclusive, in list order).
void move_segment_after_element(dl_element* from, dl_element* to, dl_element* after);
void move_segment_to_list_tail(dl_element* from, dl_element* to, dl_head* head);
// Moves the elements from `from` to the end of its list into `tail_list`.
void split_list(dl_head* head, dl_element* from, dl_head* tail_list);

// Removes every element and hands it to `release` (which frees it).
void free_list(dl_head* head, void (*release)(dl_element*));
