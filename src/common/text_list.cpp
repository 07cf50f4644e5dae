// Text lists: lists of owned strings, optionally unique regardless of case.
#include "str.h"

#include <memory>
#include <new>

namespace {

text_element* as_text(dl_element* e) { return static_cast<text_element*>(e); }
const text_element* as_text(const dl_element* e) { return static_cast<const text_element*>(e); }

}  // namespace

int add_text_element(dl_head* list, std::string_view text, int unique) {
  if (!list) return 0;
  if (unique) {
    for (const dl_element* e = first_element(list); e; e = next_element(e)) {
      if (anystrmatch(as_text(e)->text, text)) return 0;
    }
  }
  // Out of memory the text is simply not listed; the plug-in carries on.
  try {
    auto element = std::make_unique<text_element>();
    element->text = std::string(text);
    insert_tail(list, element.release());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void free_text_list(dl_head* list) {
  while (dl_element* e = remove_head(list)) delete as_text(e);
}

std::string concat_text_list(const dl_head* list) {
  std::string all;
  for (const dl_element* e = first_element(list); e; e = next_element(e)) all += as_text(e)->text;
  return all;
}
