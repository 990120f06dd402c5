#include "decimal_separator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <gnu/libc-version.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tpm {
namespace {

// Compiles two locales into a folder of the build tree (LOCPATH), so the
// test does not depend on which locales the machine has generated. They are
// compiled once per build tree and C library: the first test process to need
// them compiles them into a folder of its own and renames it into place, so
// that processes running at the same time see the folder whole or not at all.
class DecimalSeparatorFromLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::filesystem::path(TPM_TEST_LOCALES_DIR) / gnu_get_libc_version();
    if (std::filesystem::exists(folder_)) return;
    const std::filesystem::path own = folder_.string() + ".being-made-" + std::to_string(::getpid());
    std::filesystem::create_directories(own);
    for (const char* name : {"cs_CZ", "ps_AF"}) {
      const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 '" +
                                  (own / (std::string(name) + ".UTF-8")).string() +
                                  "' >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::error_code taken;  // another process renamed its folder into place first
    std::filesystem::rename(own, folder_, taken);
    if (taken) std::filesystem::remove_all(own);
  }

  void SetUp() override {
    for (const char* variable : {"LOCPATH", "LC_ALL", "LC_NUMERIC", "LANG"}) {
      const char* value = std::getenv(variable);
      saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(variable);
    }
    ::setenv("LOCPATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) {
      if (value) ::setenv(variable.c_str(), value->c_str(), 1);
      else ::unsetenv(variable.c_str());
    }
  }

  static inline std::filesystem::path folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DecimalSeparatorFromLocale, FollowsLcAllThenLcNumericThenLang) {
  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char32_t separator;
  };
  const Case cases[] = {
      {nullptr,       nullptr,       nullptr,       U'.'},
      {nullptr,       nullptr,       "cs_CZ.UTF-8", U','},
      {nullptr,       "cs_CZ.UTF-8", "C.UTF-8",     U','},
      {"C.UTF-8",     "cs_CZ.UTF-8", "cs_CZ.UTF-8", U'.'},
      {"",            "cs_CZ.UTF-8", nullptr,       U','},     // an empty value does not count
      {nullptr,       nullptr,       "ps_AF.UTF-8", U'\u066B'},  // beyond ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcNumeric ? c.lcNumeric : "-") +
                 " " + (c.lang ? c.lang : "-"));
    auto set = [](const char* variable, const char* value) {
      if (value) ::setenv(variable, value, 1);
      else ::unsetenv(variable);
    };
    set("LC_ALL", c.lcAll);
    set("LC_NUMERIC", c.lcNumeric);
    set("LANG", c.lang);
    EXPECT_EQ(ReadDecimalSeparator(), c.separator);
  }
}

TEST_F(DecimalSeparatorFromLocale, UnloadableLocaleGivesPoint) {
  ::unsetenv("LOCPATH");  // the system's own locales, which lack this one
  ::setenv("LANG", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(ReadDecimalSeparator(), U'.');
  EXPECT_EQ(LocaleDecimalSeparator(), std::nullopt);  // which the callers tell the user
  EXPECT_STREQ(NumericLocaleName(), "xx_NOWHERE.UTF-8");
}

TEST_F(DecimalSeparatorFromLocale, RefreshReadsTheSettingAgain) {
  const char32_t previous = DecimalSeparator;
  ::setenv("LANG", "cs_CZ.UTF-8", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator, U',');
  ::setenv("LANG", "C.UTF-8", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator, U'.');
  DecimalSeparator = previous;
}

}  // namespace
}  // namespace tpm
