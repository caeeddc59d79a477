#pragma once
// The names of the files that the programs read and write: a name typed as
// on DOS finds the file whose name matches it ignoring case.

#include <string>
#include <string_view>

namespace platform {

// The name under which `name` can be opened: `name` itself when such a file
// exists, else the name whose every folder and file matches one of `name`
// ignoring case (a DOS user typing SUB\DIPOLE.OUT still finds Sub/dipole.out).
// A part that exists as written is taken as it is; otherwise it must match
// exactly one folder (for the file, one regular file) of the folder before
// it. Failing that, `name`.
std::string resolveFileName(const std::string& name);

// The file name of a command tail: everything after its leading blanks. The
// case is kept, as Linux names are case-sensitive; resolveFileName still
// finds DIPOLE.OUT as dipole.out when only that one matches.
std::string fileNameFrom(std::string_view commandTail);

}  // namespace platform
