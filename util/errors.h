// The game's error kinds. Operations that cannot go on raise one of these; callers
// that fall back (the level selection) catch GameError or std::exception.
#pragma once

#include <stdexcept>
#include <string>

namespace Utils {

// Base of every error the game raises on purpose.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#define TESSARY_ERROR_KIND(Name, DefaultMessage)                           \
  class Name : public GameError {                                          \
   public:                                                                 \
    Name() : GameError(DefaultMessage) {}                                  \
    explicit Name(const std::string& message) : GameError(message) {}      \
  };

// An operation not valid in the current state (also: an unknown level name).
TESSARY_ERROR_KIND(InvalidOperationError, "operation is not valid")
// A required argument was empty; the message names the argument.
TESSARY_ERROR_KIND(ArgumentNullError, "value cannot be null")
// A value that had to be there was none (a missing member, a member that is not a list).
TESSARY_ERROR_KIND(NullReferenceError, "value is none")
// A value had the wrong kind (a JSON value that is not an object).
TESSARY_ERROR_KIND(InvalidCastError, "value has the wrong kind")
// Text that is not a number of the expected form.
TESSARY_ERROR_KIND(FormatError, "text is not in the expected number form")
// A number outside the range of its type.
TESSARY_ERROR_KIND(OverflowError, "number out of range")
// An index past the end of a list.
TESSARY_ERROR_KIND(IndexOutOfRangeError, "index out of range")
// A map without the asked-for key.
TESSARY_ERROR_KIND(KeyNotFoundError, "key not found")

#undef TESSARY_ERROR_KIND

}  // namespace Utils
