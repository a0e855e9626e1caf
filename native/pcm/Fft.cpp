// A radix-2 decimation-in-time FFT of the mono average of stereo 16-bit frames.
#include <cmath>
#include <numbers>
#include <utility>

#include "KorvaneACM.h"
#include "pcm/Samples.h"

namespace {

// Works in place on n interleaved real and imaginary pairs and applies no scaling. n must be a
// power of two, which Korvane_FFT checks before calling.
void Transform(float* v, int32_t n) {
    // Bit-reversal permutation.
    for (int32_t i = 1, j = 0; i < n; ++i) {
        // Adds one to j from the top bit down, so j stays the bit reversal of i: for n = 8 it runs
        // 4, 2, 6, 1, 5, 3, 7.
        int32_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; a second swap would undo the first.
        if (i < j) {
            std::swap(v[2 * i], v[2 * j]);
            std::swap(v[2 * i + 1], v[2 * j + 1]);
        }
    }
    for (int32_t half = 1; half < n; half *= 2) {
        for (int32_t k = 0; k < half; ++k) {
            const double angle = -std::numbers::pi * k / half;
            const double wr = std::cos(angle);
            const double wi = std::sin(angle);
            for (int32_t i = k; i < n; i += 2 * half) {
                const int32_t j = i + half;
                const double tr = wr * v[2 * j] - wi * v[2 * j + 1];
                const double ti = wr * v[2 * j + 1] + wi * v[2 * j];
                // Element j is written first because both results need the old element i; tr and
                // ti already hold the rotated old element j.
                v[2 * j] = static_cast<float>(v[2 * i] - tr);
                v[2 * j + 1] = static_cast<float>(v[2 * i + 1] - ti);
                v[2 * i] = static_cast<float>(v[2 * i] + tr);
                v[2 * i + 1] = static_cast<float>(v[2 * i + 1] + ti);
            }
        }
    }
}

}  // namespace

extern "C" KORVANE_API int32_t Korvane_FFT(const void* frames, float* output, int32_t n, int32_t sign, float scale) {
    if (!frames || !output || n < 1 || (n & (n - 1)) != 0) return -1;
    const auto* in = static_cast<const uint8_t*>(frames);
    for (int32_t k = 0; k < n; ++k, in += 4) {
        const int32_t left = korvane::pcm::ReadSample(in, 16);
        const int32_t right = korvane::pcm::ReadSample(in + 2, 16);
        output[2 * k] = static_cast<float>((left + right) / 2);
        output[2 * k + 1] = 0;
    }
    // The inverse is the forward transform of the conjugate, conjugated.
    if (sign < 0)
        for (int32_t k = 0; k < n; ++k) output[2 * k + 1] = -output[2 * k + 1];
    Transform(output, n);
    for (int32_t k = 0; k < 2 * n; ++k) {
        // Odd k are the imaginary parts. Neither direction divides by n, so such a factor has to
        // come in through scale.
        if (sign < 0 && (k & 1)) output[k] = -output[k];
        output[k] *= scale;
    }
    return 0;
}
