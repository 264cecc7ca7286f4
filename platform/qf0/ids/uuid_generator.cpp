/*
 * Seeds a 256-bit state once, then draws two 64-bit words per uuid and overwrites the six bits
 * that mark version and variant.
 */
#include "qf0/ids/uuid_generator.hpp"

#include <chrono>
#include <cstring>
#include <random>

namespace qf::zero {
namespace {

// Advances x as well as returning a mixed word, so successive calls on one seed fill the state
// with different words.
std::uint64_t splitMix(std::uint64_t& x) noexcept
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) noexcept { return (x << k) | (x >> (64 - k)); }

} // namespace

UuidGenerator::UuidGenerator()
{
    // Entropy from the system, mixed with the time and this object's address so that two
    // generators never start alike even where the entropy source is weak.
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed ^= static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    seed ^= reinterpret_cast<std::uintptr_t>(this);
    for (std::uint64_t& word : m_state) {
        word = splitMix(seed) ^ ((static_cast<std::uint64_t>(device()) << 32) ^ device());
    }
}

std::uint64_t UuidGenerator::next() noexcept
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    // Taken before m_state[1] changes below; these updates depend on each other's results, so
    // reordering them gives a different generator.
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

boost::uuids::uuid UuidGenerator::operator()() noexcept
{
    const std::uint64_t words[2] = {next(), next()};
    boost::uuids::uuid id;
    std::memcpy(id.data, words, sizeof(words));
    // The low four bits stay random: 0xAB becomes 0x4B.
    id.data[6] = static_cast<std::uint8_t>((id.data[6] & 0x0F) | 0x40); // version 4
    // The low six bits stay random: 0xFF becomes 0xBF.
    id.data[8] = static_cast<std::uint8_t>((id.data[8] & 0x3F) | 0x80); // variant 1
    return id;
}

} // namespace qf::zero
