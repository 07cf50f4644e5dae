// Splitting paths into directory and file name, and joining them. "/" is the
// only separator written; "/" and "\" always separate when splitting.
#pragma once

#include <string>
#include <string_view>

inline constexpr char SEPARATOR = '/';

// which 1: the directory with its trailing separator ("" without one);
// any other value: the file name after the last separator.
std::string get_dirfile(std::string_view path, int which, char sep);
std::string getdir(std::string_view path, char sep);
std::string getfile(std::string_view path, char sep);
// The same on the environment expansion of the path.
std::string getdir_expanded(std::string_view path, char sep);
std::string getfile_expanded(std::string_view path, char sep);

// Every "/" and "\" becomes sep; nothing changes when sep is ']'.
void swap_dirchar(std::string& text, char sep);

// Directory and file, each without surrounding blanks, their separators made
// sep, joined with one sep between them; an empty directory gives the file.
std::string makepath(std::string_view dir, std::string_view file, char sep);
