/*
 * Makes the RSA key pair and does its arithmetic with OpenSSL's big numbers. Byte strings become
 * owned numbers, Power raises them modulo the key's modulus, and the result goes back to bytes.
 * Numbers are wiped when their owner frees them, and a failed library call becomes an Error
 * through Check.
 */
#include "client/net/session/rsa.h"

#include <openssl/bn.h>

#include <memory>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask::NetWork {
namespace {

constexpr int kPrimeBits = 512;
constexpr int kExponentBits = 32;

using Number = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;
using Context = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;

// Takes pointers and ints alike, since the OpenSSL calls used here report failure as null or 0.
auto Check(auto result) {
  if (!result) throw Error("RSA arithmetic failed");
  return result;
}

Number Own(BIGNUM* number = BN_new()) { return {Check(number), BN_clear_free}; }
Context NewContext() { return {Check(BN_CTX_new()), BN_CTX_free}; }

Number FromBytes(std::string_view bytes) {
  return Own(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), Count(bytes), nullptr));
}

// Leading zero bytes are lost: the plain bytes 00 41 come back from encryption and decryption as
// 41. Zero gives an empty string.
std::string ToBytes(const Number& number) {
  std::string bytes(BN_num_bytes(number.get()), '\0');
  BN_bn2bin(number.get(), reinterpret_cast<unsigned char*>(bytes.data()));
  return bytes;
}

// Computes base^exponent mod modulus, so a plain value that is not below the modulus decrypts to
// its remainder.
std::string Power(const Number& base, std::string_view exponent, std::string_view modulus) {
  const Number result = Own();
  const Number secret = FromBytes(exponent);
  // Selects the exponentiation whose course does not depend on the exponent's bits; the flag has
  // to be set before the call.
  BN_set_flags(secret.get(), BN_FLG_CONSTTIME);
  Check(BN_mod_exp(result.get(), base.get(), secret.get(), FromBytes(modulus).get(), NewContext().get()));
  return ToBytes(result);
}

Number RandomPrime() {
  Number prime = Own();
  Check(BN_generate_prime_ex(prime.get(), kPrimeBits, 0, nullptr, nullptr, nullptr));
  return prime;
}

Number Product(const Number& left, const Number& right) {
  Number product = Own();
  Check(BN_mul(product.get(), left.get(), right.get(), NewContext().get()));
  return product;
}

// Its top bit is set, so its byte form always has four bytes.
Number RandomExponent(const Number& totient) {
  Number exponent = Own();
  const Number divisor = Own();
  // An exponent that shares a factor with the totient has no inverse, so another is drawn. The
  // totient is even, which rules out even exponents.
  do {
    Check(BN_rand(exponent.get(), kExponentBits, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY));
    Check(BN_gcd(divisor.get(), exponent.get(), totient.get(), NewContext().get()));
  } while (!BN_is_one(divisor.get()));
  return exponent;
}

}  // namespace

void RSABigIntegerUtils::GenRSAKey() {
  const Number p = RandomPrime();
  const Number q = RandomPrime();
  // Taken before p and q are lowered in place. With 5 and 11 the modulus is 55 and the totient 4 *
  // 10 = 40.
  const Number n = Product(p, q);
  Check(BN_sub_word(p.get(), 1));
  Check(BN_sub_word(q.get(), 1));
  const Number totient = Product(p, q);
  const Number e = RandomExponent(totient);

  // The inverse of e: for a totient of 40 and an e of 3 it is 27, as 81 = 2 * 40 + 1. bi_n is set
  // last because HasKey goes by it.
  bi_d = ToBytes(Own(BN_mod_inverse(nullptr, e.get(), totient.get(), NewContext().get())));
  bi_e = ToBytes(e);
  bi_n = ToBytes(n);
}

std::string RSABigIntegerUtils::EncryptBytesPublic(std::string_view plain) const {
  return Power(FromBytes(plain), bi_e, bi_n);
}

std::string RSABigIntegerUtils::DecryptBytesPrivite(std::string_view cipher) const {
  return Power(FromBytes(cipher), bi_d, bi_n);
}

std::string RSABigIntegerUtils::EncryptStringPublic(std::string_view plain) const {
  std::string text;
  for (const char byte : EncryptBytesPublic(plain)) text += Format("{0:X2}", static_cast<uint8_t>(byte));
  return text;
}

std::string RSABigIntegerUtils::DecryptStringPrivite(const std::string& cipher) const {
  BIGNUM* parsed = nullptr;
  // Returns the number of digits read and stops at the first other character: "12G4" gives 2, not
  // 4, and is refused below.
  const int digits = BN_hex2bn(&parsed, cipher.c_str());
  // Owned before the test, so that a refused number is freed too.
  const Number number(parsed, BN_clear_free);
  if (!number || digits != Count(cipher)) throw ArgumentError("The cipher text is not hexadecimal");
  return Power(number, bi_d, bi_n);
}

}  // namespace Brask::NetWork
