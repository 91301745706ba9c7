#include "diagrams/id/Id.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace Corvanta::Diagrams::Id {

namespace {

// One generator for the process, seeded from the system's random source and
// shared under a lock, so ids made on different threads never repeat a
// sequence.
struct Source {
    std::mutex lock;
    std::mt19937_64 engine;
    Source() {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           device(), device(), device(), device()};
        engine.seed(seed);
    }
};

Source& TheSource() {
    static Source source;
    return source;
}

}  // namespace

std::string Gen() {
    std::uint64_t high;
    std::uint64_t low;
    {
        Source& source = TheSource();
        std::lock_guard<std::mutex> guard(source.lock);
        high = source.engine();
        low = source.engine();
    }
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // Lower-case hexadecimal digits directly: no culture's casing applies.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace Corvanta::Diagrams::Id
