// The client's RSA key pair, under which the servers send their session keys. The protocol uses no padding.
#pragma once

#include <string>
#include <string_view>

#include "client/framework/util/singleton.h"

namespace Brask::NetWork {

// Every integer here is in its byte form: unsigned, big-endian and without leading zeros.
struct RSAParameters {
  std::string Exponent;
  std::string Modulus;
  std::string D;
};

// One pair serves all sessions. Using it before GenRSAKey raises an Error.
class RSABigIntegerUtils : public Singleton<RSABigIntegerUtils> {
 public:
  bool HasKey() const { return !bi_n.empty(); }
  // From two fresh 512-bit primes.
  void GenRSAKey();
  RSAParameters GetRSAParameters() const { return {bi_e, bi_n, bi_d}; }

  std::string EncryptBytesPublic(std::string_view plain) const;
  std::string DecryptBytesPrivite(std::string_view cipher) const;
  // The cipher text is upper-case hexadecimal.
  std::string EncryptStringPublic(std::string_view plain) const;
  std::string DecryptStringPrivite(const std::string& cipher) const;

 private:
  std::string bi_n;
  std::string bi_e;
  std::string bi_d;
};

}  // namespace Brask::NetWork
