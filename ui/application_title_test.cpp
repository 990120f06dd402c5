#include "application_title.h"

#include <gtest/gtest.h>

namespace tpm::ui {
namespace {

TEST(ApplicationTitleFromPath, KeepsTheNameBeforeTheFirstDotWithOnlyItsFirstLetterAsIs) {
  struct Case {
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"/usr/bin/tpm",             "tpm"},
      {"/opt/TPM/TPM.EXE",         "Tpm"},     // capitals and an extension
      {"/opt/tpm/Tpm.v1.bin",      "Tpm"},     // two full stops: the part before the first
      {"/home/a.b/tpmProgram",     "tpmprogram"},  // a dot in a folder name does not count
      {"/x/ŽIVOT.exe",             "Život"},   // letters beyond ASCII
      {"TPM",                      "Tpm"},     // no folder at all
      {"/x/.hidden",               ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
  }
}

}  // namespace
}  // namespace tpm::ui
