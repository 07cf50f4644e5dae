// Message windows of the tool library step, titled with the error title.
#pragma once

#include <string>

// Shows `text` in a message window titled with the catalogue's error title.
void show_tool_error(const std::string& text, int position);
