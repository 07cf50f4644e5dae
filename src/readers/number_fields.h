// Numbers and word lists as the writers print them. Only the forms printf
// gives are numbers: an optional minus, digits, optionally a point and more
// digits, or nan and inf; no plus sign, exponent, hexadecimal or blank.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "readers/vec3.h"

namespace hlm::readers {

// The number `text` holds, nullopt when it is not one of the printed forms
// or lies beyond the range of a double.
std::optional<double> parse_decimal(std::string_view text);
// An integer: an optional minus and digits, within the range of an int.
std::optional<int> parse_integer(std::string_view text);

// `text` without blanks and tabs at either end.
std::string_view trim_blanks(std::string_view text);
// The words of `text`, separated by runs of blanks and tabs.
std::vector<std::string_view> split_words(std::string_view text);
// The comma-separated items of "(a,b,c)", each without blanks around it;
// nullopt when `text` is not one parenthesised list.
std::optional<std::vector<std::string_view>> tuple_items(std::string_view text);
// Every item as a number; nullopt when one is not a number.
std::optional<std::vector<double>> parse_decimals(const std::vector<std::string_view>& items);
// Exactly three numbers separated by blanks ("1 2.5 -3").
std::optional<Vec3> parse_vec3_words(std::string_view text);

}  // namespace hlm::readers
