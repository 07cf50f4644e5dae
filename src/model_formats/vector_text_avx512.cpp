#include "model_formats/vector_text_avx512.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <array>
#include <cstdint>

// The vector types below are never passed between functions compiled for
// different processors; GCC warns about the possibility all the same.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// The instructions of the functions below, which run only where
// vector_text_avx512_supported().
#define AVX512_TEXT \
  __attribute__((   \
      target("avx2,fma,bmi2,popcnt,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2")))

namespace hlm {
namespace {

// The line is assembled in one 64-byte register, number k in bytes 16k to
// 16k + 12: '-', four integer digits, '.', six decimals, ' '. The sign, the
// leading zeros and the last separator are then squeezed out.
constexpr int kSlot = 16;
constexpr int kPoint = 5;
constexpr int kSeparator = 12;

// Where each digit comes from, for the byte permutation: bytes 0-63 are the
// eight leading digits of each number (8 bytes per number), 64-127 its last
// two; the other bytes are taken from the template.
alignas(64) constexpr std::array<std::uint8_t, 64> kDigitSources = [] {
  std::array<std::uint8_t, 64> sources{};
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 4; ++j) {
      sources[kSlot * k + 1 + j] = static_cast<std::uint8_t>(8 * k + j);
      sources[kSlot * k + kPoint + 1 + j] = static_cast<std::uint8_t>(8 * k + 4 + j);
    }
    sources[kSlot * k + 10] = static_cast<std::uint8_t>(64 + 8 * k);
    sources[kSlot * k + 11] = static_cast<std::uint8_t>(64 + 8 * k + 1);
  }
  return sources;
}();

alignas(64) constexpr std::array<char, 64> kTemplate = [] {
  std::array<char, 64> text{};
  for (int k = 0; k < 3; ++k) {
    text[kSlot * k] = '-';
    text[kSlot * k + kPoint] = '.';
    text[kSlot * k + kSeparator] = ' ';
  }
  return text;
}();

// Byte masks over the 64-byte line, the same bits in each number's slot.
constexpr std::uint64_t each_slot(std::uint64_t bits) {
  return bits | bits << kSlot | bits << (2 * kSlot);
}
constexpr std::uint64_t kDigitBytes = each_slot(0x0FDE);  // 1-4 and 6-11
constexpr std::uint64_t kAlwaysKept =
    each_slot(0x0FF0) | std::uint64_t{1} << kSeparator | std::uint64_t{1} << (kSlot + kSeparator);
constexpr std::uint64_t kSignBytes = each_slot(0x0001);

// Bit k set where number k of the vector is at least `bound`.
AVX512_TEXT inline std::uint64_t lanes_at_least(__m256d numbers, double bound) {
  return _mm256_cmp_pd_mask(numbers, _mm256_set1_pd(bound), _CMP_GE_OQ) & 0x7;
}

// The same rules as format_fixed6, lane by lane: round-half-even of the
// exact product by 10^6, decided without a branch except at a half, which
// the general formatter settles; then the ten digits of values below 10^4.
template <bool Keep>
AVX512_TEXT inline char* format_line(char* out, const Vec3& v, char* keep) {
  // Exactly the vector's 24 bytes are read.
  const __m256d x = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(v.data())),
                                         _mm_load_sd(v.data() + 2), 1);
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
  const __m256d product = _mm256_mul_pd(magnitude, _mm256_set1_pd(1e6));
  __m256d micros = _mm256_round_pd(product, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  // Exact: product and micros share an ulp grid (product < 2^53).
  const __m256d fraction = _mm256_sub_pd(product, micros);
  const __mmask8 half = _mm256_cmp_pd_mask(fraction, _mm256_set1_pd(0.5), _CMP_EQ_OQ);
  const __mmask8 up = _mm256_cmp_pd_mask(fraction, _mm256_set1_pd(0.5), _CMP_GT_OQ);
  micros = _mm256_mask_add_pd(micros, up, micros, _mm256_set1_pd(1.0));
  // False for NaN as well.
  const __mmask8 small = _mm256_cmp_pd_mask(micros, _mm256_set1_pd(1e10), _CMP_LT_OQ);
  if ((small & ~half & 0x7) != 0x7) return nullptr;

  // Which bytes are kept follows from the rounded magnitudes alone, long
  // before the digits are ready, so the caller's next line does not wait
  // for them: an integer digit is kept once the number reaches its place
  // (micros is a whole number, so the comparisons are exact), the last one
  // always; the sign where the number's sign bit is set ("-0.000000", as
  // printf writes it).
  const auto sign_bits = static_cast<std::uint64_t>(_mm256_movemask_pd(x)) & 0x7;
  const std::uint64_t kept = kAlwaysKept | _pdep_u64(sign_bits, kSignBytes) |
                             _pdep_u64(lanes_at_least(micros, 1e9), each_slot(0x0002)) |
                             _pdep_u64(lanes_at_least(micros, 1e8), each_slot(0x0004)) |
                             _pdep_u64(lanes_at_least(micros, 1e7), each_slot(0x0008));
  const auto length = static_cast<unsigned>(_mm_popcnt_u64(kept));

  // Integer part and millionths, exact in doubles: a quotient of integers
  // below 10^10 by 10^6 that is not whole is at least 10^-6 from the next
  // whole number, far more than the division's rounding.
  const __m256d integer = _mm256_round_pd(_mm256_div_pd(micros, _mm256_set1_pd(1e6)),
                                          _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m256d millionths = _mm256_fnmadd_pd(integer, _mm256_set1_pd(1e6), micros);
  // 0.01 is stored a little above its value, so the floor is exact here.
  const __m256d hundreds = _mm256_round_pd(_mm256_mul_pd(millionths, _mm256_set1_pd(0.01)),
                                           _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m256d last_two = _mm256_fnmadd_pd(hundreds, _mm256_set1_pd(100.0), millionths);

  // Eight digits (integer part, four decimals) in each 64-bit lane, as
  // ASCII, most significant first in memory: the steps of eight_digits in
  // common/fixed6.cpp (radix 10^4 split into 100s, then into 10s), lane by
  // lane; the two must change together.
  const __m256i merged = _mm256_or_si256(_mm256_cvttpd_epu64(integer),
                                         _mm256_slli_epi64(_mm256_cvttpd_epu64(hundreds), 32));
  const __m256i high_pairs =
      _mm256_and_si256(_mm256_srli_epi64(_mm256_mullo_epi64(merged, _mm256_set1_epi64x(10486)), 20),
                       _mm256_set1_epi64x(0x7Fll << 32 | 0x7F));
  const __m256i low_pairs =
      _mm256_sub_epi64(merged, _mm256_mullo_epi64(high_pairs, _mm256_set1_epi64x(100)));
  const __m256i pairs = _mm256_add_epi64(_mm256_slli_epi64(low_pairs, 16), high_pairs);
  __m256i tens = _mm256_srli_epi64(_mm256_mullo_epi64(pairs, _mm256_set1_epi64x(103)), 10);
  tens = _mm256_and_si256(tens, _mm256_set1_epi64x(0xFll << 48 | 0xFll << 32 | 0xFll << 16 | 0xF));
  const __m256i units = _mm256_sub_epi64(pairs, _mm256_mullo_epi64(tens, _mm256_set1_epi64x(10)));
  const __m256i eight = _mm256_add_epi64(_mm256_add_epi64(tens, _mm256_slli_epi64(units, 8)),
                                         _mm256_set1_epi64x(0x3030303030303030));
  // The last two decimals.
  const __m256i two = _mm256_cvttpd_epu64(last_two);
  const __m256i two_tens = _mm256_srli_epi64(_mm256_mullo_epi64(two, _mm256_set1_epi64x(103)), 10);
  const __m256i two_units =
      _mm256_sub_epi64(two, _mm256_mullo_epi64(two_tens, _mm256_set1_epi64x(10)));
  const __m256i last = _mm256_add_epi64(_mm256_add_epi64(two_tens, _mm256_slli_epi64(two_units, 8)),
                                        _mm256_set1_epi64x(0x3030));

  const __m512i digits = _mm512_permutex2var_epi8(_mm512_castsi256_si512(eight),
                                                  _mm512_load_si512(kDigitSources.data()),
                                                  _mm512_castsi256_si512(last));
  const __m512i line =
      _mm512_mask_blend_epi8(kDigitBytes, _mm512_load_si512(kTemplate.data()), digits);

  const __m512i text = _mm512_maskz_compress_epi8(kept, line);
  _mm512_storeu_si512(out, text);
  // From the register: read back from `out`, the text would wait for the
  // wide store above to reach the cache.
  if constexpr (Keep) _mm512_mask_storeu_epi8(keep, _bzhi_u64(~std::uint64_t{0}, length), text);
  return out + length;
}

}  // namespace

bool vector_text_avx512_supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}

AVX512_TEXT char* format_vector_avx512(char* out, const Vec3& v) {
  return format_line<false>(out, v, nullptr);
}

AVX512_TEXT char* format_vector_avx512(char* out, char* keep, const Vec3& v) {
  return format_line<true>(out, v, keep);
}

}  // namespace hlm

#undef AVX512_TEXT

#else

namespace hlm {

bool vector_text_avx512_supported() { return false; }
char* format_vector_avx512(char*, const Vec3&) { return nullptr; }
char* format_vector_avx512(char*, char*, const Vec3&) { return nullptr; }

}  // namespace hlm

#endif
