// The error kinds the local store raises. Callers catch std::exception unless they
// care which step failed.
#pragma once

#include <string>

#include "util/errors.h"

namespace ZUserData {

// The game's own kinds, so one catch of Utils::GameError covers the store too.
using Utils::FormatError;
using Utils::InvalidOperationError;

// Names the empty argument.
class ArgumentNullError : public Utils::ArgumentNullError {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : Utils::ArgumentNullError("value cannot be null or empty: " + paramName), _paramName(paramName) {}
  const std::string& ParamName() const { return _paramName; }

 private:
  std::string _paramName;
};

class CryptographicError : public Utils::GameError {
 public:
  using Utils::GameError::GameError;
};

class StoreIoError : public Utils::GameError {
 public:
  using Utils::GameError::GameError;
};

}  // namespace ZUserData
