// Paths: "\" written in data and designs becomes "/", relative paths hang off the program's own folder
// (the working directory is never changed), and a file is found by its exact name first, then by a
// case-insensitive match of each part, since the data tree was written for a case-insensitive system.
// A folder the system gives (the program's, a variable's) is its bytes: it is never decoded, and only
// the name a data file gives has its slashes turned, joined to the folder at the last moment.
#pragma once

#include <string>
#include <string_view>

// Replaces every "\" with "/": for names the data gives, never for a folder the system gives.
std::string NormalizeSlashes(std::string_view path);
// a + "/" + b, without doubling a slash; b absolute gives b.
std::string JoinPath(std::string_view a, std::string_view b);
// The folder holding the running program (no trailing slash), as the system's bytes.
const std::string& ProgramFolder();
// For tests and tools: pretend the program lives in `folder` ("" restores the real one).
void SetProgramFolder(std::string_view folder);
// The existing path that matches `path` (exact case first, then each part ignoring ASCII case), or
// `path` itself when nothing matches.
std::string ResolvePath(std::string_view path);
// A path from the data or the design (UTF-8, "\" or "/"), made absolute against the program's folder
// and resolved. Only `relative` has its slashes turned; the program's folder is taken as it is.
std::string ProgramPath(std::string_view relative);
std::string ProgramPath(std::u16string_view relative);
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
