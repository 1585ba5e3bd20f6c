#include "server/secret_word.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

std::uint64_t NewSecretWord() {
  for (;;) {
    std::uint64_t word = 0;
    const ssize_t got = ::getrandom(&word, sizeof word, 0);
    if (got == static_cast<ssize_t>(sizeof word)) {
      if (word != 0) return word;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // A system without getrandom: the library's source, which reads the same device.
    std::random_device device;
    word = (std::uint64_t{device()} << 32) ^ device();
    if (word != 0) return word;
  }
}
