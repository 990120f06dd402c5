/*
 * Pins the messages of the three arithmetic faults, the inheritance that handlers for the base
 * classes depend on, and the closing period that ErrorReportText adds.
 */
#include "exceptions.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace tpm {
namespace {

TEST(Exceptions, MathFaultsCarryTheirMessagesInTheirClassTree) {
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  // These relations are checked at compile time, so a changed base class stops the build instead
  // of failing a run.
  static_assert(std::is_base_of_v<EMathError, EOverflow>);
  static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
  static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
  static_assert(std::is_base_of_v<EExternal, EMathError>);
  static_assert(std::is_base_of_v<Exception, EExternal>);
  static_assert(std::is_base_of_v<Exception, EConvertError>);
  // A handler for EExternal must not catch a failed conversion, which only a handler for
  // EConvertError or Exception receives.
  static_assert(!std::is_base_of_v<EExternal, EConvertError>);
}

TEST(ErrorReportText, AppendsOnePeriodAfterCharactersBeyondIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  // The last row ends in byte 0xBE, which is negative where char is signed, so it needs the
  // comparison to be made on unsigned bytes.
  const Case cases[] = {
      {"Floating point overflow",                   "Floating point overflow."},
      {"'12.5' is not a valid floating point value", "'12.5' is not a valid floating point value."},
      {"",                                          ""},
      {"Done.",                                     "Done."},       // "." itself: nothing added
      {"Really!",                                   "Really!"},     // "!" comes before "."
      {"1 - 2 -",                                   "1 - 2 -"},     // "-" comes before "."
      {"x/",                                        "x/."},         // "/" comes after "."
      {"Hotovo ž",                                  "Hotovo ž."},   // beyond ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorReportText(c.message), c.shown);
  }
}

}  // namespace
}  // namespace tpm
