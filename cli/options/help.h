#pragma once

#include <string>
#include <string_view>

namespace tpm::cli {

// tpm-calc --help: how to call it, what it reads and writes, and one entry
// per option of the option table. The names of the inputs, the indicators,
// the outcomes and the label columns come from where the program defines
// them.
std::string HelpText();

// The manual page's list of options, in roff: for each option of the table a
// tagged paragraph with its names and its manual text.
//   ".TP\n\\fB\\-s\\fR, \\fB\\-\\-separator\\fR \\fIC\\fR\nThe decimal separator, ..."
std::string ManualOptions();

// The manual page's synopsis, in roff: the usage lines of --help.
std::string ManualSynopsis();

// The manual page's exit statuses, in roff: a tagged paragraph for each,
// with what --help says of it.
//   ".TP\n.B 0\nThe input was read to its end, ..."
std::string ManualExitStatus();

// The manual's list of the column names a class list is read by.
std::string ManualClassColumns();

// The manual page from its template: the lines "@SYNOPSIS@", "@OPTIONS@",
// "@KINDS@", "@EXIT@" and "@CLASS_COLUMNS@" replaced by ManualSynopsis(),
// ManualOptions(), the kinds of machine as a table, ManualExitStatus() and
// ManualClassColumns(), everything else as it
// stands.
std::string ManualPage(std::string_view pageTemplate);

// The option table for the teacher's web page, as JSON: each option by its
// long name, with its value's name, its named choices and a whole number's
// largest value (as text, for it may exceed what JavaScript counts exactly).
//   {"header":{"value":"H","choices":["auto","yes","no"]},...,
//    "refused":{"value":"K","most":"4"},...}
std::string OptionTableJson();

}  // namespace tpm::cli
