// The error kinds the local store raises. Callers catch std::exception unless they
// care which step failed.
#pragma once

#include <stdexcept>
#include <string>

namespace ZUserData {

// An argument that must hold a value was none or empty; ParamName() names it.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : std::invalid_argument("value cannot be null or empty: " + paramName), _paramName(paramName) {}
  const std::string& ParamName() const { return _paramName; }

 private:
  std::string _paramName;
};

// The object is not in a state where the operation makes sense.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Text that is not strict Base64.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ciphertext that does not decipher: wrong key, broken padding, cut short.
class CryptographicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store file could not be read or written.
class StoreIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ZUserData
